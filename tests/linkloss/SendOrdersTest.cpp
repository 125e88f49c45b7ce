// The orders users make: a window filled, another window's Send, Set or Load, then this window's
// Send or Save. No window's Send undoes what another sent, memory takes what the actuator took and
// nothing else, and every Save files what the actuator holds (compared line for line with a fresh
// Get Settings of the simulated actuator), but for the values the user changed and did not send.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <array>
#include <utility>

#include "app/common/EEPromDatDefs.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/TorqueProfile.h"
#include "app/pages/datalog/frmDatalog.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmNewTorqueCal.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmSettingTool.h"
#include "sim/ActuatorTorqueCal.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"
#include "tests/support/ModalWindow.h"

namespace {

class SendOrders : public TwoActuators {
public:
    // The configuration page, opened and filled by its Get.
    frmConfigure* configurationPageGot() {
        auto* page = linkLossShown(new frmConfigure);
        linkLossClick(page->cmdGetFromZR);
        return page;
    }
    // The calibration window's Get and Save into `name`: the file's lines.
    QStringList calibrationGetAndSave(const char* name) {
        frmTorqueCal* window = linkLossTorqueCal();
        linkLossClick(window->cmdGet);
        return saveBy(window->cmdSave, file(name));
    }
    // A configuration page opened now (it shows what memory holds), saved into `name`.
    QStringList configurationPageOpenedAndSaved(const char* name) {
        return saveBy(linkLossShown(new frmConfigure)->cmdSave, file(name));
    }
    // Clicks an EEPROM page command that asks first (answered Yes) and then opens its window
    // modally: `act` is handed the window, which is closed after.
    void inWindowOpenedBy(QAbstractButton* command, const std::function<void(QWidget*)>& act) {
        boxes.answers.assign(1, platform::MsgResult::Yes);
        const bool opened = InModalWindowOpenedBy(command, act);
        boxes.answers.clear();
        EXPECT_TRUE(opened) << "the window opened";
    }
    // The EEPROM page, filled by its Get data.
    frmSoftware* eepromPageGot() {
        auto* page = linkLossShown(new frmSoftware);
        linkLossClick(page->CmdGet);
        return page;
    }
    // The EEPROM page's Send data with the calibration region ticked: "ZR EEPROM updated".
    void eepromPageSendsCalibration(frmSoftware* page) {
        page->chkCalibration->setChecked(true);
        EXPECT_EQ(sendBy(page->cmdSend), QStringList{});
        EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("ZR EEPROM updated"));
    }
};

// Bits of one image byte a comparison puts aside: all of them, unless `bits` names some.
struct Aside {
    constexpr Aside(int index, std::uint8_t bits = 0xFF) : index(index), bits(bits) {}
    int index;
    std::uint8_t bits;
};

// The lines of a configuration file with the image bits `aside` put aside: a whole byte reads
// "??", a byte with some of its bits aside reads with those bits clear, so that its others are
// still compared. The checksum of each region that holds one of them is put aside too.
QStringList bytesAside(QStringList lines, std::initializer_list<Aside> aside) {
    const auto putAside = [](QString& line, qsizetype at, std::uint8_t bits) {
        if (bits == 0xFF) {
            line.replace(at, 2, QStringLiteral("??"));
            return;
        }
        const unsigned kept = line.mid(at, 2).toUInt(nullptr, 16) & unsigned(~bits & 0xFF);
        line.replace(at, 2, QStringLiteral("%1").arg(kept, 2, 16, QLatin1Char('0')).toUpper());
    };
    for (const Aside& a : aside) {
        for (std::size_t r = 0; r < EEPromDatDefs::EEPROMRegions.size(); ++r) {
            const EEPromDatDefs::ImageRegion& region = EEPromDatDefs::EEPROMRegions[r];
            if (a.index < region.start || a.index >= region.start + region.length) continue;
            const QString name = QLatin1String(region.name) + QLatin1Char('\t');
            const QString next = r + 1 < EEPromDatDefs::EEPROMRegions.size()
                                     ? QLatin1String(EEPromDatDefs::EEPROMRegions[r + 1].name) + QLatin1Char('\t')
                                     : QString();
            const QString checksum = next.endsWith(QStringLiteral("_CSUM\t")) ? next : QString();
            for (QString& line : lines) {
                if (line.startsWith(name)) putAside(line, name.size() + 2 * (a.index - region.start), a.bits);
                if (!checksum.isEmpty() && line.startsWith(checksum)) line = checksum + QStringLiteral("??");
            }
        }
    }
    return lines;
}

