// The orders users make: a window filled, another window's Send, Set or Load, then this window's
// Send or Save. No window's Send undoes what another sent, memory takes what the actuator took and
// nothing else, and every Save files what the actuator holds (compared line for line with a fresh
// Get Settings of the simulated actuator), but for the values the user changed and did not send.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "app/common/EEPromDatDefs.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/TorqueProfile.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/pages/options/frmTrevolant.h"
#include "sim/ActuatorTorqueCal.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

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
    // Actuator B's configuration, with a Modbus card, read and saved into a file; then a new log-in
    // to A. The file's path.
    QString fileOfB(const LinkLossFit& fitA) {
        logInToA(fitA, linkLossFitModbus);
        switchTo(bLink);
        auto* page = configurationPageGot();
        const QString path = file("b.ucf");
        saveBy(page->cmdSave, path);
        closeWindows();
        switchTo(link);
        return path;
    }
};

// The lines of a configuration file with the image bytes `indexes` put aside ("??"), and the
// checksum of each region that holds one of them.
QStringList bytesAside(QStringList lines, std::initializer_list<int> indexes) {
    for (const int index : indexes) {
        for (std::size_t r = 0; r < EEPromDatDefs::EEPROMRegions.size(); ++r) {
            const EEPromDatDefs::ImageRegion& region = EEPromDatDefs::EEPROMRegions[r];
            if (index < region.start || index >= region.start + region.length) continue;
            const QString name = QLatin1String(region.name) + QLatin1Char('\t');
            const QString next = r + 1 < EEPromDatDefs::EEPROMRegions.size()
                                     ? QLatin1String(EEPromDatDefs::EEPROMRegions[r + 1].name) + QLatin1Char('\t')
                                     : QString();
            const QString checksum = next.endsWith(QStringLiteral("_CSUM\t")) ? next : QString();
            for (QString& line : lines) {
                if (line.startsWith(name)) line.replace(name.size() + 2 * (index - region.start), 2, QStringLiteral("??"));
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
         }},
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
         // The close torque saved and never sent.
         [](QStringList lines) { return bytesAside(lines, {kCloseTorqueByte}); }},
    };
    for (const OrderRow& row : rows) {
        SCOPED_TRACE(row.name);
        logInToA(row.fit, {});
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

}  // namespace
