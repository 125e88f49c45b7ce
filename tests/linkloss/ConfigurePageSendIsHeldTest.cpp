// The configuration page's Send the actuator took is what the page holds and what memory holds:
// a Save afterwards, the page's or the calibration window's, files what the actuator now holds,
// the part-turn size and speed included (the span only as its Set wrote it). A Send that fails
// changes neither. The page's Save files
// every value it shows with its configuration, the part-turn size and speed too, and a part-turn
// span shown rounded goes back as read. An edit saved but never sent joins nothing in the
// calibration window's file, while a page filled from a file is that file's, never the
// actuator's. Actuator A: the demonstration configuration (close torque 70, Conditional Control
// on, a span of 1200 counts), V205, with its own torque calibration; a part-turn DOV250 at 60 %
// where a row fits the drive.
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"
#include "app/comms/LinkGate.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "sim/ActuatorTorqueCal.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

using EEPromDatDefs::Image;

const sim::TorqueCalibrationValues kSendHeldCalibration{200, 80, 81, 8, 2, 210};
constexpr std::int64_t kSendHeldBase = 0x1A0000;
constexpr int kSendHeldSpan = 1200;  // the demonstration span, in counts above the closed limit
constexpr int kSendHeldSpeedRegister = 54;
constexpr int kSendHeldTypeRegister = 55;
const QString kSendHeldCalibrationReads =
    QStringLiteral("Get Settings, then Get Calibration Values (or Load Calibration Values)");

void sendHeldFitA(sim::ActuatorModel& m) { sim::SetTorqueCalibration(m, kSendHeldCalibration); }
void sendHeldFitPartTurnA(sim::ActuatorModel& m) {
    sendHeldFitA(m);
    sim::FitPartTurnDrive(m);
}

// The image a configuration file holds, region by region (bytes of no region stay 0).
Image sendHeldImageOf(const QStringList& lines) {
    Image image{};
    for (const EEPromDatDefs::ImageRegion& r : EEPromDatDefs::EEPROMRegions) {
        const QString key = QLatin1String(r.name) + QLatin1Char('\t');
        for (const QString& line : lines) {
            if (!line.startsWith(key)) continue;
            const QString hex = line.mid(key.size());
            for (int k = 0; k < r.length && 2 * k + 1 < hex.size(); ++k)
                image[std::size_t(r.start + k)] = std::uint8_t(hex.mid(2 * k, 2).toUInt(nullptr, 16));
        }
    }
    return image;
}
template <class Bytes>
int sendHeldSpanOf(const Bytes& image, int at = 324) {
    const std::int64_t count = image[std::size_t(at)] | image[std::size_t(at + 1)] << 8 |
                               std::int64_t(image[std::size_t(at + 2)]) << 16;
    return int(count - kSendHeldBase);
}
// The part-turn line's size and speed bytes (after the module's four ident bytes).
std::pair<int, int> sendHeldPartTurnOf(const QStringList& lines) {
    const QStringList found = lines.filter(QRegularExpression(QStringLiteral("^ZRT_5\t")));
    if (found.size() != 1) return {-1, -1};
    const QString hex = found[0].mid(int(qstrlen("ZRT_5\t")));
    return {hex.mid(8, 2).toInt(nullptr, 16), hex.mid(10, 2).toInt(nullptr, 16)};
}
// Bytes first .. last of two images, but the factory configuration's checksum (which a file's
// packing computes and the simulated actuator leaves 0): what differs, named.
constexpr int kSendHeldFactoryChecksum = 297;
template <class A, class B>
std::string sendHeldDiffers(const A& a, const B& b, int first, int last) {
    std::string out;
    for (int i = first; i <= last; ++i)
        if (i != kSendHeldFactoryChecksum && a[std::size_t(i)] != b[std::size_t(i)])
            out += " byte " + std::to_string(i) + ": " + std::to_string(a[std::size_t(i)]) + " vs " +
                   std::to_string(b[std::size_t(i)]);
    return out;
}
// The image's checksums are those of its bytes.
bool sendHeldChecksummed(const Image& image) {
    Image summed = image;
    EEPromDatDefs::UpdateImageChecksums(summed);
    return summed == image;
}

