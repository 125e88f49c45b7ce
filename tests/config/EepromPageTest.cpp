// The EEPROM page against a simulated actuator in memory: what each user type sees, Get data,
// the exact bytes "Send data" reaches, the file buttons' bookkeeping, and the engineering tools
// that talk to the actuator or the settings store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>

#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/common/EEPromDatDefs.h"
#include "app/config/ConfigFetch.h"
#include "app/config/ConfigFile.h"
#include "app/config/ConfigFileText.h"
#include "app/config/EepromPageFile.h"
#include "app/config/OptionCardLines.h"
#include "app/common/OptionDefs.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/session/Pages.h"
#include "app/common/SessionState.h"
#include "app/common/UserDefs.h"
#include "app/session/ViewerReport.h"
#include "app/session/dlgFileViewer.h"
#include "platform/Printing.h"
#include "platform/SettingsStore.h"
#include "sim/ActuatorSim.h"
#include "tests/config/OptionCardSamples.h"
#include "tests/support/CommsState.h"
#include "tests/support/LosingLink.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/PdfPages.h"
#include "tests/support/TempEnvironment.h"

namespace {

using EEPromDatDefs::EEPROMImage;
using platform::MsgResult;

std::uint8_t at(const QByteArray& frame, int i) { return std::uint8_t(frame[i]); }

// The actuator addresses that the write requests of a log reach, RAM and EEPROM apart.
struct Reached {
    std::set<int> ram;
    std::set<int> eeprom;
};
Reached reachedBy(const QList<QByteArray>& log) {
    Reached r;
    for (const QByteArray& request : log) {
        const int function = at(request, 5);
        const int address = ((function & 0x0F) << 8) | at(request, 6);
        const auto add = [](std::set<int>& to, int first, int count) {
            for (int a = first; a < first + count; ++a) to.insert(a);
        };
        if ((function & 0xF0) == 0xB0) add(r.ram, address, 3);
        if ((function & 0xF0) == 0xC0) add(r.ram, at(request, 6), 1);
        if (function == 0x80 || function == 0x81) add(r.eeprom, ((function & 1) << 8) | at(request, 6), 2);
    }
    return r;
}

std::set<int> ranges(std::initializer_list<std::pair<int, int>> list) {
    std::set<int> out;
    for (auto [first, last] : list)
        for (int a = first; a <= last; ++a) out.insert(a);
    return out;
}

// What the actuator's EEPROM holds before the test: a pattern with no two neighbours alike.
std::uint8_t pattern(int i) { return std::uint8_t((i * 7 + 1) & 0xFF); }

class EepromPage : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        OptionDefs::reset();
        SessionState::reset();
        ViewerReport::reset();
        Pages::reset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        CommDef::LinkMode = 2;
        CommDef::ConnectMode = 2;
        settingsReadOverThisLink();
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
        CommsLinks::setSerialLinkFactory([this] { return &link; });
        for (int i = 0; i < sim::ActuatorModel::kEepromSize; ++i) sim.model().eeprom[std::size_t(i)] = pattern(i);
    }
    void TearDown() override {
        CommsLinks::reset();
        platform::setPrintHook({});
    }

    std::unique_ptr<frmSoftware> openPage(const char* userType) {
        UserDefs::CurrentUserType = QString::fromLatin1(userType);
        UserDefs::LoggedInUser = QStringLiteral("Tester");
        auto page = std::make_unique<frmSoftware>();
        page->show();
        return page;
    }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    TempEnvironment env;
    sim::ActuatorSim sim;
    LosingLink link{sim};
    MsgBoxRecorder boxes;
};

// --- Access by user type ---

