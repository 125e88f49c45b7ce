// A configuration file whose option card line does not give every byte of its card (a line as the
// EEPROM page of another program writes it: ten hex digits on channel 3, the key and a TAB on
// channel 5, whatever the card; a part-turn line without the module's letter or cut after its
// ident) loads as everything else of it, and that card's settings come from nowhere else. Over
// actuator A, whose cards have been read, B's damaged file is loaded on the configuration page, a
// card's own page or the Virtual Nameplate: one box names the line and says that the card's
// settings were not loaded; the page shows B's image; a Save files the line as the file gave it
// (never A's card values); a Send writes B's image and nothing of any card, and where a window
// shows the card's settings (the card's page, the part-turn page, the configuration page's
// part-turn type, speed and span) it shows none of them and its Send and Save are refused, before
// any value in a box is looked at, with one message naming the line; nothing is written.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>

#include "app/common/OptionDefs.h"
#include "app/config/ConfigFile.h"
#include "app/config/OptionCardLines.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmVirtualNameplate.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/common/Language.h"
#include "app/common/UserDefs.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/CardWindows.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

constexpr int kCloseTorqueRam = 42;
constexpr std::uint8_t kCloseTorqueOfB = 55;
constexpr int kModbusAddressRegister = 54;
constexpr int kPartTurnSpeedRegister = 54;
constexpr int kPartTurnTypeRegister = 55;
const QString kZRTNotGiven = QStringLiteral("Incorrect number of bytes on Line: ZRT_5 - the ZRT module settings were not loaded");

// B's image differs from A's in its close torque.
void closeTorqueOfB(sim::ActuatorModel& m) {
    m.ram[kCloseTorqueRam] = kCloseTorqueOfB;
    m.eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(kCloseTorqueRam))] = kCloseTorqueOfB;
}

class RejectedCardLine : public TwoActuators {
public:
    // B's file with its `key` line replaced by `line`.
    QString damaged(const QString& fileOfB, const char* key, const QString& line) {
        QFile in(fileOfB);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QString text = QString::fromLatin1(in.readAll());
        const QRegularExpression keyed(QStringLiteral("(?m)^%1\t[^\r\n]*").arg(QLatin1String(key)));
        EXPECT_TRUE(text.contains(keyed)) << key;
        text.replace(keyed, line);
        return session.env.writeFile(QStringLiteral("b-damaged.ucf"), text.toLatin1());
    }
    static QStringList linesOf(const QString& path) {
        QFile in(path);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return QString::fromLatin1(in.readAll()).split(QStringLiteral("\r\n"));
    }
};

struct Row {
    const char* name;
    LinkLossFit fitA, fitB;  // B's card holds other settings than A's
    const char* key;
    QString line;  // the file's line that cannot be read, as it stands
    QString box;
    bool pageShowsCard;  // the configuration page shows the card's settings
};

const Row kRows[] = {
    {"a Modbus card on channel 3, its line as the EEPROM page writes it", linkLossFitModbus,
     [](sim::ActuatorModel& m) {
         sim::FitModbusCard(m.channel3);
         m.channel3.registers[kModbusAddressRegister] = 42;
     },
     "MODBUS_3", QStringLiteral("MODBUS_3\t07055F0F05"),
     QStringLiteral("Incorrect number of bytes on Line: MODBUS_3 - the Modbus card settings were not loaded"), false},
    {"a Modbus card on channel 5, its line as the EEPROM page writes it",
     [](sim::ActuatorModel& m) { sim::FitModbusCard(m.channel5); },
     [](sim::ActuatorModel& m) {
         sim::FitModbusCard(m.channel5);
         m.channel5.registers[kModbusAddressRegister] = 42;
     },
     "MODBUS_5", QStringLiteral("MODBUS_5\t"),
     QStringLiteral("Incorrect number of bytes on Line: MODBUS_5 - the Modbus card settings were not loaded"), false},
    {"the part-turn module, its line without the module's letter", linkLossFitPartTurn,
     [](sim::ActuatorModel& m) {
         sim::FitPartTurnDrive(m);
         m.channel5.registers[kPartTurnTypeRegister] = 3;
         m.channel5.registers[kPartTurnSpeedRegister] = 80;
     },
     "ZRT_5", "ZRT_5\t52" + QString("00").repeated(10),
     QStringLiteral("Incorrect number of bytes on Line: ZRT_5 - the ZRT module settings were not loaded"), true},
};