// What a row leaves to compare: files saved, each to equal the actuator's configuration as a
// fresh Get files it (the values the user changed and did not send put aside by `aside`).
struct Saved {
    const char* what;
    QStringList lines;
};

struct OrderRow {
    const char* name;
    LinkLossFit fit;
    std::function<std::vector<Saved>(SendOrders&)> run;
    std::function<QStringList(QStringList)> aside = [](QStringList lines) { return lines; };
};

constexpr int kCloseTorqueByte = 298, kOpenTorqueByte = 299;
constexpr std::uint8_t kProfileOn = 0x80;
constexpr int kOrdersCloseTorqueRam = 42;
constexpr int kPasswordRam = 72, kPasswordByte = 328;
constexpr int kStrokeConstantRam = 35;  // image 291
// Bit 7 of the partial stroke timeout's high byte (image 424). A configuration page files a
// disabled partial stroke in its own form, bit 15 of the timeout set, where a new actuator holds
// it clear; until a configuration page sends it, its Save differs there from what the actuator
// holds. Rows in which no configuration page sends put that bit aside; the byte's other bits are
// compared.
constexpr Aside kPartialStrokeDisabledBit{424, 0x80};

// A torque calibration in A (a new actuator holds none the sensor replacement can work from).
void calibratedA(sim::ActuatorModel& m) { sim::SetTorqueCalibration(m, {200, 114, 114, 9, 1, 200}); }

// The EEPROM page files the checksums as it read them, where a configuration file's are made
// anew; and no configuration page sends in these rows (kPartialStrokeDisabledBit).
QStringList eepromPageRowAside(QStringList lines) {
    return bytesAside(lines, {5, 297, 340, 367, kPartialStrokeDisabledBit});
}

// The data logger page's stroke constant, 30 typed, written back by a clearing command.
OrderRow strokeConstantWrittenBy(const char* name, QPushButton* frmDatalog::*clear) {
    return {name, {},
            [clear](SendOrders& f) -> std::vector<Saved> {
                frmConfigure* page = f.configurationPageGot();
                auto* datalog = linkLossShown(new frmDatalog);
                SendOrders::typeInto(datalog->txtTimeConst, "30");
                EXPECT_EQ(f.sendBy(datalog->*clear), QStringList{});
                EXPECT_EQ(datalog->lblStatus->text(), QStringLiteral("Data Cleared"));
                EXPECT_EQ(f.sim.model().ram[kStrokeConstantRam], 30);
                return {{"the configuration page's Save", f.saveBy(page->cmdSave, f.file("page.ucf"))},
                        {"the calibration window's Get and Save", f.calibrationGetAndSave("cal.ucf")},
                        {"a configuration page opened afterwards", f.configurationPageOpenedAndSaved("after.ucf")}};
            },
            [](QStringList lines) { return bytesAside(lines, {kPartialStrokeDisabledBit}); }};
}