TEST_F(EepromPage, UserTypeDecidesWhatIsShownAndEnabled) {
    const struct {
        const char* type;
        bool sendOptions, idEnabled, idChecked, calibrationEnabled, calibrationChecked;
        bool service, calibrationFrame, toolbox;
    } cases[] = {
        {"Wizard", true, true, true, true, true, true, true, true},
        {"End User", false, false, false, false, false, false, false, false},
        {"Tazmek Service", true, true, false, true, false, true, true, false},
        {"Commissioning", true, true, false, true, false, true, true, false},
        {"Tazmek", true, true, false, true, false, true, true, false},
        // A type no page knows sees what an end user sees.
        {"", false, false, false, false, false, false, false, false},
        {"End Uses", false, false, false, false, false, false, false, false},
        {"end user", false, false, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        PageOpenFlags::reset();
        const auto page = openPage(c.type);
        EXPECT_EQ(!page->Frame1->isHidden(), c.sendOptions);
        EXPECT_EQ(page->chkID->isEnabled(), c.idEnabled);
        EXPECT_EQ(page->chkID->isChecked(), c.idChecked);
        EXPECT_EQ(page->chkCalibration->isEnabled(), c.calibrationEnabled);
        EXPECT_EQ(page->chkCalibration->isChecked(), c.calibrationChecked);
        EXPECT_FALSE(page->chkPosn->isChecked());
        EXPECT_EQ(!page->FrmComp->isHidden(), c.service);
        EXPECT_EQ(!page->FrmCal->isHidden(), c.calibrationFrame);
        EXPECT_EQ(!page->fraWizard->isHidden(), c.toolbox);
        EXPECT_EQ(page->fraWizard->isEnabled(), c.toolbox);
        // The same for everybody.
        EXPECT_FALSE(page->FrmAct->isHidden());
        EXPECT_FALSE(page->FrmFiles->isHidden());
        EXPECT_FALSE(page->fraSoftwareVer->isHidden());
        EXPECT_FALSE(page->cmdSend->isEnabled()) << "nothing to send before Get or Load";
        EXPECT_EQ(page->txtFileName->toPlainText(), QStringLiteral("No File Selected"));
        EXPECT_TRUE(PageOpenFlags::SoftwarePageOpen);
    }
}

// --- Get data ---

TEST_F(EepromPage, GetDataCopiesAllFourBlocksAndEnablesSend) {
    const auto page = openPage("End User");
    click(page->CmdGet);
    EXPECT_TRUE(std::equal(EEPROMImage.begin(), EEPROMImage.end(), sim.model().eeprom.begin()));
    EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("All Blocks Fetched - No Errors"));
    EXPECT_TRUE(page->cmdSend->isEnabled());
}

// The image is taken whole or not at all: block 0 came in, yet memory's image and versions stay as
// they were, and the page has no image to send.
TEST_F(EepromPage, GetDataStopsAtTheFirstBadBlockLeavingMemoryAsItWas) {
    const auto page = openPage("End User");
    EEPROMImage.fill(0xAA);
    GlobalsAndDefs::MainSoftwareType = 2;
    sim.faults().badCrcBlock = 1;
    click(page->CmdGet);
    EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("Error getting EEPROM block: 1"));
    EXPECT_TRUE(std::all_of(EEPROMImage.begin(), EEPROMImage.end(), [](std::uint8_t b) { return b == 0xAA; }));
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 2);
    EXPECT_FALSE(page->cmdSend->isEnabled());
}

// --- Send data ---