// How the damaged file reaches the configuration page: its own Load, or the Virtual Nameplate's
// Load before the page opens.
enum class LoadedBy { ConfigurationPage, VirtualNameplate };

TEST_F(RejectedCardLine, TheFileLoadsWithoutTheCardAndNoOtherSourceStandsInForIt) {
    for (const Row& row : kRows) {
        for (const LoadedBy by : {LoadedBy::ConfigurationPage, LoadedBy::VirtualNameplate}) {
            SCOPED_TRACE(std::string(row.name) +
                         (by == LoadedBy::ConfigurationPage ? ", the configuration page's Load" : ", the nameplate's Load"));
            const QString fileOfB = this->fileOfB(row.fitA, [&row](sim::ActuatorModel& m) {
                row.fitB(m);
                closeTorqueOfB(m);
            });
            const QString damagedFile = damaged(fileOfB, row.key, row.line);

            // A's configuration and cards read.
            auto* page = linkLossShown(new frmConfigure);
            linkLossClick(page->cmdGetFromZR);
            const QStringList savedOfA = saveBy(page->cmdSave, file("a.ucf"));
            ASSERT_EQ(savedOfA.filter(QRegularExpression(QStringLiteral("^%1\t").arg(QLatin1String(row.key)))).size(), 1)
                << "A's card was read";
            const sim::ActuatorModel actuatorA = sim.model();

            boxes.messages.clear();
            boxes.fileAnswers.assign(1, damagedFile);
            if (by == LoadedBy::ConfigurationPage) {
                linkLossClick(page->cmdLoad);
            } else {
                closeWindows();
                linkLossClick(linkLossShown(new frmVirtualNameplate)->cmdLoad);
                closeWindows();
                page = linkLossShown(new frmConfigure);
            }
            // The nameplate also says, as for any file, that B's has no manufacturing data.
            const QStringList others = boxes.texts().filter(QRegularExpression(QStringLiteral("^(?!No Maufacturing Data)")));
            ASSERT_EQ(others.size(), 1) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(boxes.messages[0].text, row.box);
            EXPECT_EQ(boxes.messages[0].title, QStringLiteral("File Data Error!"));
            EXPECT_EQ(boxes.messages[0].icon, platform::MsgIcon::Critical);
            EXPECT_EQ(boxes.messages[0].buttons, platform::MsgButtons::Ok);
            EXPECT_EQ(page->hsbCloseTorque->value(), kCloseTorqueOfB) << "B's image is loaded";
            if (row.pageShowsCard) {
                // The span follows from the module's type: the earlier Get's is not shown either.
                EXPECT_EQ(page->txtZRTTurns->text(), QString());
                EXPECT_TRUE(page->lblAlert->text().contains(QStringLiteral("Part-turn span in degrees")))
                    << page->lblAlert->text().toStdString();
            }

            // The Save files the line as the file gave it, or is refused naming the card's settings.
            const QString saved = file("saved.ucf");
            QFile::remove(saved);
            boxes.messages.clear();
            boxes.fileAnswers.assign(1, saved);
            linkLossClick(page->cmdSave);
            boxes.fileAnswers.clear();
            if (row.pageShowsCard) {
                ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
                EXPECT_TRUE(boxes.messages[0].text.startsWith(kZRTNotGiven)) << boxes.messages[0].text.toStdString();
                EXPECT_FALSE(QFile::exists(saved));
            } else {
                EXPECT_EQ(boxes.texts(), QStringList{});
                const QStringList lines = linesOf(saved);
                EXPECT_TRUE(lines.contains(row.line)) << lines.join(QStringLiteral(" | ")).toStdString();
                EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^%1").arg(QLatin1String(row.key)))).size(), 1);
            }

            // The Send writes B's image and nothing of any card; where the page shows the card's
            // settings it is refused naming them.
            const QStringList said = sendBy(page->cmdSendToZR);
            if (row.pageShowsCard) {
                ASSERT_EQ(said.size(), 1) << said.join(QStringLiteral(" | ")).toStdString();
                EXPECT_TRUE(said[0].startsWith(kZRTNotGiven)) << said[0].toStdString();
                EXPECT_EQ(sim.model().ram, actuatorA.ram);
            } else {
                EXPECT_EQ(sim.model().ram[kCloseTorqueRam], kCloseTorqueOfB);
            }
            EXPECT_EQ(sim.model().channel3.registers, actuatorA.channel3.registers);
            EXPECT_EQ(sim.model().channel5.registers, actuatorA.channel5.registers);

            // The card's own page shows none of the settings held, and sends none of them.
            if (!row.pageShowsCard) {
                closeWindows();
                auto* modbus = linkLossShown(new frmModbus);
                EXPECT_TRUE(modbus->lblAlert->text().contains(QStringLiteral("line %1 of the file could not be read").arg(QLatin1String(row.key))))
                    << modbus->lblAlert->text().toStdString();
                QFile::remove(saved);
                boxes.messages.clear();
                boxes.fileAnswers.assign(1, saved);
                linkLossClick(modbus->cmdSave);
                boxes.fileAnswers.clear();
                // The line is named before any box of the page is looked at (its address box shows
                // the page's start value).
                const QString notGiven = QStringLiteral("Incorrect number of bytes on Line: %1").arg(QLatin1String(row.key));
                ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
                EXPECT_TRUE(boxes.messages[0].text.startsWith(notGiven)) << boxes.messages[0].text.toStdString();
                EXPECT_FALSE(QFile::exists(saved));
                const QStringList refused = sendBy(modbus->cmdSendToZR);
                ASSERT_EQ(refused.size(), 1) << refused.join(QStringLiteral(" | ")).toStdString();
                EXPECT_TRUE(refused[0].startsWith(notGiven)) << refused[0].toStdString();
                EXPECT_EQ(sim.model().channel3.registers, actuatorA.channel3.registers);
                EXPECT_EQ(sim.model().channel5.registers, actuatorA.channel5.registers);
            }
            closeWindows();
        }
    }
}

