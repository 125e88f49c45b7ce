// The configuration page's commands against a simulated actuator in memory: Get Settings, the
// defaults view, Send Settings (its exact requests, a failed write, a Send followed by a Get),
// Save and Load, Print Screen, and the limits and defaults commands of the limits tabs.
#include <algorithm>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QSerialPort>
#include <QApplication>
#include <QRegularExpression>

#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/common/Relays.h"
#include "app/common/UserDefs.h"
#include "app/comms/LinkState.h"
#include "app/config/ConfigFile.h"
#include "app/config/HeldConfiguration.h"
#include "app/config/SettingsPacking.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/pages/configuration/ConfigurePageRules.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/session/Pages.h"
#include "platform/FileDialogs.h"
#include "platform/Printing.h"
#include "sim/OptionCardDemo.h"
#include "tests/configpage/ActuatorConfiguration.h"
#include "tests/configpage/ConfigureBench.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/LosingLink.h"
#include "tests/menu/MenuEnvironment.h"
#include "tests/options/OptionsBench.h"
#include "tests/support/PrivateTempDir.h"
#include "tests/support/TopLevelWindows.h"

namespace C = ConfigControlSettings;
using EEPromDatDefs::EEPROMImage;
using platform::MsgResult;

namespace {

constexpr std::int64_t kBase = 0x1A0000;

void putCount(std::array<std::uint8_t, sim::ActuatorModel::kRamSize>& ram, int at, std::int64_t count) {
    ram[std::size_t(at)] = std::uint8_t(count);
    ram[std::size_t(at + 1)] = std::uint8_t(count >> 8);
    ram[std::size_t(at + 2)] = std::uint8_t(count >> 16);
}
std::int64_t countAt(const std::array<std::uint8_t, sim::ActuatorModel::kRamSize>& ram, int at) {
    return ram[std::size_t(at)] | ram[std::size_t(at + 1)] << 8 | std::int64_t(ram[std::size_t(at + 2)]) << 16;
}

// A link that can spoil the echo of the replies to chosen requests, or lose chosen requests on
// the line, every time they are sent.
class EchoSpoilingLink : public BusyNotingLink {
public:
    EchoSpoilingLink(sim::ActuatorSim& actuator) : BusyNotingLink(actuator), actuator_(actuator) {}
    std::function<bool(const QByteArray&)> spoil;
    std::function<bool(const QByteArray&)> lose;
    void writeBytes(const QByteArray& frame) override {
        if (spoil && spoil(frame)) actuator_.faults().wrongEchoNextReply = 8;  // the first byte echoed
        if (lose && lose(frame)) actuator_.faults().silentRequests = 1;
        BusyNotingLink::writeBytes(frame);
    }

private:
    sim::ActuatorSim& actuator_;
};

class ConfigureCommands : public ConfigureBench {
protected:
    void SetUp() override {
        ConfigureBench::SetUp();
        CommsLinks::setSerialLinkFactory([this] { return &spoilingLink; });
    }

    void actuatorHolds(const std::function<void()>& settings, std::int16_t generation = 4) {
        configpagetest::putConfiguration(sim.model(), generation, settings);
    }

    frmConfigure* openPage() {
        auto* page = new frmConfigure;
        page->show();
        return page;
    }
    frmConfigure* openPageAndGet() {
        frmConfigure* page = openPage();
        QTest::mouseClick(page->cmdGetFromZR, Qt::LeftButton);
        EXPECT_EQ(page->lblAlert->text(), language::LangText[188]);
        return page;
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    QStringList requestBodies() const {
        QStringList out;
        for (const QByteArray& r : sim.requestLog())
            if (r.size() == 11) out << RequestBody(r);
        return out;
    }

    EchoSpoilingLink spoilingLink{sim};
};

// --- Get Settings and the defaults view ---

TEST_F(ConfigureCommands, GetShowsTheActuatorAndChoosesTheLimitsTab) {
    actuatorHolds([] { C::RelPos[2] = 42; });
    putCount(sim.model().ram, 68, kBase + 12 * 48);
    putCount(sim.model().ram, 0, kBase + 6 * 48);
    SessionState::ConfigFilePath = QStringLiteral("/somewhere/old.ucf");
    frmConfigure* page = openPageAndGet();
    EXPECT_EQ(page->hsbLevel[2]->value(), 42);
    EXPECT_EQ(page->txtTurns->text(), QStringLiteral("12.000")) << "the live span";
    EXPECT_EQ(page->txtCurrentPosition->text(), QStringLiteral("6.000"));
    EXPECT_EQ(page->SSTab1->currentIndex(), ConfigurePageRules::kZRLimitsTab);
    EXPECT_FALSE(page->SSTab1->isTabEnabled(ConfigurePageRules::kZRTLimitsTab));
    EXPECT_TRUE(SessionState::ConfigFilePath.isEmpty());
    EXPECT_TRUE(page->cmdSendToZR->isEnabled());
    EXPECT_TRUE(page->cmdDefaults->isEnabled());
    EXPECT_FALSE(SessionState::SuppressChangeNotice);
}

// The configuration `zrsim actuator` shows.
TEST_F(ConfigureCommands, TheDemoActuatorsConfigurationShowsWhole) {
    sim.model().fillDemoConfiguration();
    frmConfigure* page = openPageAndGet();
    EXPECT_TRUE(page->lblAlert->text() == language::LangText[188]);
    EXPECT_EQ(page->hsbCloseTorque->value(), 70);
    EXPECT_EQ(page->hsbOpenTorque->value(), 80);
    EXPECT_TRUE(page->optNC[1]->isChecked());
    EXPECT_EQ(page->hsbLevel[2]->value(), 35);
    EXPECT_TRUE(page->chkInterruptTimerOn->isChecked());
    EXPECT_TRUE(page->optNCESD->isChecked());
    EXPECT_EQ(page->txtTurns->text(), QStringLiteral("25.000"));
    EXPECT_EQ(page->txtCurrentPosition->text(), QStringLiteral("10.000"));
}

TEST_F(ConfigureCommands, GetOfflineOnlySaysSo) {
    CommDef::ConnectMode = 0;
    SessionState::ConfigFilePath = QStringLiteral("/somewhere/old.ucf");
    frmConfigure* page = openPage();
    click(page->cmdGetFromZR);
    EXPECT_TRUE(sim.requestLog().isEmpty());
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Not Connected...."));
    EXPECT_TRUE(SessionState::ConfigFilePath.isEmpty());
    EXPECT_EQ(page->SSTab1->currentIndex(), ConfigurePageRules::kZRLimitsTab);
}

// The link is down (a call hung up, the infrared beam lost): the version request goes
// unanswered, and Get ends there with one message, no option probe and no block request, and
// the status line no longer says it is requesting.
TEST_F(ConfigureCommands, GetWithNoAnswerToTheVersionRequestStopsThereWithOneMessage) {
    sim.faults().silentRequests = 1000;
    frmConfigure* page = openPage();
    click(page->cmdGetFromZR);
    const QStringList bodies = requestBodies();
    EXPECT_EQ(bodies.size(), CommDef::CommsRetries) << bodies.join(' ').toStdString() << ": one exchange";
    EXPECT_TRUE(std::all_of(bodies.begin(), bodies.end(), [](const QString& b) { return b.startsWith("0B"); }))
        << bodies.join(' ').toStdString();
    ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(boxes.messages[0].text,
              QStringLiteral("Failed fetching configuration from actuator - no answer to the software version request"));
    EXPECT_EQ(page->lblAlert->text(), language::LangText[181]);
    EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
    EXPECT_FALSE(CommDef::CommsBusy);
}

// The request for EEPROM block `block`.
bool isBlockRequest(const QByteArray& frame, int block) {
    return frame.size() == 11 && std::uint8_t(frame[5]) == 0x0C && std::uint8_t(frame[6]) == block;
}

// Each way a Get can fail, with the one box it gives: the actuator not answering the version
// request, an EEPROM block, a register of its option card, or the link lost during the blocks
// (told by the link alone).
struct FailedGetStage {
    const char* stage;
    std::function<void()> fail;
    std::function<QString()> said;
};

// A file of an actuator that closes anticlockwise with red at the closed limit, saved from the
// page; then memory holds nothing, and the actuator closes clockwise with green, so a Get that
// showed any of it would show that.
class ConfigureCloseSetup : public ConfigureCommands {
protected:
    void SetUp() override {
        ConfigureCommands::SetUp();
        actuatorHolds([] {
            C::CtrlConfig |= 0x01;
            C::Konfig |= 0x04;
        });
        sim::FitModbusCard(sim.model().channel(3));
        platform::setFileDialogHook([this](const platform::FileDialogRequest&) { return path; });
        frmConfigure* page = openPageAndGet();
        click(page->cmdSave);
        ASSERT_TRUE(QFile::exists(path));
        delete page;
        actuatorHolds([] {});
        resetConfigurationState();  // nothing in memory: a page opens holding nothing
    }
    // The file's close setup as the user sees it: the direction picture (anticlockwise) and the
    // LED swatch (red) on view, and the two buttons that change them enabled.
    static void expectTheFilesCloseSetup(frmConfigure* page) {
        EXPECT_TRUE(page->imgDirection->isVisible()) << "the direction picture";
        EXPECT_TRUE(page->shpLed->isVisible()) << "the LED swatch";
        EXPECT_TRUE(page->imgDirection->pixmap().toImage() == page->ImageList[1].toImage()) << "closes anticlockwise";
        const QImage swatch = page->shpLed->grab().toImage();
        EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(255, 0, 0));
        EXPECT_TRUE(page->cmdChangeDirectionToClose->isEnabled());
        EXPECT_TRUE(page->cmdChangeColour->isEnabled());
    }
    // Loads the file into `page`.
    void load(frmConfigure* page) {
        click(page->cmdLoad);
        ASSERT_EQ(page->lblAlert->text(), QStringLiteral("anticlockwise.ucf ") + language::LangText[195]);
    }