// Get data, then every byte of the actuator's EEPROM changed, then Send: exactly the chosen
// regions of the image the page read reach the actuator, between the unprotect and the protect
// command, and nothing else of its RAM or EEPROM changes: no checksum byte (5, 297, 340, 367) and
// none of 11, 255, 256-261, 506-511.
TEST_F(EepromPage, SendWritesExactlyTheChosenRegionsAndNoChecksum) {
    const struct {
        const char* type;
        std::function<void(frmSoftware&)> choose;
        std::set<int> ram;
        std::set<int> eeprom;
    } cases[] = {
        // An end user's fixed choice: no calibration, ID codes or position bytes.
        {"End User", [](frmSoftware&) {}, ranges({{6, 14}, {20, 25}, {27, 30}, {33, 35}, {37, 40}, {42, 83}}),
         ranges({{6, 10}, {341, 366}, {368, 505}})},
        // Boxes left as an earlier session ticked them (hidden from the end user) change nothing.
        {"End User",
         [](frmSoftware& p) {
             p.chkID->setChecked(true);
             p.chkCalibration->setChecked(true);
             p.chkPosn->setChecked(true);
             p.chkCust->setChecked(false);
         },
         ranges({{6, 14}, {20, 25}, {27, 30}, {33, 35}, {37, 40}, {42, 83}}), ranges({{6, 10}, {341, 366}, {368, 505}})},
        {"Wizard", [](frmSoftware&) {}, ranges({{6, 40}, {42, 83}}),
         ranges({{6, 10}, {12, 254}, {341, 366}, {368, 505}})},
        {"Tazmek Service",
         [](frmSoftware& p) {
             p.chkPosn->setChecked(true);
             p.chkCust->setChecked(false);
             p.chkDef->setChecked(false);
             p.chkBattPosn->setChecked(false);
         },
         // The position record, then the configuration without calibration.
         ranges({{0, 4}, {6, 14}, {20, 25}, {27, 30}, {33, 35}, {37, 40}}),
         ranges({{368, 505}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        PageOpenFlags::reset();
        sim.model().ram.fill(0);
        for (int i = 0; i < sim::ActuatorModel::kEepromSize; ++i) sim.model().eeprom[std::size_t(i)] = pattern(i);
        const auto page = openPage(c.type);
        click(page->CmdGet);
        const EEPromDatDefs::Image got = EEPROMImage;
        for (auto& b : sim.model().eeprom) b = std::uint8_t(~b);
        c.choose(*page);
        sim.clearRequestLog();

        click(page->cmdSend);

        EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("ZR EEPROM updated"));
        const QList<QByteArray>& log = sim.requestLog();
        ASSERT_GE(log.size(), 2);
        EXPECT_EQ(RequestBody(log.front()), QStringLiteral("10 00 00 00 00"));
        EXPECT_EQ(RequestBody(log.back()), QStringLiteral("11 00 00 00 00"));
        const Reached reached = reachedBy(log);
        EXPECT_EQ(reached.ram, c.ram);
        EXPECT_EQ(reached.eeprom, c.eeprom);
        // A RAM write reaches the EEPROM copy of its byte as well, the EEPROM being unprotected.
        std::set<int> eepromWritten = c.eeprom;
        for (int r : c.ram)
            if (const auto index = sim::ActuatorModel::eepromIndexOfRam(r)) eepromWritten.insert(*index);
        for (int a = 0; a < sim::ActuatorModel::kEepromSize; ++a) {
            const int image = a < 6 ? a : a + 256;  // RAM 0-5 is the position record, 6-84 image 262-340
            const std::uint8_t inRam = sim.model().ram[std::size_t(a)];
            if (c.ram.count(a))
                EXPECT_EQ(inRam, got[std::size_t(image)]) << "RAM " << a;
            else
                EXPECT_EQ(inRam, 0) << "RAM " << a;
            const std::uint8_t inEeprom = sim.model().eeprom[std::size_t(a)];
            EXPECT_EQ(inEeprom, eepromWritten.count(a) ? got[std::size_t(a)] : std::uint8_t(~pattern(a))) << "EEPROM " << a;
        }
        EXPECT_TRUE(sim.model().eepromProtected);
    }
}

TEST_F(EepromPage, IdCodesGoBeforeThePositionRecord) {
    const auto page = openPage("Wizard");
    click(page->CmdGet);
    page->chkPosn->setChecked(true);
    link.written.clear();
    click(page->cmdSend);
    const QStringList sent = link.takeRequests();
    ASSERT_GE(sent.size(), 3);
    EXPECT_TRUE(sent[1].startsWith(QStringLiteral("80 0C"))) << "ID codes first, from byte 12";
    const auto firstStarting = [&sent](const char* start) {
        for (qsizetype i = 0; i < sent.size(); ++i)
            if (sent[i].startsWith(QLatin1String(start))) return i;
        return qsizetype(-1);
    };
    const qsizetype position = firstStarting("B0 00");
    const qsizetype lastId = firstStarting("80 FD");
    ASSERT_GT(position, 0);
    EXPECT_GT(position, lastId);
}

TEST_F(EepromPage, SendStopsAtTheFirstFailedWriteAndStillProtects) {
    const auto page = openPage("End User");
    click(page->CmdGet);
    for (auto& b : sim.model().eeprom) b = std::uint8_t(~b);
    link.written.clear();
    // The first write of the customer region (RAM 42) is lost.
    link.lose = [](const QByteArray& f) { return at(f, 5) == 0xB0 && at(f, 6) == 42; };

    click(page->cmdSend);

    EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("EEPROM update failed!"));
    const QStringList sent = link.takeRequests();
    ASSERT_GE(sent.size(), 2);
    EXPECT_TRUE(sent[sent.size() - 2].startsWith(QStringLiteral("B0 2A"))) << "nothing after the failed write";
    EXPECT_EQ(sent.back(), QStringLiteral("11 00 00 00 00"));
    for (int a = 341; a < 512; ++a) EXPECT_EQ(sim.model().eeprom[std::size_t(a)], std::uint8_t(~pattern(a))) << "not sent: " << a;
    EXPECT_TRUE(page->cmdSend->isEnabled()) << "usable again";
}

// --- File buttons ---

// A cancelled dialog changes nothing the page shows or allows, and every file loaded enables
// Send data. Each cancel used to count against the next Load (two cancels left Send data greyed
// after a Load that said "Loaded") and to empty the file box.
TEST_F(EepromPage, CancelledDialogsChangeNothingAndEveryLoadEnablesSend) {
    const auto page = openPage("Tazmek Service");
    EepromPageImage held;
    for (int i = 0; i < 512; ++i) held.image[std::size_t(i)] = pattern(i);
    const QString good = env.filePath(QStringLiteral("image.ucf"));
    ASSERT_TRUE(EepromPageFile::SaveUcfImage(good, held));
    EEPROMImage.fill(0x33);

    click(page->cmdSave);  // refused before any dialog: the page has got nothing to save
    ASSERT_EQ(boxes.messages.size(), 1u);
    boxes.messages.clear();
    click(page->cmdLoad);  // cancelled: the image stays
    EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("Error attempting to load EEPROM data from file!"));
    EXPECT_EQ(EEPROMImage[0], 0x33);
    EXPECT_EQ(page->txtFileName->toPlainText(), QStringLiteral("No File Selected"));
    EXPECT_FALSE(page->cmdSend->isEnabled()) << "nothing to send yet";

    boxes.fileAnswers.push_back(good);
    click(page->cmdLoad);
    EXPECT_TRUE(page->cmdSend->isEnabled());
    EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("File ") + good + QStringLiteral(" Loaded"));
    EXPECT_EQ(page->txtFileName->toPlainText(), good);
    for (int i = 0; i < 512; ++i) EXPECT_EQ(EEPROMImage[std::size_t(i)], pattern(i)) << i;

    for (QPushButton* cancelled : {page->cmdSave, page->cmdLoad, page->cmdSelectFile}) {
        SCOPED_TRACE(cancelled->objectName().toStdString());
        click(cancelled);
        EXPECT_EQ(page->txtFileName->toPlainText(), good);
        EXPECT_TRUE(page->cmdSend->isEnabled());
    }
    EXPECT_TRUE(boxes.messages.empty());
}