struct NotGivenRow {
    const char* name;
    LinkLossFit fit;     // A and B hold the same cards
    const char* key;     // B's line that the damaged file holds as `line`
    QString line;
    std::function<NotGivenCardWindow()> open;
    bool byNameplate;    // the file is loaded by the Virtual Nameplate, and the window opened after
    std::function<void(QWidget*)> showsNothing;  // what the window shows of the card, when checked
};

void notGivenPositionerAndVesk(sim::ActuatorModel& m) {
    sim::FitTrevolantCard(m, 3);
    sim::FitVeskModule(m.channel5, 1);
}

// The image's first five bytes in hex, as the EEPROM page of another program files them as a
// channel-3 card's value.
const QString kImageBytes0To4 = QStringLiteral("0102030405");

const NotGivenRow kNotGivenRows[] = {
    {"a positioner's line as the EEPROM page of another program writes it", linkLossFitTrevolant, "TREVOLANT_3",
     "TREVOLANT_3\t" + kImageBytes0To4, [] { return notGivenWindowOf(linkLossShown(new frmTrevolant)); }, false, {}},
    {"a Profibus card's line as the EEPROM page of another program writes it", linkLossFitProfibus, "PROFIBUS_3",
     "PROFIBUS_3\t" + kImageBytes0To4, [] { return notGivenWindowOf(linkLossShown(new frmProfibus)); }, false, {}},
    // A Modbus-type line tells no version: it may be the Vesk module's.
    {"the Vesk module's line as a bare MODBUS_5", notGivenPositionerAndVesk, "VSKBUS_5", QStringLiteral("MODBUS_5\t"),
     [] { return notGivenWindowOf(linkLossShown(new frmVeskOption)); }, false, {}},
    {"the part-turn module's line cut after its ident, loaded by the Virtual Nameplate", linkLossFitPartTurn, "ZRT_5",
     QStringLiteral("ZRT_5\t51313031"), [] { return notGivenWindowOf(linkLossShown(new frmZRT)); }, true,
     [](QWidget* w) {
         auto* page = static_cast<frmZRT*>(w);
         EXPECT_EQ(page->cbType->currentIndex(), -1);
         EXPECT_EQ(page->txtSoftware->text(), QString());
     }},
};