    std::vector<FailedGetStage> failedGetStages();
    void answerAgain();

    PrivateTempDir dir;
    const QString path = dir.filePath(QStringLiteral("anticlockwise.ucf"));
};

std::vector<FailedGetStage> ConfigureCloseSetup::failedGetStages() {
    const QString failed = QStringLiteral("Failed fetching configuration from actuator - ");
    return {
        {"the version request unanswered", [this] { sim.faults().silentAlways = true; },
         [failed] { return failed + QStringLiteral("no answer to the software version request"); }},
        {"an EEPROM block unanswered",
         [this] { spoilingLink.lose = [](const QByteArray& f) { return isBlockRequest(f, 2); }; },
         [failed] { return failed + QStringLiteral("Error: 0"); }},
        {"a card register unanswered", [this] { sim.model().channel(3).silentRegisters = {52}; },
         [] { return language::LangText[182]; }},
        {"the link lost",
         [this] {
             spoilingLink.lose = [this](const QByteArray& f) {
                 if (!isBlockRequest(f, 1)) return false;
                 sim.faults().silentAlways = true;
                 QTimer::singleShot(30, [] { LinkState::ReportPortError(QSerialPort::ResourceError); });
                 return true;
             };
         },
         LinkState::NoticeText},
    };
}

// The actuator answering everything again, over a link that is up.
void ConfigureCloseSetup::answerAgain() {
    LinkState::Clear();
    sim.faults() = sim::PeerFaults{};
    sim.model().channel(3).silentRegisters.clear();
    spoilingLink.lose = {};
}

// A Get that fails, at whatever stage, leaves the page with the file it holds: its close direction
// and LED colour stay on view with their buttons ready, and a Load again shows them as well.
TEST_F(ConfigureCloseSetup, AFailedGetKeepsTheLoadedCloseDirectionAndColourOnView) {
    for (const FailedGetStage& stage : failedGetStages()) {
        SCOPED_TRACE(stage.stage);
        answerAgain();
        frmConfigure* page = openPage();
        load(page);
        expectTheFilesCloseSetup(page);

        stage.fail();
        boxes.messages.clear();
        click(page->cmdGetFromZR);
        EXPECT_EQ(boxes.texts(), QStringList{stage.said()}) << "the Get failed there";
        {
            SCOPED_TRACE("after the failed Get");
            expectTheFilesCloseSetup(page);
        }
        sim.faults() = sim::PeerFaults{};
        spoilingLink.lose = {};
        load(page);
        {
            SCOPED_TRACE("loaded again");
            expectTheFilesCloseSetup(page);
        }
        delete page;
    }
}

// What the user sees of a page, control by control: shown or hidden, usable or greyed, and what
// it shows (text, tick, bar position, picture, colour); the tab on view and the pointer. The
// status line is left out: it tells of the last command.
static QStringList pageLook(frmConfigure* page) {
    QStringList look{QStringLiteral("tab %1").arg(page->SSTab1->currentIndex()),
                     page->testAttribute(Qt::WA_SetCursor) ? QStringLiteral("hourglass") : QStringLiteral("pointer")};
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (w == page->lblAlert || w->isWindow()) continue;
        QString shows = w->styleSheet();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            shows += b->text() + (b->isChecked() ? QStringLiteral(" ticked") : QString());
        else if (auto* bar = qobject_cast<QAbstractSlider*>(w))
            shows += QString::number(bar->value());
        else if (auto* box = qobject_cast<QLineEdit*>(w))
            shows += box->text();
        else if (auto* list = qobject_cast<QComboBox*>(w))
            shows += list->currentText() + QStringLiteral(" of %1").arg(list->count());
        else if (auto* notes = qobject_cast<QPlainTextEdit*>(w))
            shows += notes->toPlainText();
        else if (auto* label = qobject_cast<QLabel*>(w)) {
            const QImage picture = label->pixmap().toImage();
            shows += label->text() + QStringLiteral(" picture %1").arg(qHash(QByteArray::fromRawData(
                                        reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes())));
        }
        look << QStringLiteral("%1 %2: %3%4 %5")
                    .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                         w->isVisibleTo(page) ? QStringLiteral("shown") : QStringLiteral("hidden"),
                         w->isEnabled() ? QStringLiteral(" usable") : QString(), shows);
    }
    return look;
}