TEST_F(SendOrders, NoSendUndoesAnothersAndEverySaveFilesWhatTheActuatorHolds) {
    const OrderRow rows[] = {
        {"part-turn page filled; the configuration page sends close torque 75; the part-turn page sends its speed",
         linkLossFitPartTurn,
         [](SendOrders& f) -> std::vector<Saved> {
             auto* partTurn = linkLossShown(new frmZRT);
             linkLossClick(partTurn->cmdGetFromZR);
             frmConfigure* page = f.configurationPageGot();
             page->hsbCloseTorque->setValue(75);
             EXPECT_EQ(f.sendBy(page->cmdSendToZR), QStringList{});
             partTurn->hsbZRTSpeed->triggerAction(QAbstractSlider::SliderSingleStepAdd);
             EXPECT_EQ(f.sendBy(partTurn->cmdSendToZR), QStringList{});
             EXPECT_EQ(f.sim.model().eeprom[kCloseTorqueByte], 75);
             EXPECT_EQ(f.sim.model().channel5.registers[54], 61);
             // The configuration page shows the speed it was filled with, and files that; its Save
             // and its closing leave memory as it is: the page holds no edit of the user's.
             f.saveBy(page->cmdSave, f.file("page.ucf"));
             page->close();
             return {{"the part-turn page's Save", f.saveBy(partTurn->cmdSave, f.file("zrt.ucf"))},
                     {"the calibration window's Get and Save", f.calibrationGetAndSave("cal.ucf")},
                     {"a configuration page opened afterwards", f.configurationPageOpenedAndSaved("after.ucf")}};
         }},
        {"configuration page filled; the calibration window sets close offset 222; the page sends close torque 75",
         {},
         [](SendOrders& f) -> std::vector<Saved> {
             frmConfigure* page = f.configurationPageGot();
             frmTorqueCal* window = linkLossTorqueCal();
             linkLossClick(window->cmdGet);
             SendOrders::typeInto(window->txtCLOffset, "222");
             EXPECT_EQ(f.sendBy(window->cmdSend), QStringList{});
             page->hsbCloseTorque->setValue(75);
             EXPECT_EQ(f.sendBy(page->cmdSendToZR), QStringList{});
             EXPECT_EQ(sim::TorqueCalibrationOf(f.sim.model()).clOffset, 222);
             return {{"the configuration page's Save", f.saveBy(page->cmdSave, f.file("page.ucf"))},
                     {"the calibration window's Save", f.saveBy(window->cmdSave, f.file("cal.ucf"))},
                     {"a configuration page opened afterwards", f.configurationPageOpenedAndSaved("after.ucf")}};
         }},
        {"configuration page filled; the torque profile page turns both profiles on; the page sends unedited", {},
         [](SendOrders& f) -> std::vector<Saved> {
             frmConfigure* page = f.configurationPageGot();
             auto* profile = linkLossShown(new frmTorqueProfile);
             linkLossClick(profile->cmdGetFromZR);
             for (QCheckBox* on : {profile->chkOpen, profile->chkClose})
                 if (!on->isChecked()) on->click();
             EXPECT_EQ(f.sendBy(profile->cmdSendToZR), QStringList{});
             EXPECT_EQ(f.sim.model().eeprom[kCloseTorqueByte] & kProfileOn, kProfileOn);
             EXPECT_EQ(f.sim.model().eeprom[kOpenTorqueByte] & kProfileOn, kProfileOn);
             const std::uint8_t closeTorque = f.sim.model().eeprom[kCloseTorqueByte];
             const std::uint8_t openTorque = f.sim.model().eeprom[kOpenTorqueByte];
             EXPECT_EQ(f.sendBy(page->cmdSendToZR), QStringList{});
             EXPECT_EQ(f.sim.model().eeprom[kCloseTorqueByte], closeTorque) << "the profiles stay on";
             EXPECT_EQ(f.sim.model().eeprom[kOpenTorqueByte], openTorque);
             return {{"the configuration page's Save", f.saveBy(page->cmdSave, f.file("page.ucf"))},
                     {"the torque profile page's Save All", f.saveBy(profile->cmdSave, f.file("profile.ucf"))},
                     {"a configuration page opened afterwards", f.configurationPageOpenedAndSaved("after.ucf")}};
         }},
        {"torque profile page filled, the close profile off; the configuration page sends close torque 69; the "
         "profile page sends an opening coefficient",
         {},
         [](SendOrders& f) -> std::vector<Saved> {
             auto* profile = linkLossShown(new frmTorqueProfile);
             linkLossClick(profile->cmdGetFromZR);
             if (!profile->chkOpen->isChecked()) profile->chkOpen->click();
             if (profile->chkClose->isChecked()) profile->chkClose->click();
             frmConfigure* page = f.configurationPageGot();
             page->hsbCloseTorque->setValue(69);
             EXPECT_EQ(f.sendBy(page->cmdSendToZR), QStringList{});
             profile->hsbOpen[TorqueProfile::Constant]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
             EXPECT_EQ(f.sendBy(profile->cmdSendToZR), QStringList{});
             EXPECT_EQ(f.sim.model().eeprom[kCloseTorqueByte], 69) << "the close torque sent stays";
             return {{"the torque profile page's Save All", f.saveBy(profile->cmdSave, f.file("profile.ucf"))},
                     {"the configuration page's Save", f.saveBy(page->cmdSave, f.file("page.ucf"))},
                     {"a configuration page opened afterwards", f.configurationPageOpenedAndSaved("after.ucf")}};
         }},
        {"configuration page filled; its span Set writes 30 turns; the calibration window's Get and Save", {},
         [](SendOrders& f) -> std::vector<Saved> {
             frmConfigure* page = f.configurationPageGot();
             SendOrders::typeInto(page->txtTurns, "30");
             f.boxes.answers.assign(2, platform::MsgResult::Ok);
             linkLossClick(page->cmdSetTurns);
             f.boxes.answers.clear();
             EXPECT_EQ(f.boxes.texts().size(), 1) << "the question alone";
             return {{"the calibration window's Get and Save", f.calibrationGetAndSave("cal.ucf")},
                     {"a configuration page opened afterwards", f.configurationPageOpenedAndSaved("after.ucf")}};
         },
         [](QStringList lines) { return bytesAside(lines, {kPartialStrokeDisabledBit}); }},
        {"configuration page's close torque 75 saved, not sent; the positioner page opened on it sends the other "
         "feedback sense",
         linkLossFitTrevolant,
         [](SendOrders& f) -> std::vector<Saved> {
             frmConfigure* page = f.configurationPageGot();
             page->hsbCloseTorque->setValue(75);
             f.saveBy(page->cmdSave, f.file("edited.ucf"));
             f.closeWindows();
             auto* positioner = linkLossShown(new frmTrevolant);
             const bool opening = positioner->optFeedback[0]->isChecked();
             positioner->optFeedback[opening ? 1 : 0]->setChecked(true);
             EXPECT_EQ(f.sendBy(positioner->cmdSendToZR), QStringList{});
             EXPECT_EQ(positioner->lblAlert->text(), QStringLiteral("ZR Settings Updated"));
             f.closeWindows();
             return {{"a configuration page opened afterwards", f.configurationPageOpenedAndSaved("after.ucf")}};
         },
         // The close torque saved and never sent; and see kPartialStrokeDisabledBit.
         [](QStringList lines) { return bytesAside(lines, {kCloseTorqueByte, kPartialStrokeDisabledBit}); }},
        {"configuration page filled; the virtual setting tool sets password 5A", {},
         [](SendOrders& f) -> std::vector<Saved> {
             frmConfigure* page = f.configurationPageGot();
             auto* tool = linkLossShown(new frmSettingTool);
             SendOrders::typeInto(tool->txtPassword, "5A");
             EXPECT_EQ(f.sendBy(tool->cmdSetPassword), QStringList{});
             EXPECT_EQ(tool->lblSetTool->text(), QStringLiteral("Password updated"));
             EXPECT_EQ(f.sim.model().eeprom[kPasswordByte], 0x5A);
             return {{"the configuration page's Save", f.saveBy(page->cmdSave, f.file("page.ucf"))},
                     {"the calibration window's Get and Save", f.calibrationGetAndSave("cal.ucf")},
                     {"a configuration page opened afterwards", f.configurationPageOpenedAndSaved("after.ucf")}};
         },
         [](QStringList lines) { return bytesAside(lines, {kPartialStrokeDisabledBit}); }},
        strokeConstantWrittenBy("configuration page filled; the data logger page's Zero Datalog Data writes the "
                                "stroke constant typed",
                                &frmDatalog::cmdClear),
        strokeConstantWrittenBy("configuration page filled; the data logger page's Zero All writes the stroke "
                                "constant typed",
                                &frmDatalog::cmdZeroAll),
        {"configuration page filled; its Current Position Set writes 12.5 turns", {},
         [](SendOrders& f) -> std::vector<Saved> {
             frmConfigure* page = f.configurationPageGot();
             SendOrders::typeInto(page->txtCurrentPosition, "12.5");
             f.boxes.answers.assign(1, platform::MsgResult::Ok);
             linkLossClick(page->cmdSetCurrentPosition);
             f.boxes.answers.clear();
             EXPECT_EQ(f.boxes.texts().size(), 1) << "the question alone";
             const auto& ram = f.sim.model().ram;
             EXPECT_EQ((std::array<int, 3>{ram[0], ram[1], ram[2]}), (std::array<int, 3>{0x58, 0x02, 0x1A}));
             return {{"the configuration page's Save", f.saveBy(page->cmdSave, f.file("page.ucf"))},
                     {"the calibration window's Get and Save", f.calibrationGetAndSave("cal.ucf")},
                     {"a configuration page opened afterwards", f.configurationPageOpenedAndSaved("after.ucf")}};
         },
         [](QStringList lines) { return bytesAside(lines, {kPartialStrokeDisabledBit}); }},
        {"configuration page filled; its Set Limit Closed moves the position and the open limit", {},
         [](SendOrders& f) -> std::vector<Saved> {
             frmConfigure* page = f.configurationPageGot();
             const auto ram = f.sim.model().ram;
             f.boxes.answers = {platform::MsgResult::Ok, platform::MsgResult::Yes};
             linkLossClick(page->cmdSetLimClosed);
             f.boxes.answers.clear();
             EXPECT_EQ(f.boxes.texts().size(), 2) << "the two questions alone";
             EXPECT_NE(f.sim.model().ram[0], ram[0]) << "the position moved";
             return {{"the configuration page's Save", f.saveBy(page->cmdSave, f.file("page.ucf"))},
                     {"a configuration page opened afterwards", f.configurationPageOpenedAndSaved("after.ucf")}};
         },
         [](QStringList lines) { return bytesAside(lines, {kPartialStrokeDisabledBit}); }},
        {"configuration page filled; the part-turn tab's position Set writes 90 degrees", linkLossFitPartTurn,
         [](SendOrders& f) -> std::vector<Saved> {
             frmConfigure* page = f.configurationPageGot();
             page->OptDeg->setChecked(true);
             const auto ram = f.sim.model().ram;
             SendOrders::typeInto(page->txtZRTCurrentPosition, "90");
             f.boxes.answers.assign(1, platform::MsgResult::Ok);
             linkLossClick(page->cmdSetZRTCurrentPosition);
             f.boxes.answers.clear();
             EXPECT_EQ(f.boxes.texts().size(), 1) << "the question alone";
             EXPECT_NE(f.sim.model().ram[0], ram[0]) << "the position moved";
             return {{"the configuration page's Save", f.saveBy(page->cmdSave, f.file("page.ucf"))},
                     {"a configuration page opened afterwards", f.configurationPageOpenedAndSaved("after.ucf")}};
         },
         [](QStringList lines) { return bytesAside(lines, {kPartialStrokeDisabledBit}); }},
        {"EEPROM page filled; its sensor replacement window calibrates a new sensor; the page sends its "
         "calibration",
         calibratedA,
         [](SendOrders& f) -> std::vector<Saved> {
             frmSoftware* page = f.eepromPageGot();
             const auto before = sim::TorqueCalibrationOf(f.sim.model());
             f.inWindowOpenedBy(page->cmdNewCalTorque, [&f](QWidget* modal) {
                 auto* window = qobject_cast<frmNewTorqueCal*>(modal);
                 ASSERT_NE(window, nullptr);
                 window->txtOldBarcode->setText(QStringLiteral("30250"));
                 window->txtNewBarcode->setText(QStringLiteral("25240"));
                 f.boxes.messages.clear();
                 linkLossClick(window->cmdCalibrate);
                 ASSERT_EQ(f.boxes.messages.size(), 1u) << f.boxes.texts().join(QLatin1Char('|')).toStdString();
                 EXPECT_EQ(f.boxes.messages[0].title, QStringLiteral("Torque Sensor calibrated OK"));
             });
             const auto calibrated = sim::TorqueCalibrationOf(f.sim.model());
             EXPECT_NE(calibrated, before) << "the sensor replacement went through";
             f.eepromPageSendsCalibration(page);
             EXPECT_EQ(sim::TorqueCalibrationOf(f.sim.model()), calibrated) << "the new sensor's calibration stays";
             return {{"the EEPROM page's Save", f.saveBy(page->cmdSave, f.file("page.ucf"))},
                     {"a configuration page opened afterwards", f.configurationPageOpenedAndSaved("after.ucf")}};
         },
         eepromPageRowAside},
        {"EEPROM page filled; its calibration window sets close offset 222; the page sends its calibration",
         calibratedA,
         [](SendOrders& f) -> std::vector<Saved> {
             frmSoftware* page = f.eepromPageGot();
             f.inWindowOpenedBy(page->cmdcalData, [&f](QWidget* modal) {
                 auto* window = qobject_cast<frmTorqueCal*>(modal);
                 ASSERT_NE(window, nullptr);
                 linkLossClick(window->cmdGet);
                 SendOrders::typeInto(window->txtCLOffset, "222");
                 EXPECT_EQ(f.sendBy(window->cmdSend), QStringList{});
             });
             EXPECT_EQ(sim::TorqueCalibrationOf(f.sim.model()).clOffset, 222);
             f.eepromPageSendsCalibration(page);
             EXPECT_EQ(sim::TorqueCalibrationOf(f.sim.model()).clOffset, 222) << "the offset set stays";
             return {{"the EEPROM page's Save", f.saveBy(page->cmdSave, f.file("page.ucf"))},
                     {"a configuration page opened afterwards", f.configurationPageOpenedAndSaved("after.ucf")}};
         },
         eepromPageRowAside},
    };
    for (const OrderRow& row : rows) {
        SCOPED_TRACE(row.name);
        logInToNewA(row.fit, {});
        getSettings();
        const std::vector<Saved> saved = row.run(*this);
        closeWindows();
        const QStringList held = row.aside(asTheActuatorHoldsIt());
        ASSERT_FALSE(held.isEmpty());
        for (const Saved& s : saved) EXPECT_EQ(linesApart(row.aside(s.lines), held), "") << s.what;
    }
}