// A file that holds no whole image (here a date and the notes only) is refused by Load and by
// Compare with one message naming it. Neither image changes, nothing is said to be loaded, and
// neither the file box nor Send data changes: a refused Compare used to enable Send data on a
// page with nothing to send, a refused Load after Get data greyed it, and the file box kept the
// refused file's name for Save to propose.
TEST_F(EepromPage, RefusedFilesChangeNothingThePageShowsOrAllows) {
    const auto page = openPage("Tazmek Service");
    const QString notes = env.writeFile(QStringLiteral("notes.ucf"), "DATIM\t1/1/2026\r\nNOTES\t0102\r\n");
    EEPROMImage.fill(0x33);
    EEPromDatDefs::EEPROMCompareImage.fill(0x44);

    boxes.fileAnswers.push_back(notes);
    click(page->cmdSelectFile);
    click(page->cmdComp);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.contains(notes));
    EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("Error comparing file with buffer!"));
    EXPECT_FALSE(page->cmdSend->isEnabled()) << "nothing has been read or loaded";
    const auto& compare = EEPromDatDefs::EEPROMCompareImage;
    EXPECT_TRUE(std::all_of(compare.begin(), compare.end(), [](std::uint8_t b) { return b == 0x44; }));

    click(page->CmdGet);
    const QString good = env.filePath(QStringLiteral("good.ucf"));
    boxes.fileAnswers.push_back(good);
    click(page->cmdSave);
    ASSERT_EQ(page->txtFileName->toPlainText(), good);
    boxes.messages.clear();
    boxes.fileAnswers.push_back(notes);
    click(page->cmdLoad);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.contains(notes));
    EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("Error attempting to load EEPROM data from file!"));
    EXPECT_TRUE(std::equal(EEPROMImage.begin(), EEPROMImage.end(), sim.model().eeprom.begin())) << "as Get data left it";
    EXPECT_TRUE(page->cmdSend->isEnabled()) << "the image Get data read can still be sent";
    EXPECT_EQ(page->txtFileName->toPlainText(), good);

    click(page->cmdSave);  // cancelled
    EXPECT_EQ(boxes.fileDialogs.back().initialPath, good) << "Save proposes the file the page last used";
}