// The lines of `after` that differ from `before`, as "before -> after" (the first few, and how
// many differ).
static std::string lookApart(const QStringList& before, const QStringList& after) {
    if (before.size() != after.size()) return "the page has other controls";
    QStringList apart;
    for (qsizetype k = 0; k < before.size(); ++k)
        if (before[k] != after[k]) apart << before[k] + QStringLiteral(" -> ") + after[k];
    if (apart.size() > 5) apart = apart.first(5) << QStringLiteral("... %1 controls differ").arg(apart.size());
    return apart.join('\n').toStdString();
}

// A page that held nothing before a Get that fails, at whatever stage, stays as it opened: greyed
// but for Get Settings, Load and the way back, its start values and first close picture, no
// hourglass. Its Save and Create .csv (their buttons greyed, clicked as a script would) are
// refused with one message naming Get Settings, before any file dialog, and file nothing; its
// Send is refused before reaching the actuator.
TEST_F(ConfigureCloseSetup, AFailedGetLeavesAPageHoldingNothingAsItOpenedWithNothingToSave) {
    const QString saveTo = dir.filePath(QStringLiteral("start-values.ucf"));
    int fileDialogs = 0;
    platform::setFileDialogHook([&](const platform::FileDialogRequest&) {
        ++fileDialogs;
        return saveTo;
    });
    const QString nothingToSave = HeldConfigurationSave::NoConfigurationText(QStringLiteral("Get Settings (or Load)"));
    for (const FailedGetStage& stage : failedGetStages()) {
        SCOPED_TRACE(stage.stage);
        answerAgain();
        frmConfigure* page = openPage();
        const QStringList opened = pageLook(page);

        stage.fail();
        boxes.messages.clear();
        click(page->cmdGetFromZR);
        EXPECT_EQ(boxes.texts(), QStringList{stage.said()}) << "the Get failed there";
        EXPECT_EQ(lookApart(opened, pageLook(page)), "");
        for (QWidget* w : std::initializer_list<QWidget*>{page->cmdSave, page->cmdSendToZR, page->cmdReportExcel,
                                                          page->cmdPrintScreen, page->cmdDefaults, page->frmCloseOn})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
        EXPECT_TRUE(page->cmdLoad->isEnabled());

        answerAgain();
        page->txtTurns->setText(QStringLiteral("25"));  // the span a user would type
        const qsizetype requests = sim.requestLog().size();
        const struct {
            const char* name;
            void (frmConfigure::*command)();
        } writers[] = {{"Save", &frmConfigure::cmdSave_Click},
                       {"Create .csv", &frmConfigure::cmdReportExcel_Click},
                       {"Send Settings", &frmConfigure::cmdSendToZR_Click}};
        for (const auto& writer : writers) {
            SCOPED_TRACE(writer.name);
            boxes.messages.clear();
            (page->*writer.command)();
            ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join('|').toStdString();
            EXPECT_TRUE(boxes.messages[0].text.contains(QStringLiteral("Get Settings"))) << boxes.messages[0].text.toStdString();
            if (writer.command != &frmConfigure::cmdSendToZR_Click) {
                EXPECT_EQ(boxes.messages[0].text, nothingToSave);
            }
        }
        EXPECT_EQ(fileDialogs, 0);
        EXPECT_FALSE(QFile::exists(saveTo)) << "nothing filed";
        EXPECT_EQ(sim.requestLog().size(), requests) << "nothing sent";
        EXPECT_FALSE(page->PageFileSaved);
        delete page;
    }
}

// A page that holds nothing keeps its first close picture through a failed Get (greyed with the
// rest); a Load then shows the file's.
TEST_F(ConfigureCloseSetup, ALoadAfterAFailedGetOnAnEmptyPageShowsTheFilesCloseDirectionAndColour) {
    frmConfigure* page = openPage();
    sim.faults().silentAlways = true;
    click(page->cmdGetFromZR);
    EXPECT_TRUE(page->imgDirection->isVisible());
    EXPECT_TRUE(page->shpLed->isVisible());
    EXPECT_TRUE(page->imgDirection->pixmap().toImage() == page->ImageList[0].toImage()) << "the first picture";
    EXPECT_FALSE(page->cmdChangeDirectionToClose->isEnabled());
    EXPECT_FALSE(page->cmdChangeColour->isEnabled());
    sim.faults().silentAlways = false;
    load(page);
    expectTheFilesCloseSetup(page);
}

// The colour the user sees in the header band, read from the drawn label (a corner clear of the text).
static QColor headerBandColour(frmConfigure* page) {
    const QImage drawn = page->lblZRConfHeader->grab().toImage();
    return drawn.pixelColor(drawn.width() - 2, 2);
}

TEST_F(ConfigureCommands, DefaultsViewLocksThePageAndViewCurrentReturns) {
    actuatorHolds([] {
        C::RelPos[0] = 30;
        EEPROMImage[347] = 70;  // relay S1's user-default position
        EEPROMImage[341] = EEPROMImage[342] = 60;  // the user-default torques
    });
    frmConfigure* page = openPageAndGet();
    click(page->cmdDefaults);
    EXPECT_EQ(page->cmdDefaults->text(), QStringLiteral("View Cu&rrent"));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Default ZR settings displayed"));
    EXPECT_EQ(headerBandColour(page), QColor(0, 0, 192));
    EXPECT_EQ(page->hsbLevel[0]->value(), 70);
    for (QWidget* off : {static_cast<QWidget*>(page->cmdSave), static_cast<QWidget*>(page->cmdLoad),
                         static_cast<QWidget*>(page->cmdGetFromZR), static_cast<QWidget*>(page->cmdSendToZR),
                         static_cast<QWidget*>(page->cmdNotes), static_cast<QWidget*>(page->fraRelays[0])})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_TRUE(page->cmdModemStrings->isEnabled());
    EXPECT_TRUE(page->cmdPrintScreen->isEnabled());

    boxes.messages.clear();
    click(page->cmdDefaults);
    EXPECT_TRUE(boxes.messages.empty()) << "returning to the current settings is no change";
    EXPECT_EQ(page->cmdDefaults->text(), QStringLiteral("View De&faults"));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR settings displayed"));
    EXPECT_EQ(page->hsbLevel[0]->value(), 30);
    EXPECT_TRUE(page->cmdSendToZR->isEnabled());
    EXPECT_EQ(headerBandColour(page), QColor(192, 0, 0));
}