class SendIsHeld : public TwoActuators {
public:
    frmConfigure* getOnA(const LinkLossFit& fitA) {
        sim.faults().silentAlways = false;  // after a row whose link died
        link.dieAfter = 1 << 30;
        logInToA(fitA, {});
        auto* page = linkLossShown(new frmConfigure);
        linkLossClick(page->cmdGetFromZR);
        return page;
    }
    // The notice that the settings were modified comes up once the edit is done: read before the
    // next command, whose boxes are counted.
    void settle() {
        QCoreApplication::processEvents();
        boxes.messages.clear();
    }
    // A command that saves, its file dialog answered with `path` (empty: cancelled): what it said.
    QStringList save(QAbstractButton* command, const QString& path) {
        QFile::remove(path);
        settle();
        boxes.fileDialogs.clear();
        boxes.fileAnswers.assign(1, path);
        linkLossClick(command);
        boxes.fileAnswers.clear();
        return boxes.texts();
    }
    // The page's Send, every question answered Yes: what it said besides its questions.
    QStringList send(frmConfigure* page) {
        settle();
        boxes.answers.assign(4, platform::MsgResult::Yes);
        linkLossClick(page->cmdSendToZR);
        boxes.answers.clear();
        QStringList said;
        for (const platform::MsgBoxRequest& m : boxes.messages)
            if (m.buttons == platform::MsgButtons::Ok) said << m.text;
        return said;
    }
    // The calibration window's Get Calibration Values and Save into `path`: what the Save said.
    QStringList calibrationSave(const QString& path) {
        frmTorqueCal* window = linkLossTorqueCal();
        linkLossClick(window->cmdGet);
        const QStringList said = save(window->cmdSave, path);
        window->close();
        return said;
    }
    // A new page with `path` loaded.
    frmConfigure* loaded(const QString& path) {
        auto* page = linkLossShown(new frmConfigure);
        boxes.fileAnswers.assign(1, path);
        linkLossClick(page->cmdLoad);
        return page;
    }
    QString saved() const { return file("saved.ucf"); }
};

struct SendHeldEdit {
    const char* name;
    std::function<void(frmConfigure&)> edit;
    std::function<void(Image&)> expect;  // the edit in A's EEPROM image
};

const SendHeldEdit kSendHeldEdits[] = {
    {"close torque 70 -> 75", [](frmConfigure& p) { p.hsbCloseTorque->setValue(75); },
     [](Image& i) { i[298] = 75; }},
    {"Conditional Control unticked", [](frmConfigure& p) { p.chkInterlockFeature->click(); },
     [](Image& i) { i[323] &= ~0x40; }},
};

// The page's Get, an edit, Send: the calibration window's Get Calibration Values and Save file
// A's configuration as A now holds it (the edit included) with A's calibration; memory's image
// holds the edit with its checksums, so the file loaded again shows what the page sent.
TEST_F(SendIsHeld, AfterASendTheCalibrationWindowFilesWhatTheActuatorHolds) {
    for (const SendHeldEdit& row : kSendHeldEdits) {
        SCOPED_TRACE(row.name);
        frmConfigure* page = getOnA(sendHeldFitA);
        Image expected = EEPromDatDefs::EEPROMImage;
        row.edit(*page);
        row.expect(expected);
        ASSERT_EQ(send(page), QStringList{});
        ASSERT_EQ(page->lblAlert->text(), QStringLiteral("ZR Settings Updated"));

        EXPECT_EQ(sendHeldDiffers(EEPromDatDefs::EEPROMImage, expected, 298, 339), "") << "memory's image took the Send";
        EXPECT_TRUE(sendHeldChecksummed(EEPromDatDefs::EEPROMImage));
        EXPECT_TRUE(LinkGate::ReadOverThisLink(LinkGate::Read::EepromImage)) << "as a read gives it";

        EXPECT_EQ(calibrationSave(saved()), QStringList{});
        const Image file = sendHeldImageOf(savedLines(saved()));
        EXPECT_EQ(sendHeldDiffers(file, expected, 298, 339), "") << "the file holds the Send";
        EXPECT_EQ(sendHeldDiffers(file, sim.model().eeprom, 262, 339), "") << "the file holds what A holds";
        EXPECT_EQ(sim::TorqueCalibrationOf(sim.model()), kSendHeldCalibration);
        EXPECT_TRUE(sendHeldChecksummed(file));

        // Loaded again on a new page, the file shows what was sent.
        closeWindows();
        frmConfigure* again = loaded(saved());
        EXPECT_EQ(again->hsbCloseTorque->value(), expected[298]);
        EXPECT_EQ(again->chkInterlockFeature->isChecked(), (expected[323] & 0x40) != 0);
        closeWindows();
    }
}