// The viewer is modal: close it as soon as it shows.
void closeViewerWhenShown() {
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
}

TEST_F(EepromPage, SavedFileComparesIdenticalAndThenShowsChangedBytes) {
    const auto page = openPage("Tazmek Service");
    click(page->CmdGet);
    const QString path = env.filePath(QStringLiteral("image.ucf"));
    boxes.fileAnswers.push_back(path);
    click(page->cmdSave);
    EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("File ") + path + QStringLiteral(" Saved"));
    ASSERT_EQ(boxes.fileDialogs.size(), 1u);
    EXPECT_EQ(boxes.fileDialogs[0].title, QStringLiteral("Specify/select EEPROM File"));
    EXPECT_EQ(boxes.fileDialogs[0].filter, QStringLiteral("EEPROM Data Files (*.ucf)|*.ucf"));

    closeViewerWhenShown();
    click(page->cmdComp);
    EXPECT_TRUE(GlobalsAndDefs::ViewerText.endsWith(QStringLiteral("Data is Identical\r\n\r\n\r\n<REPORT END>")));

    sim.model().eeprom[0x1A5] = 0x00;
    click(page->CmdGet);
    closeViewerWhenShown();
    click(page->cmdComp);
    EXPECT_TRUE(GlobalsAndDefs::ViewerText.contains(
        QStringLiteral("  Non-Match at Byte:01A5    File:") + QString::number(pattern(0x1A5), 16).toUpper() +
        QStringLiteral("    ZO2:00\r\n")));
    EXPECT_TRUE(GlobalsAndDefs::ViewerText.contains(QStringLiteral("  (1 bytes did not match)")));
    EXPECT_EQ(GlobalsAndDefs::ViewerMode, 0);
}