// --- Send Settings ---

TEST_F(ConfigureCommands, SendWritesEveryFieldBetweenUnprotectAndProtect) {
    const struct {
        const char* version;
        std::int16_t generation;
        int writes;
        QString last;
    } cases[] = {
        {"V103", 3, 16, QStringLiteral("C0 3F 04 00 00")},  // Konfig3 at 63
        {"V205", 4, 22, QStringLiteral("B8 37 32 81 2C")},  // partial stroke at 2103: 50, disabled, 300 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        SetUp();
        sim.model().setVersion(c.version);
        actuatorHolds([] { C::Konfig3 = 0x04; }, c.generation);
        frmConfigure* page = openPageAndGet();
        page->hsbLevel[2]->setValue(77);
        sim.clearRequestLog();
        boxes.answers.push_back(MsgResult::Yes);

        click(page->cmdSendToZR);

        const QStringList sent = requestBodies();
        ASSERT_EQ(sent.size(), c.writes + 3) << sent.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(sent[0].startsWith(QLatin1String("0B"))) << "the version first";
        EXPECT_EQ(sent[1], QStringLiteral("10 00 00 00 00"));
        EXPECT_EQ(sent[2], QStringLiteral("B0 2A 3C 46 04")) << "torques and relay S1 at 42";
        EXPECT_EQ(sent[4], QStringLiteral("B0 30 19 19 4D")) << "relay positions at 48, S3 moved to 77";
        EXPECT_EQ(sent[sent.size() - 2], c.last);
        EXPECT_EQ(sent.back(), QStringLiteral("11 00 00 00 00"));
        EXPECT_TRUE(sim.model().eepromProtected);
        EXPECT_EQ(page->lblAlert->text(), language::LangText[270]);
        EXPECT_EQ(sim.model().eeprom[306], 77) << "the new position reached the actuator's EEPROM copy";
        deleteTopLevelWindows();
        Pages::reset();
    }
}

TEST_F(ConfigureCommands, AFailedWriteStopsTheSendAndStillProtects) {
    actuatorHolds([] {});
    frmConfigure* page = openPageAndGet();
    sim.clearRequestLog();
    boxes.messages.clear();
    boxes.answers.push_back(MsgResult::Yes);
    // The relay positions at 48 come back wrong.
    spoilingLink.spoil = [](const QByteArray& f) { return std::uint8_t(f[5]) == 0xB0 && std::uint8_t(f[6]) == 48; };

    click(page->cmdSendToZR);

    const QStringList sent = requestBodies();
    ASSERT_GE(sent.size(), 3);
    EXPECT_EQ(sent.back(), QStringLiteral("11 00 00 00 00")) << "protected after the failure";
    EXPECT_TRUE(sent[sent.size() - 2].startsWith(QLatin1String("B0 30"))) << "nothing after the failed write";
    EXPECT_EQ(sent.filter(QStringLiteral("B0 2D")).size(), 1) << "the writes before it were sent once";
    EXPECT_TRUE(sim.model().eepromProtected);
    EXPECT_EQ(page->lblAlert->text(), language::LangText[181]);
    EXPECT_EQ(boxes.texts().last(), language::LangText[269]);
    EXPECT_TRUE(page->cmdSendToZR->isEnabled());
}

TEST_F(ConfigureCommands, SendThenGetShowsWhatWasSent) {
    actuatorHolds([] {});
    frmConfigure* page = openPageAndGet();
    page->hsbLevel[5]->setValue(64);
    page->optTWOpen->setChecked(true);
    page->chkSafeMode->setChecked(true);
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdSendToZR);
    ASSERT_EQ(page->lblAlert->text(), language::LangText[270]);

    C::reset();
    page->hsbLevel[5]->setValue(10);
    page->optTWClose->setChecked(true);
    page->chkSafeMode->setChecked(false);
    click(page->cmdGetFromZR);
    EXPECT_EQ(page->hsbLevel[5]->value(), 64);
    EXPECT_TRUE(page->optTWOpen->isChecked());
    EXPECT_TRUE(page->chkSafeMode->isChecked());
}