// A file whose card line does not give every byte of the card, whatever the card's kind, loads
// with that card not given: after a Get over A, B's file so damaged, loaded on the card's own page
// (or by the Virtual Nameplate before the page opens), gives one box naming the line; the page
// says the card's settings were not shown and its setting controls show none of the Get's values
// (nor does the page opened afresh), memory left as the file's reading leaves it; its Send and
// its Save are refused, first of all, with one message naming the line; nothing is written into
// A and no file is saved. A Get then shows A's card again, every control as before.
TEST_F(RejectedCardLine, ACardNotGivenIsNamedByItsWindowsWhateverItsKind) {
    for (const NotGivenRow& row : kNotGivenRows) {
        SCOPED_TRACE(row.name);
        const QString damagedFile = damaged(fileOfB(row.fit, row.fit), row.key, row.line);
        const QString notGiven = QStringLiteral("Incorrect number of bytes on Line: ") + OptionCardLines::KeyOfLine(row.line);

        // A's card read on its page.
        NotGivenCardWindow w = row.open();
        const std::vector<ShownSetting> opened = shownSettingsOf(w.window, w.alert);
        linkLossClick(w.get);
        const std::vector<ShownSetting> filled = shownSettingsOf(w.window, w.alert);
        const sim::ActuatorModel actuatorA = sim.model();
        const OptionCardSettings settingsOfA = OptionDefs::Settings;

        boxes.messages.clear();
        boxes.fileAnswers.assign(1, damagedFile);
        if (row.byNameplate) {
            closeWindows();
            linkLossClick(linkLossShown(new frmVirtualNameplate)->cmdLoad);
            closeWindows();
            w = row.open();
        } else {
            linkLossClick(w.load);
        }
        const QStringList others = boxes.texts().filter(QRegularExpression(QStringLiteral("^(?!No Maufacturing Data)")));
        ASSERT_EQ(others.size(), 1) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(others[0].startsWith(notGiven)) << others[0].toStdString();
        EXPECT_TRUE(w.alert->text().contains(QStringLiteral("line %1 of the file could not be read").arg(OptionCardLines::KeyOfLine(row.line))))
            << w.alert->text().toStdString();
        if (row.showsNothing) row.showsNothing(w.window);
        // None of the Get's values stays on the page, and showing none stores nothing: a window
        // opened over the same memory shows the same, and memory is as it was.
        const std::vector<ShownSetting> blanked = shownSettingsOf(w.window, w.alert);
        const OptionCardSettings settingsLoaded = OptionDefs::Settings;
        {
            NotGivenCardWindow again = row.open();
            expectShowsNoneOf(shownSettingsOf(again.window, again.alert), opened, filled, blanked);
            again.window->close();
        }
        expectShowsNoneOf(blanked, opened, filled, blanked);
        EXPECT_TRUE(OptionDefs::Settings == settingsLoaded);
        if (!row.byNameplate) {
            // The page's Load left memory as the reader alone makes it of the file over A's settings.
            OptionDefs::Settings = settingsOfA;
            boxes.messages.clear();
            ASSERT_TRUE(ConfigFile::LoadConfigFile(false, damagedFile));
            EXPECT_TRUE(OptionDefs::Settings == settingsLoaded);
            ASSERT_EQ(boxes.messages.size(), 1u);
            boxes.messages.clear();
        }
        EXPECT_FALSE(OptionDefs::Settings.UnreadSlot3Line.isEmpty() && OptionDefs::Settings.UnreadSlot5Line.isEmpty());

        const QStringList said = sendBy(w.send);
        ASSERT_EQ(said.size(), 1) << said.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(said[0].startsWith(notGiven)) << said[0].toStdString();
        const QString saved = saveInto(w.save, "refused.ucf");
        boxes.fileAnswers.clear();
        ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(boxes.messages[0].text.startsWith(notGiven)) << boxes.messages[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(saved));

        expectNothingWritten(sim.model(), actuatorA);

        // A Get fills the page again, every control as the first Get left it.
        linkLossClick(w.get);
        expectShowsAsFilled(shownSettingsOf(w.window, w.alert), filled);
        closeWindows();
    }
}