// A file loaded on the page and saved again holds what it held: its option card lines (a Modbus
// card on channel 3, a DeviceNet card on channel 5), the option software line and its "MAIN_SW"
// V103, though a V205 actuator is connected and the page's Get data or another window's read has
// named that version since; its image is the file's, or what the user made of it on the page.
TEST_F(EepromPage, ALoadedFileSavesAgainWithItsCardsAndVersion) {
    sim.model().setVersion("V205");
    const QStringList eepBeside = {
        OptionCardLines::OptionLineForChannel(3, OptionTypeBits::ModbusType, OptionCardSamples::modbusSecond()),
        OptionCardLines::OptionLineForChannel(5, OptionTypeBits::DeviceNet, OptionCardSamples::deviceNet()),
        QStringLiteral("OPT_SW_3\tM2.1"),
        QStringLiteral("MAIN_SW\tV103"),
    };
    EEPromDatDefs::Image ofFile{};
    for (int i = 0; i < 512; ++i) ofFile[std::size_t(i)] = std::uint8_t(i * 11 + 3);
    QByteArray contents = "DATIM\t01/02/2026 10:00:00\r\n";
    for (const EEPromDatDefs::ImageRegion& region : EEPromDatDefs::EEPROMRegions) {
        QByteArray hex;
        for (int i = region.start; i < region.start + region.length; ++i)
            hex += QByteArray::number(ofFile[std::size_t(i)] + 0x100, 16).mid(1).toUpper();
        contents += QByteArray(region.name) + '\t' + hex + "\r\n";
    }
    for (const QString& line : eepBeside) contents += line.toLatin1() + "\r\n";
    const QString loaded = env.writeFile(QStringLiteral("v103.ucf"), contents);

    EEPromDatDefs::Image zeros{};
    const struct {
        const char* name;
        std::function<void(frmSoftware&)> before;  // before the Load
        std::function<void(frmSoftware&)> after;   // between the Load and the Save
        const EEPromDatDefs::Image& saved;
    } cases[] = {
        {"Load, Save", [](frmSoftware&) {}, [](frmSoftware&) {}, ofFile},
        {"Get data, Load, Save", [this](frmSoftware& p) { click(p.CmdGet); }, [](frmSoftware&) {}, ofFile},
        {"Load, a Get Settings elsewhere, Save", [](frmSoftware&) {},
         [](frmSoftware&) { ASSERT_EQ(FetchActuatorConfig(), ConfigFetchResult::Success); }, ofFile},
        {"Load, '00' EE image, Save", [](frmSoftware&) {}, [this](frmSoftware& p) { click(p.cmdPurge); }, zeros},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageOpenFlags::reset();
        const auto page = openPage("Wizard");
        c.before(*page);
        boxes.fileAnswers.push_back(loaded);
        click(page->cmdLoad);
        c.after(*page);
        const QString again = env.filePath(QStringLiteral("again.ucf"));
        QFile::remove(again);
        boxes.fileAnswers.push_back(again);
        click(page->cmdSave);

        QFile f(again);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 1 + 22);
        EXPECT_EQ(lines.mid(1 + 22), eepBeside);
        EEPromDatDefs::Image read{};
        for (const QString& line : lines.mid(1, 22))
            ConfigFile::ParseImageHexLine(line, ConfigFileText::RegionOfLine(line)->start, read);
        EXPECT_EQ(read, c.saved);
        EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    }
}

// --- Engineering tools ---

TEST_F(EepromPage, ProtectionButtonsWriteTheEepromTypeByteBetweenUnprotectAndProtect) {
    const struct {
        const char* name;
        const char* write;
        std::uint8_t value;
    } cases[] = {{"cmdFullProt", "C0 24 FF 00 00", 0xFF}, {"cmdHalfProt", "C0 24 00 00 00", 0x00}};
    const auto page = openPage("Wizard");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.model().ram[36] = 0x5A;
        click(page->findChild<QPushButton*>(QString::fromLatin1(c.name)));
        EXPECT_EQ(link.takeRequests(),
                  (QStringList{QStringLiteral("10 00 00 00 00"), QString::fromLatin1(c.write), QStringLiteral("11 00 00 00 00")}));
        EXPECT_EQ(sim.model().ram[36], c.value);
        EXPECT_TRUE(boxes.messages.empty()) << "no confirmation";
        EXPECT_TRUE(page->txtResult->toPlainText().isEmpty());
    }

    link.lose = [](const QByteArray& f) { return at(f, 5) == 0xC0; };
    click(page->cmdFullProt);
    EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("Failed to change EEPROM type!"));
    EXPECT_EQ(link.takeRequests().back(), QStringLiteral("11 00 00 00 00"));
}

