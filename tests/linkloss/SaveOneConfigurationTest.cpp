// A Save files one configuration: a window's values with the image, option cards and version that
// came with its fill, never with what another window's read or Load, Control Options or a log-in
// has put in memory since; and a log-in that reads nothing strands no file and no edit. Two
// actuators: A (V205, a Modbus card on channel 3, DeviceNet on 5) and B (V103, a two-wire network
// card on 3, Profibus on 5, close torque 55).
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include "app/common/CommDef.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/comms/LinkGate.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/config/ConfigFile.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/session/frmMenuPage.h"
#include "sim/ActuatorTorqueCal.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

constexpr int kOneCfgCloseTorqueRam = 42;
const sim::TorqueCalibrationValues kOneCfgCalibrationOfA{200, 80, 81, 8, 2, 210};
const sim::TorqueCalibrationValues kOneCfgCalibrationOfB{123, 114, 114, 9, 1, 123};

void oneCfgFitA(sim::ActuatorModel& m) {
    sim::FitModbusCard(m.channel3);
    sim::FitDeviceNetCard(m.channel5);
    sim::SetTorqueCalibration(m, kOneCfgCalibrationOfA);
}
void oneCfgFitB(sim::ActuatorModel& m) {
    sim::FitCorvascCard(m, 3);
    sim::FitProfibusCard(m, 5);
    m.setVersion("V103");
    m.ram[kOneCfgCloseTorqueRam] = 55;
    m.eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(kOneCfgCloseTorqueRam))] = 55;
    sim::SetTorqueCalibration(m, kOneCfgCalibrationOfB);
}

QStringList oneCfgLines(const QString& path) { return TwoActuators::savedLines(path); }
// The lines as one text, for comparing and telling.
std::string oneCfgText(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }
// The lines without those of the regions named.
QStringList oneCfgLinesBut(const QStringList& lines, const QStringList& regions) {
    QStringList kept = lines;
    kept.removeIf([&](const QString& l) { return regions.contains(l.section(QLatin1Char('\t'), 0, 0)); });
    return kept;
}
// Image byte `index` of the file's region `region` starting at `start`.
int oneCfgByte(const QStringList& lines, const char* region, int start, int index) {
    const QStringList found = lines.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(region) + QStringLiteral("\t")));
    if (found.size() != 1) return -1;
    return found[0].mid(int(qstrlen(region)) + 1 + 2 * (index - start), 2).toInt(nullptr, 16);
}

class OneConfig : public TwoActuators {
public:
    // A's configuration file, as the configuration page's Get over A and Save wrote it; the test
    // goes on over the link to A, nothing read.
    QString saveFileOfA() {
        logInToA(oneCfgFitA, oneCfgFitB);
        auto* page = linkLossShown(new frmConfigure);
        linkLossClick(page->cmdGetFromZR);
        const QString path = file("a.ucf");
        EXPECT_EQ(saveWith(page->cmdSave, {path}), QStringList{});
        EXPECT_TRUE(QFile::exists(path));
        closeWindows();
        switchTo(link);
        return path;
    }
    // Runs a command that saves, answering its file dialogs with `paths` (none: cancelled): what it
    // said.
    QStringList saveWith(QAbstractButton* command, const QStringList& paths) {
        for (const QString& p : paths) QFile::remove(p);
        boxes.fileDialogs.clear();
        boxes.fileAnswers.assign(paths.begin(), paths.end());
        boxes.messages.clear();
        linkLossClick(command);
        boxes.fileAnswers.clear();
        return boxes.texts();
    }
    void controlOptions() {
        auto* menu = linkLossShown(new frmMenuPage);
        linkLossClick(menu->cmdOptions);
        menu->mnOptions->hide();
    }
    // A log-in that reads nothing: off line, as a user who is not connected logs in.
    static void logInOffLine() {
        CommDef::ConnectMode = 0;
        LinkState::Clear();
    }
    QString saved() const { return file("saved.ucf"); }
};

struct OneCfgLoadRow {
    const char* name;
    std::function<void(OneConfig&)> beforeLoad;
    std::function<void(OneConfig&)> beforeSave;  // after the edit
};