// The part-turn page showed A's module (its Get); then the user loads B's file, which holds no
// part-turn line at all (B has no module), straight after the Get or after a file whose module
// line is cut (its one box). The page offers nothing as the module's settings: its controls show
// none, greyed, and its status line says that the file holds none; its Send and its Save are
// refused with one message naming the file now loaded (never a line of the file before); nothing
// is written and no file saved. A Get shows A's module again.
TEST_F(RejectedCardLine, APartTurnPageLoadedFromAFileWithoutTheModuleNamesThatFile) {
    for (const bool cutFirst : {true, false}) {
        SCOPED_TRACE(cutFirst ? "after a file whose module line is cut" : "straight after the Get");
        const QString withoutModule = file("b-no-module.ucf");
        QFile::remove(withoutModule);
        ASSERT_TRUE(QFile::copy(fileOfB(linkLossFitPartTurn, linkLossFitModbus), withoutModule));
        ASSERT_EQ(linesOf(withoutModule).filter(QStringLiteral("ZRT_5")), QStringList{});
        const QString cutFile = damaged(fileOfB(linkLossFitPartTurn, linkLossFitPartTurn), "ZRT_5", QStringLiteral("ZRT_5\t51313031"));

        auto* page = linkLossShown(new frmZRT);
        linkLossClick(page->cmdGetFromZR);
        ASSERT_EQ(page->cbType->currentIndex(), 1) << "A's DOV250";
        const sim::ActuatorModel actuatorA = sim.model();

        if (cutFirst) {
            boxes.messages.clear();
            boxes.fileAnswers.assign(1, cutFile);
            linkLossClick(page->cmdLoad);
            ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(boxes.messages[0].text, kZRTNotGiven);
        }
        boxes.messages.clear();
        boxes.fileAnswers.assign(1, withoutModule);
        linkLossClick(page->cmdLoad);
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("b-no-module.ucf ") + language::LangText[195] +
                                              QStringLiteral(" - not shown: ZRT module settings (the file holds none)"))
            << page->lblAlert->text().toStdString();
        EXPECT_EQ(page->cbType->currentIndex(), -1);
        EXPECT_EQ(page->lblZRTSpeed->text(), QString());
        EXPECT_EQ(page->txtSoftware->text(), QString());
        for (const QWidget* control : std::initializer_list<const QWidget*>{page->cbType, page->hsbZRTSpeed, page->hsbZRTSlwSpeed})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

        const QString notInFile = QStringLiteral("The file b-no-module.ucf holds no ZRT module settings, so nothing is ");
        const QString readFirst = QStringLiteral(". Use Get Settings (or Load) before ");
        boxes.messages.clear();
        boxes.answers.assign(4, platform::MsgResult::Yes);
        linkLossClick(page->cmdSendToZR);
        EXPECT_EQ(boxes.texts(), QStringList{notInFile + QStringLiteral("sent") + readFirst + QStringLiteral("sending.")});
        const QString saved = saveInto(page->cmdSave, "refused.ucf");
        EXPECT_EQ(boxes.texts(), QStringList{notInFile + QStringLiteral("saved") + readFirst + QStringLiteral("saving.")});
        EXPECT_FALSE(QFile::exists(saved));
        EXPECT_EQ(sim.model().channel5.registers, actuatorA.channel5.registers);
        EXPECT_EQ(sim.model().ram, actuatorA.ram);

        linkLossClick(page->cmdGetFromZR);
        EXPECT_EQ(page->cbType->currentIndex(), 1);
        EXPECT_TRUE(page->cbType->isEnabled());
        closeWindows();
    }
}