// A Get or a Load shows the open stop setting it read, whatever the page showed before: Boost
// ticked only for a boost read, with its stop condition; a torque (a profiled one as "Prof.")
// with Boost not ticked. Send Settings with no edit then writes back the byte read; a torque the
// bar cannot show is named, and nothing is written.
TEST_F(ConfigureCommands, GetAndLoadShowTheOpenStopSettingReadWhateverThePageShowedBefore) {
    constexpr int kBoostTicked = -1;  // the page shows a plain torque, and the user ticks Boost
    const struct {
        const char* what;
        int before;  // the open torque byte the page was filled with first, or kBoostTicked
        int read;
        bool boost;
        bool stall;
        QString openCaption;  // of the torque bar, when no boost; empty: the bar cannot show it
    } rows[] = {
        {"Boost ticked, then a profile at 80% read", kBoostTicked, 128 + 80, false, false, QStringLiteral("Prof.")},
        {"a boost with Stall shown, then 80% read", 102, 80, false, false, QStringLiteral("80%")},
        {"80% shown, then a boost with 150% rated read", 80, 101, true, false, QString()},
        {"a boost with 150% rated shown, then one with Stall read", 101, 102, true, true, QString()},
        {"a boost with Stall shown, then 30% read", 102, 30, false, false, QString()},
    };
    // A file holding each open torque, written from the image an actuator holding it has.
    PrivateTempDir dir;
    QString nextFile;
    platform::setFileDialogHook([&nextFile](const platform::FileDialogRequest&) { return nextFile; });
    const auto fileOf = [&dir](int opTor) { return dir.filePath(QStringLiteral("open%1.ucf").arg(opTor)); };
    for (const int opTor : {30, 70, 80, 101, 102, 128 + 80}) {
        actuatorHolds([opTor] { C::OPTor = std::uint8_t(opTor); });
        std::copy(sim.model().eeprom.begin(), sim.model().eeprom.end(), EEPROMImage.begin());
        C::SettingsVersion = 4;
        GlobalsAndDefs::ImageSoftwareVersion = QStringLiteral("V205");
        ASSERT_TRUE(ConfigFile::SaveConfigFile(fileOf(opTor)));
        resetConfigurationState();
    }

    for (const bool load : {false, true}) {
        // Fills the page by a Get or a Load of `opTor`; the status line as it ends.
        const auto fill = [&](frmConfigure* page, int opTor) {
            if (load) {
                nextFile = fileOf(opTor);
                click(page->cmdLoad);
            } else {
                actuatorHolds([opTor] { C::OPTor = std::uint8_t(opTor); });
                click(page->cmdGetFromZR);
            }
            return page->lblAlert->text();
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(load ? "Load: " : "Get: ") + row.what);
            frmConfigure* page = openPage();
            if (row.before == kBoostTicked) {
                fill(page, 70);
                click(page->chkBoost);
                ASSERT_TRUE(page->chkBoost->isChecked());
            } else {
                fill(page, row.before);
            }

            const QString told = fill(page, row.read);
            const bool shown = row.boost || !row.openCaption.isEmpty();
            const QString done = load ? QFileInfo(nextFile).fileName() + ' ' + language::LangText[195]
                                      : language::LangText[188];
            EXPECT_EQ(told, shown ? done : done + QStringLiteral(" - not shown: Open torque (read 30)"));
            EXPECT_EQ(page->chkBoost->isChecked(), row.boost);
            if (row.boost) {
                EXPECT_EQ(page->optBoostMode[0]->isChecked(), row.stall);
                EXPECT_EQ(page->optBoostMode[1]->isChecked(), !row.stall);
            } else {
                EXPECT_TRUE(page->hsbOpenTorque->isVisibleTo(page));
            }
            if (!row.openCaption.isEmpty()) {
                EXPECT_EQ(page->hsbOpenTorque->value(), row.read & 127);
                EXPECT_EQ(page->lblOpenT->text(), row.openCaption);
            }

            sim.clearRequestLog();
            boxes.messages.clear();
            boxes.answers.push_back(MsgResult::Yes);
            click(page->cmdSendToZR);
            const QStringList writes = requestBodies().filter(QRegularExpression(QStringLiteral("^B0 ")));
            if (shown) {
                ASSERT_EQ(page->lblAlert->text(), language::LangText[270]) << boxes.texts().join('|').toStdString();
                const QStringList torques = writes.filter(QRegularExpression(QStringLiteral("^B0 2A ")));
                ASSERT_EQ(torques.size(), 1) << writes.join('|').toStdString();
                EXPECT_EQ(torques[0].section(' ', 3, 3).toInt(nullptr, 16), row.read) << "the open torque written back";
            } else {
                ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join('|').toStdString();
                EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("Open torque (read 30)"))) << boxes.texts()[0].toStdString();
                EXPECT_TRUE(writes.isEmpty()) << writes.join('|').toStdString();
            }
            deleteTopLevelWindows();
            Pages::reset();
        }
    }
}

// The ESD action's three options sit beside the frame of the contact's two: a click on one
// clears the other two and leaves the contact as it was, and Send writes the last one clicked.
TEST_F(ConfigureCommands, TheEsdActionIsTheLastOptionClickedAndLeavesTheContactAlone) {
    struct Case {
        const char* clicks;
        std::vector<QRadioButton* frmConfigure::*> order;
        QRadioButton* frmConfigure::*last;
    };
    const Case cases[] = {
        {"Open then Close", {&frmConfigure::optOpen, &frmConfigure::optClose}, &frmConfigure::optClose},
        {"Stayput", {&frmConfigure::optStationary}, &frmConfigure::optStationary},
        {"Stayput then Open", {&frmConfigure::optStationary, &frmConfigure::optOpen}, &frmConfigure::optOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks);
        SetUp();
        actuatorHolds([] { C::CtrlConfig = 0x20; });  // ESD closes, on a normally closed contact
        frmConfigure* page = openPageAndGet();
        ASSERT_TRUE(page->optClose->isChecked());
        ASSERT_TRUE(page->optNCESD->isChecked());

        for (QRadioButton* frmConfigure::*option : c.order) click(page->*option);

        for (QRadioButton* action : {page->optClose, page->optOpen, page->optStationary})
            EXPECT_EQ(action->isChecked(), action == page->*c.last) << action->objectName().toStdString();
        EXPECT_TRUE(page->optNCESD->isChecked());
        EXPECT_FALSE(page->optNOESD->isChecked());

        boxes.answers.push_back(MsgResult::Yes);
        click(page->cmdSendToZR);
        ASSERT_EQ(page->lblAlert->text(), language::LangText[270]);
        C::reset();
        page->optNOESD->setChecked(true);
        click(page->cmdGetFromZR);
        for (QRadioButton* action : {page->optClose, page->optOpen, page->optStationary})
            EXPECT_EQ(action->isChecked(), action == page->*c.last) << "read back: " << action->objectName().toStdString();
        EXPECT_TRUE(page->optNCESD->isChecked()) << "read back";
        deleteTopLevelWindows();
        Pages::reset();
    }
}

TEST_F(ConfigureCommands, SendToAnotherGenerationAsksWithItsVersion) {
    actuatorHolds([] {}, 3);
    sim.model().setVersion("V103");
    frmConfigure* page = openPageAndGet();
    sim.model().setVersion("V205");  // the actuator was updated since
    sim.clearRequestLog();
    boxes.messages.clear();
    boxes.answers = {MsgResult::Yes, MsgResult::No};
    click(page->cmdSendToZR);
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[1].text, QStringLiteral("Actuator Firmware is V205 - Proceed with update?"));
    EXPECT_EQ(requestBodies().size(), 1) << "the version request only";
}

// --- Save, Load, Print ---

TEST_F(ConfigureCommands, SaveThenLoadGivesTheSameSettings) {
    PrivateTempDir dir;
    const QString path = dir.filePath(QStringLiteral("valve7.ucf"));
    actuatorHolds([] { C::RelPos[6] = 66; });
    frmConfigure* page = openPageAndGet();
    platform::setFileDialogHook([&path](const platform::FileDialogRequest&) { return path; });
    click(page->cmdSave);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("valve7.ucf ") + language::LangText[265]);
    EXPECT_TRUE(page->PageFileSaved);
    EXPECT_EQ(ConfigPageStore::loadConfigFilePath(), path);

    page->hsbLevel[6]->setValue(12);
    C::reset();
    click(page->cmdLoad);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("valve7.ucf ") + language::LangText[195]);
    EXPECT_EQ(page->hsbLevel[6]->value(), 66);
    EXPECT_TRUE(SessionState::ConfigFileReady);
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 4);
}