// A's file loaded on the configuration page, its close torque moved, saved: the file is A's, line
// for line, but for the close torque (and the checksum over it), whatever was logged in to, read
// or loaded in between, on line or off line. No message: nothing joins two configurations.
TEST_F(OneConfig, AFileLoadedEditedAndSavedIsThatFileWithTheEdit) {
    const OneCfgLoadRow rows[] = {
        {"on line over A", [](OneConfig&) {}, [](OneConfig&) {}},
        {"on line over A, then a log-in to B and a Get Settings of B in another window", [](OneConfig&) {},
         [](OneConfig& f) {
             f.switchTo(f.bLink);
             linkLossClick(linkLossShown(new frmTorqueProfile)->cmdGetFromZR);
         }},
        {"after a log-in to B, then Control Options", [](OneConfig& f) { f.switchTo(f.bLink); },
         [](OneConfig& f) { f.controlOptions(); }},
        {"off line", [](OneConfig&) { OneConfig::logInOffLine(); }, [](OneConfig&) {}},
        {"off line, then a second off-line log-in", [](OneConfig&) { OneConfig::logInOffLine(); },
         [](OneConfig&) { LinkState::Clear(); }},
    };
    for (const OneCfgLoadRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QString fileOfA = saveFileOfA();
        const QStringList linesOfA = oneCfgLines(fileOfA);
        row.beforeLoad(*this);
        auto* page = linkLossShown(new frmConfigure);
        boxes.fileAnswers.push_back(fileOfA);
        linkLossClick(page->cmdLoad);
        page->hsbCloseTorque->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        row.beforeSave(*this);

        EXPECT_EQ(saveWith(page->cmdSave, {saved()}), QStringList{});
        const QStringList lines = oneCfgLines(saved());
        const QStringList edited{QStringLiteral("CUST_CFIG"), QStringLiteral("CUST_CSUM")};
        EXPECT_EQ(oneCfgText(oneCfgLinesBut(lines, edited)), oneCfgText(oneCfgLinesBut(linesOfA, edited)));
        EXPECT_EQ(oneCfgByte(lines, "CUST_CFIG", 298, 298), oneCfgByte(linesOfA, "CUST_CFIG", 298, 298) + 1)
            << "the close torque as moved";
        closeWindows();
        CommDef::ConnectMode = 3;
    }
}

// Create .csv saves first and reports on that file: A's file loaded after a log-in to B and Control
// Options is reported with A's version, and memory keeps what it held.
TEST_F(OneConfig, CreateCsvReportsTheConfigurationThePageHolds) {
    const QString fileOfA = saveFileOfA();
    switchTo(bLink);
    auto* page = linkLossShown(new frmConfigure);
    boxes.fileAnswers.push_back(fileOfA);
    linkLossClick(page->cmdLoad);
    controlOptions();
    const QString csv = file("a.csv");
    const std::int16_t generationInMemory = GlobalsAndDefs::MainSoftwareType;

    saveWith(page->cmdReportExcel, {saved(), csv});
    EXPECT_EQ(oneCfgText(oneCfgLines(saved())), oneCfgText(oneCfgLines(fileOfA)));
    QFile report(csv);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(report.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\"Software Version\",\"V205\""))) << text.left(400).toStdString();
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, generationInMemory);
}

struct OneCfgCalibrationRow {
    const char* name;
    // Ends with the window over the link to B or A; returns the window.
    std::function<frmTorqueCal*(OneConfig&)> open;
};

// The calibration window's Save files its six values with the configuration they came with:
// A's values and A's configuration saved after a log-in to B and Control Options are what they
// were before it, line for line; a cancelled Save changes nothing in memory, so the configuration
// page's Save after it files A's calibration as read.
TEST_F(OneConfig, TheCalibrationWindowSavesItsValuesWithTheirConfiguration) {
    const QString fileOfA = saveFileOfA();
    linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
    frmTorqueCal* window = linkLossTorqueCal();
    linkLossClick(window->cmdGet);
    const QString beforeLogIn = file("before.ucf");
    EXPECT_EQ(saveWith(window->cmdSave, {beforeLogIn}), QStringList{});
    EXPECT_EQ(oneCfgByte(oneCfgLines(beforeLogIn), "MANU_CFIG", 262, 271), kOneCfgCalibrationOfA.clOffset);
    switchTo(bLink);
    controlOptions();
    EXPECT_EQ(saveWith(window->cmdSave, {saved()}), QStringList{});
    EXPECT_EQ(oneCfgText(oneCfgLines(saved())), oneCfgText(oneCfgLines(beforeLogIn)));
    closeWindows();

    // A new window's six values typed, saved and cancelled, then the configuration
    // page's Save over A.
    switchTo(link);
    auto* page = linkLossShown(new frmConfigure);
    linkLossClick(page->cmdGetFromZR);
    const EEPromDatDefs::Image image = EEPromDatDefs::EEPROMImage;
    window = linkLossTorqueCal();
    typeCalibration(*window, {"99", "99", "99", "99", "99", "2"});
    EXPECT_EQ(saveWith(window->cmdSave, {}), QStringList{});
    EXPECT_TRUE(EEPromDatDefs::EEPROMImage == image) << "nothing in memory changed";
    window->close();
    EXPECT_EQ(saveWith(page->cmdSave, {saved()}), QStringList{});
    EXPECT_EQ(oneCfgText(oneCfgLines(saved())), oneCfgText(oneCfgLines(fileOfA))) << "A's calibration as read";
}