// After the page's Get over A, another window loads B's file into memory: a V103 configuration
// with bit 7 of Konfig2 set, which the page does not show. The page's Send writes the page's
// values with A's configuration: A's generation (the later fields too, and no question about
// the generation), A's bits the page does not show. Memory, holding B's file, stays as it is.
TEST_F(SendIsHeld, ASendCollectsWithinThePagesConfigurationNotWhatMemoryHoldsNow) {
    logInToA(sendHeldFitA, [](sim::ActuatorModel& m) {
        m.setVersion("V103");
        m.eeprom[318] |= 0x80;
        m.ram[62] |= 0x80;
    });
    switchTo(bLink);
    auto* pageOfB = linkLossShown(new frmConfigure);
    linkLossClick(pageOfB->cmdGetFromZR);
    const QString fileOfB = file("b.ucf");
    ASSERT_EQ(save(pageOfB->cmdSave, fileOfB), QStringList{});
    closeWindows();

    switchTo(link);
    auto* page = linkLossShown(new frmConfigure);
    linkLossClick(page->cmdGetFromZR);
    const Image imageOfA = EEPromDatDefs::EEPROMImage;
    sim.model().ram[2049] = std::uint8_t(imageOfA[369] + 1);  // its display language, until written
    page->hsbCloseTorque->setValue(75);
    frmTorqueCal* window = linkLossTorqueCal();
    boxes.fileAnswers.assign(1, fileOfB);
    linkLossClick(window->CmdLoad);
    ASSERT_EQ(ConfigControlSettings::SettingsVersion, 3) << "B's file in memory";
    ASSERT_EQ(ConfigControlSettings::Konfig2 & 0x80, 0x80);

    EXPECT_EQ(send(page), QStringList{});
    const auto questions = std::count_if(boxes.messages.begin(), boxes.messages.end(), [](const platform::MsgBoxRequest& m) {
        return m.buttons == platform::MsgButtons::YesNo;
    });
    EXPECT_EQ(questions, 1) << "no question about the generation: A's settings go to A";
    EXPECT_EQ(sim.model().ram[62], imageOfA[318]) << "A's Konfig2, not B's file's";
    EXPECT_EQ(sim.model().ram[42], 75);
    EXPECT_EQ(sim.model().ram[2049], imageOfA[369]) << "the later generation's fields were written";

    // Memory holds B's file, which the Send leaves as it is: nothing of A joins it.
    EXPECT_EQ(ConfigControlSettings::SettingsVersion, 3);
    EXPECT_EQ(ConfigControlSettings::Konfig2 & 0x80, 0x80);
    EXPECT_NE(ConfigControlSettings::CLTor, 75);
    EXPECT_FALSE(LinkGate::OriginOf(LinkGate::Read::Settings).SameSource(LinkGate::Origin::ThisLink()));
}