// The notes area goes into the file as it was read (its NULs stay NULs, not the dots the page
// shows for them); notes the user changed are written in the area's usual way.
TEST_F(ConfigureCommands, SaveKeepsTheNotesAsReadUnlessTheyWereChanged) {
    PrivateTempDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.ucf"));
    const QByteArray notes("Inlet valve 7");
    constexpr std::size_t kNotes = 140, kNotesLength = 48;
    const struct {
        const char* name;
        QString typed;  // empty: the notes stay as read
        QByteArray area;
    } cases[] = {
        {"unchanged", QString(), notes + QByteArray(int(kNotesLength) - notes.size(), '\0')},
        {"changed", QStringLiteral("TAG1"), QByteArray("TAG1") + notes.mid(4) + QByteArray(int(kNotesLength) - notes.size(), '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        actuatorHolds([&notes] { std::copy(notes.begin(), notes.end(), EEPROMImage.begin() + kNotes); });
        frmConfigure* page = openPageAndGet();
        if (!c.typed.isEmpty()) GetAndSaveSettings::UserNotes = c.typed;
        platform::setFileDialogHook([&path](const platform::FileDialogRequest&) { return path; });
        click(page->cmdSave);
        EXPECT_TRUE(page->PageFileSaved);
        ASSERT_TRUE(ConfigFile::LoadConfigFile(true, path));  // into the compare image
        const QByteArray area(reinterpret_cast<const char*>(EEPromDatDefs::EEPROMCompareImage.data() + kNotes),
                              int(kNotesLength));
        EXPECT_EQ(area.toHex().toStdString(), c.area.toHex().toStdString());
        delete page;
    }
}

// The option lines of a saved file: every line but the date, the image regions and the main
// software version (the option module's ident line, "OPT_SW_3", is one of them).
QStringList optionLinesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("(not written)")};
    QStringList lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString text = QString::fromLatin1(line).trimmed();
        const bool other = text.isEmpty() || text.startsWith(QLatin1String("DATIM")) ||
                           text.startsWith(QLatin1String("MAIN_SW")) ||
                           std::any_of(EEPromDatDefs::EEPROMRegions.begin(), EEPromDatDefs::EEPROMRegions.end(),
                                       [&text](const auto& r) { return text.startsWith(QLatin1String(r.name) + '\t'); });
        if (!other) lines << text;
    }
    return lines;
}

// A saved file holds the settings with the option cards they were read with. A new log-in forgets
// the cards the earlier actuator answered the probe with: Save then wrote the same settings
// without their cards off line (and still said the file was saved), and on a link asked the
// actuator now connected, writing its cards beside settings read from another one. The page that
// still shows the earlier read saves it after the new log-in with the cards it was read with, as
// the page holds that configuration; the file it saved before, loaded again (off line, or over a
// link to an actuator with other cards, probed or not), saves with the cards it holds, the Modbus
// line in its card's version layout; and the actuator now connected is asked nothing.
TEST_F(ConfigureCommands, SaveAfterANewLogInWritesTheCardsTheSettingsWereReadWith) {
    PrivateTempDir dir;
    actuatorHolds([] {});
    sim::FitModbusCard(sim.model().channel(3));
    sim::FitDeviceNetCard(sim.model().channel(5));
    frmConfigure* page = openPageAndGet();
    const QString first = dir.filePath(QStringLiteral("first.ucf"));
    platform::setFileDialogHook([&first](const platform::FileDialogRequest&) { return first; });
    click(page->cmdSave);
    const QStringList cards = optionLinesOf(first);
    ASSERT_EQ(cards.size(), 3) << cards.join('|').toStdString();
    EXPECT_TRUE(cards[0].startsWith(QStringLiteral("MODBUS_3\t")));
    EXPECT_TRUE(cards[1].startsWith(QStringLiteral("DEVICENET_5\t")));
    EXPECT_EQ(cards[2], QStringLiteral("OPT_SW_3\tM202"));

    const struct {
        const char* what;
        std::int16_t linkMode;
        bool probed;
    } cases[] = {
        {"off line", 0, false},
        {"on line to an actuator with other cards", 2, false},
        {"on line, the other actuator's cards probed", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LinkState::Clear();  // the new log-in
        CommDef::LinkMode = c.linkMode;
        sim.model().channel(3).fit("M105");  // a first-version Modbus card
        sim.model().channel(5).remove();
        if (c.probed) CheckOptions();
        sim.clearRequestLog();
        const QString second = dir.filePath(QStringLiteral("second.ucf"));
        QFile::remove(second);
        platform::setFileDialogHook([&second](const platform::FileDialogRequest&) { return second; });
        boxes.messages.clear();
        click(page->cmdSave);
        EXPECT_TRUE(boxes.messages.empty()) << "one configuration: the earlier read's, as the page holds it";
        EXPECT_EQ(optionLinesOf(second), cards);
        QFile::remove(second);

        platform::setFileDialogHook([&first](const platform::FileDialogRequest&) { return first; });
        click(page->cmdLoad);
        platform::setFileDialogHook([&second](const platform::FileDialogRequest&) { return second; });
        click(page->cmdSave);
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("second.ucf ") + language::LangText[265]);
        EXPECT_EQ(optionLinesOf(second), cards);
        EXPECT_TRUE(requestBodies().isEmpty()) << "the actuator now connected is asked nothing";
    }
}

TEST_F(ConfigureCommands, CancelledFileDialogsChangeNothing) {
    platform::setFileDialogHook([](const platform::FileDialogRequest&) { return QString(); });
    OptionDefs::IsZRTActuator = true;
    frmConfigure* page = openPage();
    click(page->cmdLoad);
    EXPECT_EQ(page->lblAlert->text(), language::LangText[197]);
    EXPECT_TRUE(OptionDefs::IsZRTActuator) << "a cancelled load keeps the part-turn flag";
    EXPECT_TRUE(page->cmdLoad->isEnabled());

    // A Save of what a Get filled the page with, its dialog cancelled: said in the status line alone.
    actuatorHolds([] {});
    click(page->cmdGetFromZR);
    ASSERT_EQ(page->lblAlert->text(), language::LangText[188]);
    boxes.messages.clear();
    click(page->cmdSave);
    EXPECT_EQ(page->lblAlert->text(), language::LangText[266]);
    EXPECT_FALSE(page->PageFileSaved);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
}