TEST_F(EepromPage, FactoryDefaultsAskFirstAndReportAnUnansweredRequest) {
    const struct {
        const char* name;
        MsgResult answer;
        bool lost;
        QStringList requests;
        QString result;
    } cases[] = {
        {"yes", MsgResult::Yes, false, {QStringLiteral("0D FD 00 00 00")}, QString()},
        {"no", MsgResult::No, false, {}, QString()},
        {"yes, not answered", MsgResult::Yes, true, {QStringLiteral("0D FD 00 00 00")}, QStringLiteral("Factory defaults FAILED")},
    };
    const auto page = openPage("Wizard");
    EEPROMImage.fill(0x42);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim.model().eeprom[298] = 77;
        boxes.messages.clear();
        page->txtResult->clear();
        boxes.answers.push_back(c.answer);
        link.lose = [lost = c.lost](const QByteArray&) { return lost; };
        link.written.clear();
        click(page->cmdFD);
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Do you really want to restore Factory Defaults? (FD)"));
        EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Warning - About to destroy Actuator EEPROM data"));
        EXPECT_EQ(boxes.messages[0].buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(boxes.messages[0].icon, platform::MsgIcon::Critical);
        EXPECT_EQ(boxes.messages[0].defaultButton, 1) << "No is the default";
        EXPECT_EQ(link.takeRequests(), c.requests);
        EXPECT_EQ(page->txtResult->toPlainText(), c.result);
        EXPECT_EQ(EEPROMImage[300], 0x42) << "the page's image is not touched";
        EXPECT_EQ(sim.model().eeprom[298], c.requests.isEmpty() || c.lost ? 77 : 40) << "factory close torque";
        EXPECT_TRUE(page->CmdGet->isEnabled());
    }
}

TEST_F(EepromPage, ClearRegistryDeletesItsFiveSectionsOnlyOnYes) {
    const QStringList present = {QStringLiteral("Comms"), QStringLiteral("Config"), QStringLiteral("User Information"),
                                 QStringLiteral("Spool Settings")};
    const auto page = openPage("Wizard");
    for (MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "yes" : "no");
        for (const QString& section : present) platform::SaveSetting(section, QStringLiteral("Key"), QStringLiteral("1"));
        boxes.messages.clear();
        boxes.answers.push_back(answer);
        click(page->cmdClearReg);
        ASSERT_EQ(boxes.messages.size(), 1u) << "the question only: no message follows";
        EXPECT_EQ(boxes.messages[0].text,
                  QStringLiteral("Do you really want to clear all ZR-Kestrix windows registry settings?"));
        EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Warning - About to Initialise ZR-Kestrix Registry settings!"));
        EXPECT_EQ(boxes.messages[0].defaultButton, 1);
        const bool cleared = answer == MsgResult::Yes;
        for (const QString& section : present.mid(0, 3))
            EXPECT_EQ(platform::HasSetting(section, QStringLiteral("Key")), !cleared) << section.toStdString();
        EXPECT_TRUE(platform::HasSetting(QStringLiteral("Spool Settings"), QStringLiteral("Key")));
    }
}