// Values read over this link with a configuration of an earlier log-in in memory would join two
// configurations: the Save is refused with one message before any file dialog, which names what
// to read.
TEST_F(OneConfig, TheCalibrationWindowRefusesValuesReadApartFromItsConfiguration) {
    saveFileOfA();
    linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
    switchTo(link);  // logged out and in to A again
    frmTorqueCal* window = linkLossTorqueCal();
    linkLossClick(window->cmdGet);
    window->txtCLScale->selectAll();
    QTest::keyClicks(window->txtCLScale, QStringLiteral("90"));
    EXPECT_EQ(saveWith(window->cmdSave, {saved()}),
              QStringList{LinkGate::AnotherConfigurationText(
                  QStringLiteral("Get Settings, then Get Calibration Values (or Load Calibration Values)"))});
    EXPECT_TRUE(boxes.fileDialogs.empty());
    EXPECT_FALSE(QFile::exists(saved()));

    // Read together over this link, they save.
    linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
    linkLossClick(window->cmdGet);
    EXPECT_EQ(saveWith(window->cmdSave, {saved()}), QStringList{});
    EXPECT_TRUE(QFile::exists(saved()));
}

// Values the user typed into each of the six boxes, or the offsets and scales Calculate gave, are
// the user's own: Set writes them to the actuator connected, whatever was read. Five typed beside
// a default are not: Set is refused, and B keeps its values.
TEST_F(OneConfig, TheCalibrationWindowSetsValuesTheUserEntered) {
    const struct {
        const char* name;
        std::function<void(frmTorqueCal&)> enter;
        bool sent;
        int clOffset;  // B's afterwards
    } rows[] = {
        {"six typed",
         [](frmTorqueCal& w) {
             typeCalibration(w, {"300", "301", "90", "91", "7", "2"});
         },
         true, 300},
        {"calculated from the bar code and the load, the normalisation and gain typed",
         [](frmTorqueCal& w) {
             w.txtBarCode->setText(QStringLiteral("ABC123464-30250"));
             w.txtThrust->setText(QStringLiteral("900"));
             typeInto(w.txtNormal, "9");
             typeInto(w.txtGain, "1");
             linkLossClick(w.cmdCalc);
         },
         true, 61},
        {"five typed beside a default",
         [](frmTorqueCal& w) {
             for (QLineEdit* box : {w.txtCLOffset, w.txtACLOffset, w.txtCLScale, w.txtACLScale, w.txtNormal})
                 typeInto(box, "5");
         },
         false, kOneCfgCalibrationOfB.clOffset},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        logInToA(oneCfgFitA, oneCfgFitB);
        switchTo(bLink);
        frmTorqueCal* window = linkLossTorqueCal();
        row.enter(*window);
        const QStringList said = clickOnB(window->cmdSend);
        EXPECT_EQ(said.isEmpty(), row.sent) << said.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(sim::TorqueCalibrationOf(b.model()).clOffset, row.clOffset);
        closeWindows();
    }
}

// Save All files the configuration the torque profile page opened with: A's, line for line as
// before, after a log-in to B and a Get Settings of B in another window.
TEST_F(OneConfig, TheTorqueProfilePagesSaveAllFilesTheConfigurationItOpenedWith) {
    saveFileOfA();
    linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
    auto* profile = linkLossShown(new frmTorqueProfile);
    const QString beforeLogIn = file("before.ucf");
    EXPECT_EQ(saveWith(profile->cmdSave, {beforeLogIn}), QStringList{});
    EXPECT_TRUE(oneCfgLines(beforeLogIn).contains(QStringLiteral("MAIN_SW\tV205")));
    switchTo(bLink);
    linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
    EXPECT_EQ(saveWith(profile->cmdSave, {saved()}), QStringList{});
    EXPECT_EQ(oneCfgText(oneCfgLines(saved())), oneCfgText(oneCfgLines(beforeLogIn)));
}

// Save As Reference writes the limit curve the bars draw: a value the Get left out stands on its
// bar as it was, so the Save is refused naming it, before any file dialog, as Save Profile is.
TEST_F(OneConfig, SaveAsReferenceRefusesAValueLeftOut) {
    logInToA(oneCfgFitA, oneCfgFitB);
    b.model().ram[kOneCfgCloseTorqueRam] = 101;
    b.model().eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(kOneCfgCloseTorqueRam))] = 101;
    switchTo(bLink);
    auto* profile = linkLossShown(new frmTorqueProfile);
    linkLossClick(profile->cmdGetFromZR);
    profile->chkOpen->setChecked(true);
    const QString reference = file("a.trf");
    for (QAbstractButton* save : {profile->cmdSaveProfile, profile->cmdSaveReferenceFile}) {
        const QStringList said = saveWith(save, {reference});
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(QStringLiteral("Close Minimum Level (read 101)"))) << said[0].toStdString();
        EXPECT_TRUE(boxes.fileDialogs.empty());
        EXPECT_FALSE(QFile::exists(reference));
    }
}