// Memory holding another actuator's file (B's, with a Modbus card, loaded in the calibration
// window): a Send to A, from the configuration page or the EEPROM page, leaves it as it is. The
// calibration window's own read would join A's calibration with B's configuration, and is refused
// with one message; a configuration page opened afterwards files B's file; the sending window's
// Save files what A holds.
TEST_F(SendOrders, ASendLeavesAnotherActuatorsFileInMemory) {
    const struct {
        const char* name;
        std::function<QAbstractButton*(SendOrders&)> fillAndSend;  // the sending window's Save
        // The sending window's file with what it holds apart from a configuration file put aside.
        std::function<QStringList(QStringList)> aside = [](QStringList lines) { return lines; };
    } rows[] = {
        {"the configuration page's close torque 75",
         [](SendOrders& f) -> QAbstractButton* {
             frmConfigure* page = f.configurationPageGot();
             frmTorqueCal* window = linkLossTorqueCal();
             f.boxes.fileAnswers.assign(1, f.file("b.ucf"));
             linkLossClick(window->CmdLoad);
             page->hsbCloseTorque->setValue(75);
             EXPECT_EQ(f.sendBy(page->cmdSendToZR), QStringList{});
             EXPECT_EQ(f.sim.model().eeprom[kCloseTorqueByte], 75);
             return page->cmdSave;
         }},
        {"the EEPROM page's Get data sent back", [](SendOrders& f) -> QAbstractButton* {
             auto* page = linkLossShown(new frmSoftware);
             linkLossClick(page->CmdGet);
             frmTorqueCal* window = linkLossTorqueCal();
             f.boxes.fileAnswers.assign(1, f.file("b.ucf"));
             linkLossClick(window->CmdLoad);
             EXPECT_EQ(f.sendBy(page->cmdSend), QStringList{});
             EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("ZR EEPROM updated"));
             return page->cmdSave;
         },
         // The page files the checksums as it read them; a configuration file's are made anew.
         [](QStringList lines) { return bytesAside(lines, {5, 297, 340, 367}); }},
        {"the virtual setting tool's password 5A", [](SendOrders& f) -> QAbstractButton* {
             frmConfigure* page = f.configurationPageGot();
             frmTorqueCal* window = linkLossTorqueCal();
             f.boxes.fileAnswers.assign(1, f.file("b.ucf"));
             linkLossClick(window->CmdLoad);
             auto* tool = linkLossShown(new frmSettingTool);
             SendOrders::typeInto(tool->txtPassword, "5A");
             EXPECT_EQ(f.sendBy(tool->cmdSetPassword), QStringList{});
             EXPECT_EQ(f.sim.model().eeprom[kPasswordByte], 0x5A);
             return page->cmdSave;
         },
         // See kPartialStrokeDisabledBit: the page sent nothing.
         [](QStringList lines) { return bytesAside(lines, {kPartialStrokeDisabledBit}); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString b = fileOfB({});
        const QStringList linesOfB = savedLines(b);
        QAbstractButton* save = row.fillAndSend(*this);
        const QStringList bySendingWindow = saveBy(save, file("window.ucf"));

        frmTorqueCal* window = linkLossTorqueCal();
        linkLossClick(window->cmdGet);
        const QString refused = saveInto(window->cmdSave, "cal.ucf");
        EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(QFile::exists(refused)) << "A's calibration is not joined with B's configuration";
        EXPECT_EQ(linesApart(configurationPageOpenedAndSaved("after.ucf"), linesOfB), "")
            << "memory holds B's file as it was loaded";
        closeWindows();
        const QStringList held = asTheActuatorHoldsIt();
        EXPECT_EQ(linesApart(row.aside(bySendingWindow), row.aside(held)), "") << "the sending window's Save";
    }
}

// The configuration page's Get over A, perhaps its User Defaults (D1), then the EEPROM page loads
// B's file and sends it. After D1 the program knows A's configuration no more (the actuator may
// have changed it itself), and what the Send wrote leaves the rest unknown: a configuration page
// opened afterwards has no configuration of A to file. Its Save is refused with one message
// naming the page's Get Settings, and writes nothing, and so is its Send (nothing reaches A); it
// never files a configuration that neither actuator holds (A's close torque with B's password and
// calibration, as it once did without a word). Without D1, memory holds A's settings with what the
// Send wrote, and that is what the page files.
TEST_F(SendOrders, AfterUserDefaultsASentFileLeavesNoUnknownSettingsToFile) {
    const struct {
        const char* name;
        bool userDefaults;
        bool whole;  // every region ticked; else the page's choice with the customer settings left out
    } rows[] = {
        {"D1, then B's file sent but for the customer settings", true, false},
        {"D1, then B's file sent whole", true, true},
        {"no D1, then B's file sent but for the customer settings", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString fileOfB = this->fileOfB(calibratedA, [](sim::ActuatorModel& m) {
            linkLossFitModbus(m);
            // B's own close torque, password and calibration.
            for (const auto& [ram, value] : {std::pair{kOrdersCloseTorqueRam, 55}, std::pair{kPasswordRam, 0x3C}}) {
                m.ram[ram] = std::uint8_t(value);
                m.eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(ram))] = std::uint8_t(value);
            }
            sim::SetTorqueCalibration(m, {321, 100, 101, 8, 2, 322});
        });
        frmConfigure* configuration = configurationPageGot();
        const QString getSettings = configuration->cmdGetFromZR->text().remove(QLatin1Char('&'));
        if (row.userDefaults) {
            boxes.messages.clear();
            boxes.answers.assign(1, platform::MsgResult::Yes);
            linkLossClick(configuration->cmdUD1);
            boxes.answers.clear();
            EXPECT_EQ(boxes.texts().size(), 1) << "the question alone";
        }
        auto* page = linkLossShown(new frmSoftware);
        boxes.fileAnswers.assign(1, fileOfB);
        linkLossClick(page->cmdLoad);
        if (row.whole) {
            for (QCheckBox* region : {page->chkID, page->chkConf, page->chkCalibration, page->chkCust, page->chkDef,
                                      page->chkBattPosn, page->chkPosn})
                region->setChecked(true);
        } else {
            page->chkCust->setChecked(false);
        }
        EXPECT_EQ(sendBy(page->cmdSend), QStringList{});
        EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("ZR EEPROM updated"));

        auto* after = linkLossShown(new frmConfigure);
        const QString saved = saveInto(after->cmdSave, "after.ucf");
        const QStringList said = boxes.texts();
        const QStringList lines = savedLines(saved);
        if (row.userDefaults) {
            const int writesBefore = link.writes;
            const QStringList sendSaid = sendBy(after->cmdSendToZR);
            ASSERT_EQ(sendSaid.size(), 1) << sendSaid.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(sendSaid[0].contains(getSettings)) << sendSaid[0].toStdString();
            EXPECT_EQ(link.writes, writesBefore) << "nothing reaches the actuator";
        }
        closeWindows();
        const QStringList held = asTheActuatorHoldsIt();
        ASSERT_FALSE(held.isEmpty());
        if (row.userDefaults) {
            EXPECT_FALSE(QFile::exists(saved));
            ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(said[0].contains(getSettings)) << said[0].toStdString();
        } else {
            EXPECT_EQ(said, QStringList{});
            EXPECT_EQ(linesApart(lines, held), "") << "the configuration page opened afterwards";
        }
    }
}

}  // namespace