// How the file without the card reaches the window.
enum class NoCardLoad { OwnLoadAfterGet, OwnLoadAfterFile, FirstOpenedAfterConfigurationPage };

// A window that showed A's card (its Get, or then A's file with the card loaded on it) loads B's
// file, which holds no line of that card; or the configuration page loads B's file and the window
// is opened after it. Either way the window shows none of the card (nothing of A's read or file
// stands in), greyed, and its status line says the file holds none, as does a window opened
// afresh over the same memory; its Send, its Save and each of its commands that write into the
// card are refused with one message naming that file; nothing reaches the actuator (no request
// at all) and no file is saved. A's file, and then a Get, fill the window again as the Get did.
TEST_F(RejectedCardLine, AWindowFilledFromAFileWithoutItsCardShowsAndWritesNoneOfIt) {
    for (const NoCardRow& row : kNoCardRows) {
        for (const NoCardLoad by : {NoCardLoad::OwnLoadAfterGet, NoCardLoad::OwnLoadAfterFile,
                                    NoCardLoad::FirstOpenedAfterConfigurationPage}) {
            SCOPED_TRACE(std::string(row.name) + (by == NoCardLoad::OwnLoadAfterGet    ? ", its own Load after its Get"
                                                  : by == NoCardLoad::OwnLoadAfterFile ? ", its own Load after A's file"
                                                                                       : ", opened after the configuration page's Load"));
            const QString fileOfB = this->fileOfB(row.fit, row.otherCard);
            ASSERT_TRUE(fileOfB.endsWith(QLatin1String("/b.ucf")));
            UserDefs::CurrentUserType = QString::fromLatin1(row.userType);
            const QString cardName = OptionCards::NameOf(row.card);

            // A's card read on its window, and filed as A's file.
            NotGivenCardWindow w = row.open();
            const std::vector<ShownSetting> opened = shownSettingsOf(w.window, w.alert);
            linkLossClick(w.get);
            const std::vector<ShownSetting> filled = shownSettingsOf(w.window, w.alert);
            const QString ofA = file("a.ucf");
            QFile::remove(ofA);
            ASSERT_TRUE(ConfigFile::SaveConfigFile(ofA));

            boxes.messages.clear();
            if (by == NoCardLoad::OwnLoadAfterFile) {
                boxes.fileAnswers.assign(1, ofA);
                linkLossClick(w.load);
                ASSERT_FALSE(w.alert->text().contains(QStringLiteral("holds none"))) << w.alert->text().toStdString();
            }
            boxes.fileAnswers.assign(1, fileOfB);
            if (by == NoCardLoad::FirstOpenedAfterConfigurationPage) {
                closeWindows();
                linkLossClick(linkLossShown(new frmConfigure)->cmdLoad);
                closeWindows();
                w = row.open();
            } else {
                linkLossClick(w.load);
            }
            boxes.fileAnswers.clear();
            EXPECT_EQ(boxes.texts(), QStringList{});
            const QString told = cardName + QStringLiteral(" settings (the file holds none)");
            EXPECT_TRUE(w.alert->text().endsWith(told)) << w.alert->text().toStdString();
            if (by != NoCardLoad::FirstOpenedAfterConfigurationPage) {
                EXPECT_TRUE(w.alert->text().contains(QLatin1String("b.ucf"))) << w.alert->text().toStdString();
            }

            // Nothing of A's card on the window, nor on one opened afresh over the same memory.
            const std::vector<ShownSetting> blanked = shownSettingsOf(w.window, w.alert);
            {
                NotGivenCardWindow again = row.open();
                EXPECT_TRUE(again.alert->text().endsWith(told)) << again.alert->text().toStdString();
                expectShowsNoneOf(shownSettingsOf(again.window, again.alert), opened, filled, blanked);
                again.window->close();
            }
            expectShowsNoneOf(blanked, opened, filled, blanked);

            // Every command that writes is refused with one message naming the file.
            const QString notInFile = QStringLiteral("The file b.ucf holds no ") + cardName + QStringLiteral(" settings, so nothing is ");
            const QString refusedSend = notInFile + QStringLiteral("sent. Use Get Settings (or Load) before sending.");
            const sim::ActuatorModel actuatorA = sim.model();
            const qsizetype requests = sim.requestLog().size();
            const auto clickAnsweringYes = [this](QAbstractButton* command) {
                boxes.messages.clear();
                boxes.answers.assign(4, platform::MsgResult::Yes);
                linkLossClick(command);
                boxes.answers.clear();
                return boxes.texts();
            };
            EXPECT_EQ(clickAnsweringYes(w.send), QStringList{refusedSend});
            boxes.fileDialogs.clear();
            const QString saved = saveInto(w.save, "refused.ucf");
            boxes.fileAnswers.clear();
            EXPECT_EQ(boxes.texts(), QStringList{notInFile + QStringLiteral("saved. Use Get Settings (or Load) before saving.")});
            EXPECT_TRUE(boxes.fileDialogs.empty()) << "refused before the dialog";
            EXPECT_FALSE(QFile::exists(saved));
            int clicked = 0;
            for (const char* name : row.writing) {
                SCOPED_TRACE(name);
                auto* command = w.window->findChild<QAbstractButton*>(QLatin1String(name));
                ASSERT_NE(command, nullptr);
                if (!command->isVisible() || !command->isEnabled()) continue;  // out of reach: nothing to refuse
                ++clicked;
                EXPECT_EQ(clickAnsweringYes(command), QStringList{refusedSend});
            }
            EXPECT_EQ(clicked > 0, !row.writing.empty()) << "the row's commands are within reach";
            EXPECT_EQ(sim.requestLog().size(), requests) << "no request reaches the actuator";
            expectNothingWritten(sim.model(), actuatorA);

            // A's file fills the window again, and so does a Get: every control as the Get left it.
            for (QAbstractButton* fill : {w.load, w.get}) {
                SCOPED_TRACE(fill == w.load ? "A's file loaded" : "Get");
                boxes.messages.clear();
                boxes.fileAnswers.assign(1, ofA);
                linkLossClick(fill);
                boxes.fileAnswers.clear();
                EXPECT_FALSE(w.alert->text().contains(QStringLiteral("holds none"))) << w.alert->text().toStdString();
                expectShowsAsFilled(shownSettingsOf(w.window, w.alert), filled);
            }
            closeWindows();
        }
    }
}