// An option card page and the one setting the rows edit on it.
struct OneCfgCardPage {
    const char* name;
    std::function<OptionPageBase*()> open;
    std::uint8_t OptionCardSettings::*deadband;
    const char* cardLine;  // the region of the card's line in a file
};

struct OneCfgCardRow {
    const char* name;
    bool loadsFileOfA;                      // the page's fill: A's file loaded off line; else its Get over A
    std::function<void(OneConfig&)> since;  // after the fill and the edit, before the Save
};

// An option card page files its card as it shows it (the deadband moved to 3.3 %) with the
// configuration its fill came with, A's, line for line as the page saved it after the fill: whatever was logged in to, read or loaded
// since, on line or off line, with no message.
TEST_F(OneConfig, AnOptionPageSavesItsCardWithTheConfigurationItsFillCameWith) {
    const OneCfgCardPage pages[] = {
        {"Modbus", [] { return static_cast<OptionPageBase*>(linkLossShown(new frmModbus)); },
         &OptionCardSettings::ModbusDeadband, "MODBUS_3"},
        {"DeviceNet", [] { return static_cast<OptionPageBase*>(linkLossShown(new frmDevicenet)); },
         &OptionCardSettings::DeviceNetDeadband, "DEVICENET_5"},
    };
    const OneCfgCardRow rows[] = {
        {"A's file loaded off line, then a second off-line log-in", true, [](OneConfig&) { LinkState::Clear(); }},
        {"Get over A, then a log-in to B that reads nothing", false, [](OneConfig& f) { f.switchTo(f.bLink); }},
        {"Get over A, then a log-in to B and Control Options", false,
         [](OneConfig& f) {
             f.switchTo(f.bLink);
             f.controlOptions();
         }},
        {"Get over A, then a log-in to B and the configuration page's Get", false,
         [](OneConfig& f) {
             f.switchTo(f.bLink);
             linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
         }},
        {"Get over A, then B's file loaded on the configuration page", false,
         [](OneConfig& f) {
             f.switchTo(f.bLink);
             auto* configuration = linkLossShown(new frmConfigure);
             linkLossClick(configuration->cmdGetFromZR);
             const QString fileOfB = f.file("b.ucf");
             EXPECT_EQ(f.saveWith(configuration->cmdSave, {fileOfB}), QStringList{});
             f.boxes.fileAnswers.assign(1, fileOfB);
             linkLossClick(configuration->cmdLoad);
             ASSERT_EQ(GlobalsAndDefs::MainSoftwareType, 3) << "B's configuration in memory";
         }},
    };
    for (const OneCfgCardPage& cardPage : pages) {
        for (const OneCfgCardRow& row : rows) {
            SCOPED_TRACE(std::string(cardPage.name) + ": " + row.name);
            const QString fileOfA = saveFileOfA();
            if (row.loadsFileOfA) logInOffLine();
            OptionPageBase* page = cardPage.open();
            if (row.loadsFileOfA) boxes.fileAnswers.assign(1, fileOfA);
            linkLossClick(row.loadsFileOfA ? page->cmdLoad : page->cmdGetFromZR);
            // The page's file of A as its fill left it.
            const QString filled = file("filled.ucf");
            EXPECT_EQ(saveWith(page->cmdSave, {filled}), QStringList{});
            const QStringList linesOfA = oneCfgLines(filled);
            ASSERT_TRUE(linesOfA.contains(QStringLiteral("MAIN_SW\tV205")));
            ASSERT_EQ(linesOfA.filter(QRegularExpression(QStringLiteral("^(MODBUS_3|DEVICENET_5|OPT_SW_3)\t"))).size(), 3);
            ASSERT_NE(page->hsbDeadband->value(), 33);
            page->hsbDeadband->setValue(33);
            row.since(*this);

            EXPECT_EQ(saveWith(page->cmdSave, {saved()}), QStringList{});
            EXPECT_EQ(page->lblAlert->text(), QStringLiteral("File Saved"));
            const QStringList lines = oneCfgLines(saved());
            const QStringList card{QLatin1String(cardPage.cardLine)};
            EXPECT_EQ(oneCfgText(oneCfgLinesBut(lines, card)), oneCfgText(oneCfgLinesBut(linesOfA, card)));
            if (ConfigFile::LoadConfigFile(false, saved()))
                EXPECT_EQ(OptionDefs::Settings.*cardPage.deadband, 33) << "the page's edit in its card's line";
            else
                ADD_FAILURE() << "no file to load";
            closeWindows();
            CommDef::ConnectMode = 3;
        }
    }
}

}  // namespace