// The link dies part-way through the Send: in the settings' writes, or at the part-turn size after
// them. Neither memory nor the page's configuration take anything: the settings variables, the
// image and their stamps are as the Get left them, and the page's Save afterwards still counts
// the edit as never sent.
TEST_F(SendIsHeld, AFailedSendChangesNeitherThePagesConfigurationNorMemory) {
    const struct {
        const char* name;
        int requests;  // the request that goes unanswered: the version request, the unprotect, 22 writes, protect, ...
        bool settingsReachedA;
    } rows[] = {
        {"the link dies at the first setting's write", 3, false},
        {"the link dies at the part-turn size", 26, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        frmConfigure* page = getOnA(sendHeldFitPartTurnA);
        ASSERT_TRUE(OptionDefs::IsZRTActuator);
        page->hsbCloseTorque->setValue(75);
        page->hsbZRTSpeed->setValue(50);
        const ConfigureCollect::Values settings = ConfigureCollect::currentValues(0);
        const Image image = EEPromDatDefs::EEPROMImage;
        const OptionCardSettings cards = OptionDefs::Settings;
        const LinkGate::Origin settingsFrom = LinkGate::OriginOf(LinkGate::Read::Settings);
        const LinkGate::Origin imageFrom = LinkGate::OriginOf(LinkGate::Read::EepromImage);

        link.dieAfter = link.writes + row.requests;
        const QStringList said = send(page);
        EXPECT_EQ(said, QStringList{LinkState::NoticeText()});
        EXPECT_EQ(sim.model().ram[42] == 75, row.settingsReachedA);
        EXPECT_EQ(sim.model().channel5.registers[kSendHeldSpeedRegister], 60);

        EXPECT_TRUE(ConfigureCollect::currentValues(0) == settings) << "the settings variables as read";
        EXPECT_EQ(ConfigControlSettings::CLTor, 70);
        EXPECT_TRUE(EEPromDatDefs::EEPROMImage == image);
        EXPECT_EQ(OptionDefs::Settings.ZRTSpeed, cards.ZRTSpeed);
        EXPECT_EQ(LinkGate::OriginOf(LinkGate::Read::Settings), settingsFrom);
        EXPECT_EQ(LinkGate::OriginOf(LinkGate::Read::EepromImage), imageFrom);

        // The page files its values with the configuration its Get came with; the edit stays one.
        EXPECT_EQ(save(page->cmdSave, saved()), QStringList{});
        const QStringList lines = savedLines(saved());
        Image expected = image;
        expected[298] = 75;
        EXPECT_EQ(sendHeldDiffers(sendHeldImageOf(lines), expected, 262, 339), "");
        EXPECT_EQ(sendHeldPartTurnOf(lines), std::make_pair(1, 50));
        EXPECT_FALSE(LinkGate::ReadOverThisLink(LinkGate::Read::Settings)) << "the edit was never sent";
        closeWindows();
    }
}

// A part-turn actuator (DOV250 at 60 %): the speed moved to 50, and the size changed or not, sent
// or not. The page's Save files the speed and size it shows, the span counted with that size; a
// Send went into A's module, and memory's card settings took it. Loaded again, the file shows what
// the page showed.
TEST_F(SendIsHeld, ThePartTurnSpeedAndSizeTheSaveFilesAreThoseThePageShows) {
    for (const bool sent : {false, true}) {
        for (const int size : {1, 3}) {
            SCOPED_TRACE(std::string(sent ? "sent" : "not sent") + (size == 1 ? ", DOV250 kept" : ", VUV1000 chosen"));
            frmConfigure* page = getOnA(sendHeldFitPartTurnA);
            ASSERT_EQ(page->hsbZRTSpeed->value(), 60);
            ASSERT_EQ(page->cbType->currentIndex(), 1);
            const QString spanShown = page->txtZRTTurns->text();
            page->hsbZRTSpeed->setValue(50);
            page->cbType->setCurrentIndex(size);
            if (sent) {
                ASSERT_EQ(send(page), QStringList{});
                ASSERT_EQ(page->lblAlert->text(), QStringLiteral("ZR Settings Updated"));
                EXPECT_EQ(sim.model().channel5.registers[kSendHeldSpeedRegister], 50);
                EXPECT_EQ(sim.model().channel5.registers[kSendHeldTypeRegister], size);
                EXPECT_EQ(OptionDefs::Settings.ZRTSpeed, 50);
                EXPECT_EQ(OptionDefs::Settings.ZRTType, size);
                EXPECT_TRUE(LinkGate::OriginOfCard(OptionCards::Kind::PartTurn).IsThisLink());
            }
            EXPECT_EQ(save(page->cmdSave, saved()), QStringList{});
            const QStringList lines = savedLines(saved());
            EXPECT_EQ(sendHeldPartTurnOf(lines), std::make_pair(size, 50));
            // The span as read (1200 counts of the DOV250's 4228 a turn), counted with the size shown.
            const double turns = double(kSendHeldSpan) / 4228;
            const int counts = int(std::nearbyint(turns * (size == 1 ? 4228 : 3999)));
            EXPECT_EQ(sendHeldSpanOf(sendHeldImageOf(lines)), counts);
            if (!sent) {
                EXPECT_EQ(sim.model().channel5.registers[kSendHeldSpeedRegister], 60) << "nothing sent";
                EXPECT_FALSE(LinkGate::OriginOfCard(OptionCards::Kind::PartTurn).IsThisLink())
                    << "memory's card holds an edit never sent";
            }

            closeWindows();
            frmConfigure* again = loaded(saved());
            EXPECT_EQ(again->cbType->currentIndex(), size);
            EXPECT_EQ(again->hsbZRTSpeed->value(), 50);
            EXPECT_NEAR(again->txtZRTTurns->text().toDouble(), turns * 360, 0.05)
                << spanShown.toStdString() << " shown, " << again->txtZRTTurns->text().toStdString() << " loaded";
            closeWindows();
        }
    }
}

// A part-turn span of 1200 counts, shown as whole degrees ("102.000") by the span's read: left
// alone, in degrees or switched to turns ("0.284"), it goes back as read into the Save's file (and
// memory, which the Save fills), and the file loads back as the span read (102.176 degrees).
// A span the user typed goes as typed.
TEST_F(SendIsHeld, APartTurnSpanShownRoundedGoesBackAsRead) {
    const struct {
        const char* name;
        std::function<void(frmConfigure&)> change;
        const char* shown;
        int counts;
    } rows[] = {
        {"in degrees, as shown", [](frmConfigure&) {}, "102.000", kSendHeldSpan},
        {"switched to turns", [](frmConfigure& p) { p.OptTurns->click(); }, "0.283", kSendHeldSpan},
        {"90 degrees typed", [](frmConfigure& p) {
             p.txtZRTTurns->selectAll();
             QTest::keyClicks(p.txtZRTTurns, QStringLiteral("90"));
         },
         "90", 1057},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        frmConfigure* page = getOnA(sendHeldFitPartTurnA);
        ASSERT_EQ(page->txtZRTTurns->text(), QStringLiteral("102.000"));
        row.change(*page);
        EXPECT_EQ(page->txtZRTTurns->text(), QLatin1String(row.shown));

        EXPECT_EQ(save(page->cmdSave, saved()), QStringList{});
        const Image file = sendHeldImageOf(savedLines(saved()));
        EXPECT_EQ(sendHeldSpanOf(file), row.counts);
        EXPECT_TRUE(sendHeldChecksummed(file));
        // The Send does not write the span (its Set does): memory keeps the span the Save put
        // there, the user's, unsent; the actuator keeps its own, and the page still shows and
        // files its own.
        ASSERT_EQ(send(page), QStringList{});
        EXPECT_EQ(sendHeldSpanOf(EEPromDatDefs::EEPROMImage), row.counts) << "memory as the Save left it";
        EXPECT_EQ(sendHeldSpanOf(sim.model().ram, 68), kSendHeldSpan);
        EXPECT_EQ(save(page->cmdSave, saved()), QStringList{});
        EXPECT_EQ(sendHeldSpanOf(sendHeldImageOf(savedLines(saved()))), row.counts) << "the page files what it shows";
        if (row.counts == kSendHeldSpan) {
            closeWindows();
            EXPECT_EQ(loaded(saved())->txtZRTTurns->text(), QStringLiteral("102.176"));
        }
        closeWindows();
    }
}

struct SendHeldJoinRow {
    const char* name;
    // Leaves memory as the configuration page's command left it.
    std::function<void(SendIsHeld&, const QString& fileOfA)> fill;
    // Whether the calibration window's Save files its read (else it is refused).
    bool written;
};

// The configuration page's Save or Send, then the calibration window's Get Calibration Values and
// Save. After the page's Get and Saves of edits never sent (one, two, or one saved again from the
// page opened anew), everything was read over this link or chosen by the user: the window files
// A's calibration with A's configuration as A holds it (the page's edit was never sent, and the
// window does not show it). After a file of A loaded on the
// page, memory holds that file's configuration, whatever the page did with it: the window's read
// would join it and is refused with one message, no file.
TEST_F(SendIsHeld, TheCalibrationWindowJoinsItsReadOnlyWithAConfigurationReadOverThisLink) {
    const auto editAndSave = [](SendIsHeld& f, frmConfigure* page, int closeTorque) {
        page->hsbCloseTorque->setValue(closeTorque);
        EXPECT_EQ(f.save(page->cmdSave, f.file("edited.ucf")), QStringList{});
    };
    const SendHeldJoinRow rows[] = {
        {"the page's Get, close torque 75 saved, not sent",
         [=](SendIsHeld& f, const QString&) { editAndSave(f, f.getOnA(sendHeldFitA), 75); }, true},
        {"the page's Get, close torque 75 saved, then 76",
         [=](SendIsHeld& f, const QString&) {
             frmConfigure* page = f.getOnA(sendHeldFitA);
             editAndSave(f, page, 75);
             editAndSave(f, page, 76);
         },
         true},
        {"the page's Get, close torque 75 saved, the page opened anew and saved",
         [=](SendIsHeld& f, const QString&) {
             editAndSave(f, f.getOnA(sendHeldFitA), 75);
             f.closeWindows();
             auto* again = linkLossShown(new frmConfigure);
             EXPECT_EQ(f.save(again->cmdSave, f.file("again.ucf")), QStringList{});
         },
         true},
        {"A's file loaded on the page and saved again",
         [](SendIsHeld& f, const QString& fileOfA) {
             EXPECT_EQ(f.save(f.loaded(fileOfA)->cmdSave, f.file("again.ucf")), QStringList{});
         },
         false},
        {"A's file loaded on the page, close torque 75 saved",
         [](SendIsHeld& f, const QString& fileOfA) {
             frmConfigure* page = f.loaded(fileOfA);
             page->hsbCloseTorque->setValue(75);
             EXPECT_EQ(f.save(page->cmdSave, f.file("again.ucf")), QStringList{});
         },
         false},
        {"A's file loaded on the page and sent",
         [](SendIsHeld& f, const QString& fileOfA) { EXPECT_EQ(f.send(f.loaded(fileOfA)), QStringList{}); },
         false},
    };
    for (const SendHeldJoinRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A's file, with close torque 66 that A itself does not hold.
        frmConfigure* page = getOnA(sendHeldFitA);
        page->hsbCloseTorque->setValue(66);
        const QString fileOfA = file("a.ucf");
        ASSERT_EQ(save(page->cmdSave, fileOfA), QStringList{});
        closeWindows();
        logInToA(sendHeldFitA, {});

        row.fill(*this, fileOfA);
        const int closeTorque = EEPromDatDefs::EEPROMImage[298];
        const QStringList said = calibrationSave(saved());
        if (row.written) {
            EXPECT_EQ(said, QStringList{});
            const Image image = sendHeldImageOf(savedLines(saved()));
            EXPECT_EQ(image[298], sim.model().eeprom[298]) << "as A holds it: the page's edit was not sent";
            EXPECT_EQ(sendHeldDiffers(image, sim.model().eeprom, 262, 296), "") << "A's calibration as read";
        } else {
            EXPECT_EQ(said, QStringList{LinkGate::AnotherConfigurationText(kSendHeldCalibrationReads)});
            EXPECT_TRUE(boxes.fileDialogs.empty());
            EXPECT_FALSE(QFile::exists(saved())) << "memory holds the file's close torque " << closeTorque;
        }
        closeWindows();
    }
}

}  // namespace