// A fill is the page's own edit: it sends nothing, leaves memory's image as the Get read it (no
// other window files or sends the fill as the actuator's), and the page's Send data writes it:
// every byte it writes (the wizard's choice) is the fill's, and memory then holds what the
// actuator took, every other byte as read (the checksums made again).
TEST_F(EepromPage, ImageFillsAreThePagesOwnAndSendNothingUntilSendData) {
    const struct {
        QPushButton* frmSoftware::*fill;
        std::uint8_t value;
        const char* result;
    } cases[] = {
        {&frmSoftware::cmdOnes, 0xFF, "EEPROM image data set to FF."},
        {&frmSoftware::cmdPurge, 0x00, "EEPROM image data set to 00."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const auto page = openPage("Wizard");
        click(page->CmdGet);
        const EEPromDatDefs::Image read = EEPROMImage;
        link.written.clear();
        click(page.get()->*c.fill);
        EXPECT_EQ(page->txtResult->toPlainText(), QLatin1String(c.result));
        EXPECT_TRUE(link.takeRequests().isEmpty()) << "a fill sends nothing";
        EXPECT_EQ(EEPROMImage, read) << "memory keeps the image read";

        sim.clearRequestLog();
        click(page->cmdSend);
        EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("ZR EEPROM updated"));
        const Reached reached = reachedBy(sim.requestLog());
        EXPECT_EQ(reached.ram, ranges({{6, 40}, {42, 83}}));
        EXPECT_EQ(reached.eeprom, ranges({{6, 10}, {12, 254}, {341, 366}, {368, 505}}));
        // RAM 6-83 is image 262-339.
        EEPromDatDefs::Image took = read;
        for (const int r : reached.ram) {
            EXPECT_EQ(sim.model().ram[std::size_t(r)], c.value) << "RAM " << r;
            took[std::size_t(r + 256)] = c.value;
        }
        for (const int e : reached.eeprom) {
            EXPECT_EQ(sim.model().eeprom[std::size_t(e)], c.value) << "EEPROM " << e;
            took[std::size_t(e)] = c.value;
        }
        EEPromDatDefs::UpdateImageChecksums(took);
        for (std::size_t i = 0; i < took.size(); ++i)
            EXPECT_EQ(EEPROMImage[i], took[i]) << "image " << i << ": memory takes what the actuator took, no more";
    }
}

// The datalogger dump stays open while the user goes on; a RAM dump shown and closed meanwhile
// replaces the shared report, yet the dump's Print prints the dump.
TEST_F(EepromPage, TheDataloggerDumpLeftOpenPrintsItselfAfterARamDump) {
    const auto page = openPage("Wizard");
    boxes.answers.push_back(MsgResult::Yes);  // "Remember: This takes six minutes! Proceed?"
    click(page->cmdViewDataloggerBottom);
    auto* dump = page->findChild<dlgFileViewer*>();
    ASSERT_NE(dump, nullptr);
    EXPECT_TRUE(dump->isVisible());
    EXPECT_TRUE(dump->txtReport->toPlainText().startsWith(QStringLiteral("ZR Datalogger image hex dump. Time = ")));

    boxes.answers.push_back(MsgResult::Yes);  // "This could take some time: Proceed?"
    QString ramShown;
    ASSERT_TRUE(InModalWindowOpenedBy(page->cmdRAMview, [&](QWidget* viewer) {
        ramShown = viewer->findChild<QPlainTextEdit*>(QStringLiteral("txtReport"))->toPlainText();
    }));
    EXPECT_TRUE(ramShown.startsWith(QStringLiteral("ZR RAM image hex dump. Time = ")));
    ASSERT_EQ(page->findChildren<dlgFileViewer*>().size(), 1);

    const QString path = env.filePath(QStringLiteral("dump.pdf"));
    platform::setPrintHook([&path](const platform::PrintRequest&) { return path; });
    boxes.answers.push_back(MsgResult::Yes);  // "Print report to default windows printer?"
    click(dump->cmdPrint);
    const std::optional<QString> printed = PdfText(path);
    ASSERT_TRUE(printed.has_value()) << "pdftotext reads the printout (scripts/install-deps.sh installs it)";
    EXPECT_TRUE(printed->startsWith(QStringLiteral("ZR Datalogger image hex dump. Time = "))) << printed->left(200).toStdString();
    EXPECT_FALSE(printed->contains(QStringLiteral("ZR RAM image hex dump")));
    dump->close();
}

TEST_F(EepromPage, VersionButtonShowsTheReplyWithoutChangingTheGeneration) {
    const auto page = openPage("End User");
    sim.model().setVersion("VM12");
    GlobalsAndDefs::MainSoftwareType = 2;
    click(page->cmdCheckSoftwareVersion);
    EXPECT_EQ(page->lblSoftwareVer->text(), QStringLiteral("VM12"));
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 2);

    sim.faults().silentAlways = true;
    click(page->cmdCheckSoftwareVersion);
    EXPECT_EQ(page->lblSoftwareVer->text(), QStringLiteral("FAILED"));
}

}  // namespace