// A page's own command that writes into its card (a calibration, Set Now, a test command).
struct CardWritingButton {
    const char* name;
    LinkLossFit fit;   // A and B hold the same cards
    const char* key;   // B's line that the damaged file holds as `line`
    QString line;
    std::function<std::pair<QWidget*, QAbstractButton*>()> open;  // the page, and its button
    const char* userType = UserDefs::kServiceUser;
};

template <class W>
std::function<std::pair<QWidget*, QAbstractButton*>()> pageButton(QPushButton* W::*button) {
    return [button] {
        W* page = linkLossShown(new W);
        return std::pair<QWidget*, QAbstractButton*>{page, page->*button};
    };
}

const CardWritingButton kCardWritingButtons[] = {
    {"the Vesk module's Calibrate Analogue Input Max", notGivenPositionerAndVesk, "VSKBUS_5", QStringLiteral("MODBUS_5\t"),
     pageButton(&frmVeskOption::cmdAnaInpMax)},
    {"the positioner's low Set Now", linkLossFitTrevolant, "TREVOLANT_3", "TREVOLANT_3\t" + kImageBytes0To4,
     pageButton(&frmTrevolant::cmdSetLow)},
    {"the positioner's high Set Now", linkLossFitTrevolant, "TREVOLANT_3", "TREVOLANT_3\t" + kImageBytes0To4,
     pageButton(&frmTrevolant::cmdSetHigh)},
    {"the DeviceNet card's analogue input max Set Now", linkLossFitDeviceNet, "DEVICENET_3",
     "DEVICENET_3\t" + kImageBytes0To4, pageButton(&frmDevicenet::cmdSetAnalogInputMax)},
    {"the DeviceNet card's serial number Change", linkLossFitDeviceNet, "DEVICENET_3", "DEVICENET_3\t" + kImageBytes0To4,
     pageButton(&frmDevicenet::cmdSetSerNo), UserDefs::kWizardType},
    {"the Profibus card's Stop", linkLossFitProfibus, "PROFIBUS_3", "PROFIBUS_3\t" + kImageBytes0To4,
     pageButton(&frmProfibus::cmdStop)},
    {"the Profibus card's Close", linkLossFitProfibus, "PROFIBUS_3", "PROFIBUS_3\t" + kImageBytes0To4,
     pageButton(&frmProfibus::cmdClose)},
    {"the Profibus card's Open", linkLossFitProfibus, "PROFIBUS_3", "PROFIBUS_3\t" + kImageBytes0To4,
     pageButton(&frmProfibus::cmdOpen)},
    {"the Profibus card's ESD", linkLossFitProfibus, "PROFIBUS_3", "PROFIBUS_3\t" + kImageBytes0To4,
     pageButton(&frmProfibus::cmdESD)},
    {"the Profibus card's Demand Position", linkLossFitProfibus, "PROFIBUS_3", "PROFIBUS_3\t" + kImageBytes0To4,
     pageButton(&frmProfibus::cmdPosition)},
};