// A file that cannot be read or holds no configuration is refused with one message naming it;
// the page, its buttons, the image and the flags stay as the Get before left them.
TEST_F(ConfigureCommands, LoadOfAFileWithoutAConfigurationSaysSoAndKeepsThePage) {
    PrivateTempDir dir;
    actuatorHolds([] { C::RelPos[1] = 44; });
    frmConfigure* page = openPageAndGet();
    const QString good = dir.filePath(QStringLiteral("good.ucf"));
    ASSERT_TRUE(ConfigFile::SaveConfigFile(good));
    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray goodBytes = goodFile.readAll();
    for (const DamagedFile& c : DamagedFilesFrom(goodBytes)) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".ucf"));
        ASSERT_TRUE(PlaceDamagedFile(c, path));
        OptionDefs::IsZRTActuator = true;
        SessionState::ConfigFileReady = false;
        GetAndSaveSettings::SettingsLoaded = false;
        const EEPromDatDefs::Image image = EEPROMImage;
        const QString pathBefore = ConfigPageStore::loadConfigFilePath();
        std::vector<std::pair<QAbstractButton*, bool>> buttons;
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) buttons.emplace_back(b, b->isEnabled());
        platform::setFileDialogHook([&path](const platform::FileDialogRequest&) { return path; });
        boxes.messages.clear();
        click(page->cmdLoad);
        ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join('|').toStdString();
        EXPECT_TRUE(boxes.messages[0].text.startsWith("Failed to load Config File " + path));
        EXPECT_EQ(page->lblAlert->text(), language::LangText[197]);
        EXPECT_EQ(page->hsbLevel[1]->value(), 44);
        EXPECT_EQ(EEPROMImage, image);
        EXPECT_TRUE(OptionDefs::IsZRTActuator) << "nothing loaded, nothing changed";
        EXPECT_FALSE(SessionState::ConfigFileReady);
        EXPECT_FALSE(GetAndSaveSettings::SettingsLoaded) << "Send has nothing loaded to send";
        EXPECT_EQ(ConfigPageStore::loadConfigFilePath(), pathBefore);
        for (const auto& [b, enabled] : buttons) EXPECT_EQ(b->isEnabled(), enabled) << b->objectName().toStdString();
    }
}

// On a page that holds nothing read (the defaults it opens with on view), a cancelled or refused
// Load leaves every control as it was: the refused one used to enable them all, Send Settings and
// Save of those defaults included.
TEST_F(ConfigureCommands, CancelledOrRefusedLoadLeavesAPageHoldingNothingAsItWas) {
    PrivateTempDir dir;
    const QString foreign = dir.filePath(QStringLiteral("foreign.ucf"));
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a configuration\r\n");
    file.close();
    frmConfigure* page = openPage();
    ASSERT_FALSE(page->cmdSendToZR->isEnabled());
    std::vector<std::pair<QWidget*, bool>> before;
    for (QWidget* w : page->findChildren<QWidget*>()) before.emplace_back(w, w->isEnabled());
    for (const QString& answer : {QString(), foreign}) {
        SCOPED_TRACE(answer.isEmpty() ? "cancelled" : "refused");
        platform::setFileDialogHook([&answer](const platform::FileDialogRequest&) { return answer; });
        boxes.messages.clear();
        click(page->cmdLoad);
        EXPECT_EQ(boxes.messages.size(), answer.isEmpty() ? 0u : 1u);
        EXPECT_EQ(page->lblAlert->text(), language::LangText[197]);
        for (const auto& [w, enabled] : before) EXPECT_EQ(w->isEnabled(), enabled) << w->metaObject()->className() << ' ' << w->objectName().toStdString();
        EXPECT_FALSE(GetAndSaveSettings::SettingsLoaded);
    }
}

TEST_F(ConfigureCommands, PrintScreenPrintsThePageToAPdf) {
    PrivateTempDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    platform::setPrintHook([&pdf](const platform::PrintRequest&) { return pdf; });
    actuatorHolds([] {});
    frmConfigure* page = openPageAndGet();
    boxes.messages.clear();
    click(page->cmdPrintScreen);
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray bytes = printed.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 10000) << "the page's picture is in it";
    EXPECT_TRUE(boxes.messages.empty());

    platform::setPrintHook([](const platform::PrintRequest&) { return QString(); });
    click(page->cmdPrintScreen);
    EXPECT_TRUE(boxes.messages.empty()) << "a cancelled print says nothing";
}

// --- Service notes ---

// Closes the service-notes dialog once it shows, noting that it did in `shown`. The fetch
// before it lets events run (and shows the option probe's own dialog), so the watch repeats
// until the notes are up.
void closeNextDialog(QString& shown, QObject* owner, const QString& name = QStringLiteral("dlgOperatorNotes")) {
    auto* watch = new QTimer(owner);
    QObject::connect(watch, &QTimer::timeout, [&shown, watch, name] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog && dialog->objectName() == name) {
            shown = dialog->objectName();
            dialog->close();
            watch->deleteLater();
        }
    });
    watch->start(5);
}

TEST_F(ConfigureCommands, ServiceNotesFetchTheConfigurationFirstWhenNoneIsInMemory) {
    actuatorHolds([] {});
    frmConfigure* page = openPage();
    QString shown;
    closeNextDialog(shown, page);
    page->cmdNotes_Click();
    EXPECT_EQ(shown, QStringLiteral("dlgOperatorNotes"));
    EXPECT_TRUE(GetAndSaveSettings::SettingsLoaded) << "fetched first";
    EXPECT_EQ(requestBodies().filter(QRegularExpression(QStringLiteral("^0C "))).size(), 4) << "the EEPROM blocks";

    // A fetch that fails shows no dialog.
    GetAndSaveSettings::SettingsLoaded = false;
    sim.faults().badCrcBlock = 1;
    shown.clear();
    closeNextDialog(shown, page);
    page->cmdNotes_Click();
    QApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(GetAndSaveSettings::SettingsLoaded);
}

TEST_F(ConfigureCommands, ModemSetupCountsAsAChange) {
    actuatorHolds([] {});
    frmConfigure* page = openPageAndGet();
    boxes.messages.clear();
    QString shown;
    closeNextDialog(shown, page, QStringLiteral("frmZRModemControl"));
    click(page->cmdModemStrings);
    QApplication::processEvents();
    EXPECT_EQ(shown, QStringLiteral("frmZRModemControl"));
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text,
              QStringLiteral("You have modified the settings. Remember to save your work before leaving this screen!"));
}

// --- Limits and defaults ---

TEST_F(ConfigureCommands, SetLimitClosedKeepsTheSpanOrRefuses) {
    const struct {
        const char* what;
        std::int64_t position, openLimit;
        std::int64_t openAfter, positionAfter;
        int message;  // text-table entry of the refusal, 0 when none
    } cases[] = {
        {"moves the open limit", kBase + 1200, kBase + 4800, kBase + 3600, kBase, 0},
        {"too close to the open limit", kBase + 4800 - 99, kBase + 4800, kBase + 4800, kBase + 4800 - 99, 276},
        {"a moved open limit beyond 24 bits", 0x000100, 0xFFFF00, 0xFFFF00, 0x000100, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        frmConfigure* page = openPage();
        putCount(sim.model().ram, 0, c.position);
        putCount(sim.model().ram, 68, c.openLimit);
        boxes.messages.clear();
        boxes.answers = {MsgResult::Ok, MsgResult::Yes};
        page->cmdSetLimClosed_Click();
        EXPECT_EQ(countAt(sim.model().ram, 68), c.openAfter);
        EXPECT_EQ(countAt(sim.model().ram, 0), c.positionAfter);
        ASSERT_EQ(boxes.messages.size(), c.message == 0 ? 2u : 3u);
        if (c.message > 0) {
            EXPECT_EQ(boxes.messages[2].text, language::LangText[std::size_t(c.message)]);
        }
        if (c.message == 0) {
            EXPECT_EQ(page->txtTurns->text(), QStringLiteral("75.000")) << "the span re-read";
            EXPECT_EQ(page->txtCurrentPosition->text(), QStringLiteral("0.000"));
        }
        EXPECT_TRUE(sim.model().eepromProtected);
        deleteTopLevelWindows();
    }
}

// The span box brings a number outside 2.5..9999.99 to the nearer end as it loses the focus,
// as a click on Set makes it do; the question then quotes the span that is written. Set never
// writes a span other than the one its question quoted.
TEST_F(ConfigureCommands, SetSpanClampsAndWritesTheCount) {
    actuatorHolds([] {});
    frmConfigure* page = openPageAndGet();  // the span box is this actuator's
    boxes.messages.clear();
    sim.clearRequestLog();
    page->txtTurns->setText(QStringLiteral("1"));
    emit page->txtTurns->editingFinished();
    EXPECT_EQ(page->txtTurns->text(), QStringLiteral("2.5"));
    boxes.answers.push_back(MsgResult::Ok);
    page->cmdSetTurns_Click();
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text,
              QStringLiteral("You are about to change the Span value to: 2.5 turns - are you sure you want to do this?"));
    EXPECT_EQ(countAt(sim.model().ram, 68), kBase + 120);
    EXPECT_EQ(requestBodies().first(), QStringLiteral("10 00 00 00 00"));
    EXPECT_EQ(requestBodies().last(), QStringLiteral("11 00 00 00 00"));
}

// The span box takes 2.5 to 9999.99 turns, and a span Set writes reads back as one it takes
// again: 9999.99 lies between two counts (48 a turn), and the nearer one once read back as
// 10000.000. Send Settings takes the span read back and writes the same count; a text the box
// refuses is named with the box's own range (once the count's, -35498.677 to 314026.656).
TEST_F(ConfigureCommands, ASpanSetReadsBackInTheBoxesRangeAndSendTakesIt) {
    actuatorHolds([] {});
    frmConfigure* page = openPageAndGet();
    page->txtTurns->setText(QStringLiteral("abc"));
    boxes.messages.clear();
    sim.clearRequestLog();
    boxes.answers = {MsgResult::Yes, MsgResult::Yes};
    click(page->cmdSendToZR);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                 "Number of Turns: \"abc\" is not valid - enter a number from 2.50 to 9999.99.")});
    EXPECT_TRUE(sim.requestLog().isEmpty());

    const struct {
        const char* typed;
        std::int64_t count;
        const char* readBack;
    } cases[] = {
        {"9999.99", kBase + 479999, "9999.979"},  // 479999.52 counts: the top count of the range
        {"12345", kBase + 479999, "9999.979"},    // brought to 9999.99 as the box is left
        {"2.5", kBase + 120, "2.500"},
        {"100.01", kBase + 4800, "100.000"},      // 4800.48 counts
        {"9999.979", kBase + 479999, "9999.979"}, // a span read back writes its own count again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        page->txtTurns->setText(QString::fromLatin1(c.typed));
        emit page->txtTurns->editingFinished();
        boxes.messages.clear();
        boxes.answers = {MsgResult::Ok};
        page->cmdSetTurns_Click();
        EXPECT_EQ(countAt(sim.model().ram, 68), c.count);
        page->txtTurns->clear();
        page->cmdGetTurns_Click();
        EXPECT_EQ(page->txtTurns->text(), QLatin1String(c.readBack));

        boxes.messages.clear();
        boxes.answers = {MsgResult::Yes, MsgResult::Yes};
        click(page->cmdSendToZR);
        EXPECT_EQ(page->lblAlert->text(), language::LangText[270]) << boxes.texts().join('|').toStdString();
        const auto& eeprom = sim.model().eeprom;
        EXPECT_EQ(eeprom[324] | eeprom[325] << 8 | std::int64_t(eeprom[326]) << 16, c.count) << "the same count sent";
    }
}

TEST_F(ConfigureCommands, PartTurnSpanInDegreesUsesTheDrivesCounts) {
    actuatorHolds([] {});
    frmConfigure* page = openPageAndGet();  // the span box is this actuator's
    boxes.messages.clear();
    OptionDefs::IsZRTActuator = true;
    OptionDefs::Settings.ZRTType = 2;  // 4228 counts a turn
    page->OptDeg->setChecked(true);
    page->txtZRTTurns->setText(QStringLiteral("90"));
    boxes.answers.push_back(MsgResult::Ok);
    page->cmdSetZRTTurns_Click();
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("You are about to change the Span value to: 90 degrees (0.25 "
                                                     "turns)\r\nAre you sure you want to do this?"));
    EXPECT_EQ(countAt(sim.model().ram, 68), kBase + 1057);

    page->txtZRTTurns->clear();
    page->cmdGetZRTTurns_Click();
    EXPECT_EQ(page->txtZRTTurns->text(), QStringLiteral("90.000"));
}

TEST_F(ConfigureCommands, DefaultsCommandsAndTheirUserTypeGate) {
    frmConfigure* page = openPage();
    UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kMakerUser);
    page->cmdUD4_Click();
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("D4 options can only be set by Tazmek Service Engineer"));
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Cannot Set D4"));
    EXPECT_TRUE(sim.requestLog().isEmpty());

    UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kServiceUser);
    std::fill(sim.model().eeprom.begin() + 298, sim.model().eeprom.begin() + 324, 9);
    boxes.answers.push_back(MsgResult::Yes);
    page->cmdUD4_Click();
    EXPECT_EQ(requestBodies(), QStringList{QStringLiteral("0D D4 00 00 00")}) << "D4 never re-reads";
    EXPECT_EQ(sim.model().eeprom[345], 9);

    sim.clearRequestLog();
    boxes.answers.push_back(MsgResult::No);
    page->cmdUD2_Click();
    EXPECT_EQ(requestBodies().size(), 2) << "No still re-reads the span and the position";
    EXPECT_TRUE(requestBodies().first().startsWith(QLatin1String("A0 44"))) << "the span first";
}

}  // namespace