// A page that has read its card over A (its Get), then loaded B's file whose line of that card is
// cut: each of its commands that write into the card is greyed, or refused with at most one
// message, which names the line; nothing reaches the actuator, whatever the user answers.
TEST_F(RejectedCardLine, EveryCommandWritingIntoACardNotGivenWritesNothing) {
    for (const CardWritingButton& row : kCardWritingButtons) {
        SCOPED_TRACE(row.name);
        const QString damagedFile = damaged(fileOfB(row.fit, row.fit), row.key, row.line);
        UserDefs::CurrentUserType = QString::fromLatin1(row.userType);
        const auto [page, button] = row.open();
        linkLossClick(page->findChild<QAbstractButton*>(QStringLiteral("cmdGetFromZR")));
        boxes.messages.clear();
        boxes.fileAnswers.assign(1, damagedFile);
        linkLossClick(page->findChild<QAbstractButton*>(QStringLiteral("cmdLoad")));
        ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        const sim::ActuatorModel before = sim.model();

        boxes.messages.clear();
        boxes.answers.assign(4, platform::MsgResult::Yes);
        if (button->isEnabled() && button->isVisible()) linkLossClick(button);
        boxes.answers.clear();
        ASSERT_LE(boxes.messages.size(), 1u) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        for (const QString& said : boxes.texts())
            EXPECT_TRUE(said.startsWith(QStringLiteral("Incorrect number of bytes on Line: ") + OptionCardLines::KeyOfLine(row.line)))
                << said.toStdString();
        expectNothingWritten(sim.model(), before);
        closeWindows();
    }
}

}  // namespace
