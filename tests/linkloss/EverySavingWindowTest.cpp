// Every window that saves a configuration file, after a Send the actuator took: its own Save,
// and the configuration page opened afterwards (which shows what memory holds), file what the
// actuator now holds, line for line as a fresh Get Settings of it files it. Each row fills the
// window with its own read, changes one value the window shows and sends it.
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "app/config/HeldConfiguration.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "sim/ActuatorTorqueCal.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

// Adds nothing to TwoActuators but a name for its tests. The rows' lambdas reach the members
// through an EverySavingWindow&, from inside a test body that is itself a derived class, so the
// members they use (sendBy, saveBy, sim, boxes) have to be public: a protected one would not
// compile there.
class EverySavingWindow : public TwoActuators {};

struct SavingWindowRow {
    const char* name;
    LinkLossFit fit;
    // Opens the window, fills it with its own read, changes a value and sends it: the window's
    // Save, the window left open.
    std::function<QAbstractButton*(EverySavingWindow&)> fillEditSend;
};

// For each row three files are compared: the one the sending window saves, the one a new
// configuration page saves from memory, and what the actuator holds. The first two must each equal
// the third, so a value that reached the actuator but not the window, or not memory, shows up as
// lines apart.
TEST_F(EverySavingWindow, AfterASendEverySaveFilesWhatTheActuatorHolds) {
    const auto partTurn = [](sim::ActuatorModel& m) { sim::FitPartTurnDrive(m); };
    const SavingWindowRow rows[] = {
        {"the configuration page: close torque 70 -> 75", {},
         [](EverySavingWindow& f) -> QAbstractButton* {
             auto* page = linkLossShown(new frmConfigure);
             linkLossClick(page->cmdGetFromZR);
             page->hsbCloseTorque->setValue(75);
             // A Send that is refused puts its message in this list, so the empty list means none
             // came. The rows use EXPECT and not ASSERT because ASSERT returns without a value,
             // which a lambda returning a button cannot do; after a failure the row still goes on
             // to its Save.
             EXPECT_EQ(f.sendBy(page->cmdSendToZR), QStringList{});
             EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Settings Updated"));
             return page->cmdSave;
         }},
        {"the configuration page of a part-turn actuator: speed 60 -> 50", partTurn,
         [](EverySavingWindow& f) -> QAbstractButton* {
             auto* page = linkLossShown(new frmConfigure);
             linkLossClick(page->cmdGetFromZR);
             page->hsbZRTSpeed->setValue(50);
             EXPECT_EQ(f.sendBy(page->cmdSendToZR), QStringList{});
             // Looks in the simulated card itself. If the slider's change were lost before the
             // Send, all three files would still agree on the old 60, and only this line would
             // tell.
             EXPECT_EQ(f.sim.model().channel5.registers[54], 50);
             return page->cmdSave;
         }},
        {"the part-turn page: speed one step up", partTurn,
         [](EverySavingWindow& f) -> QAbstractButton* {
             auto* page = linkLossShown(new frmZRT);
             linkLossClick(page->cmdGetFromZR);
             // Steps the slider as a user's click on its arrow does: unlike setValue,
             // triggerAction also emits actionTriggered. One step from 60 gives the 61 expected in
             // register 54.
             page->hsbZRTSpeed->triggerAction(QAbstractSlider::SliderSingleStepAdd);
             EXPECT_EQ(f.sendBy(page->cmdSendToZR), QStringList{});
             EXPECT_EQ(f.sim.model().channel5.registers[54], 61);
             return page->cmdSave;
         }},
        {"the torque profile page: the close constant one step up", {},
         [](EverySavingWindow& f) -> QAbstractButton* {
             auto* page = linkLossShown(new frmTorqueProfile);
             linkLossClick(page->cmdGetFromZR);
             page->hsbClose[TorqueProfile::Constant]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
             EXPECT_EQ(f.sendBy(page->cmdSendToZR), QStringList{});
             return page->cmdSave;
         }},
        {"the torque calibration window: the close offset typed", {},
         [](EverySavingWindow& f) -> QAbstractButton* {
             frmTorqueCal* window = linkLossTorqueCal();
             linkLossClick(window->cmdGet);
             EverySavingWindow::typeInto(window->txtCLOffset, "321");
             EXPECT_EQ(f.sendBy(window->cmdSend), QStringList{});
             // The text "321" typed above has to come back from the actuator's model as the number
             // 321, which checks the conversion on the way out as well as the write.
             EXPECT_EQ(sim::TorqueCalibrationOf(f.sim.model()).clOffset, 321);
             return window->cmdSave;
         }},
        {"the analogue positioner page: feedback sense Closing -> Opening", linkLossFitTrevolant,
         [](EverySavingWindow& f) -> QAbstractButton* {
             auto* page = linkLossShown(new frmTrevolant);
             linkLossClick(page->cmdGetFromZR);
             // Precondition of the edit: were Opening already chosen, setChecked(true) would
             // change nothing and the row would send the configuration it had just read.
             EXPECT_FALSE(page->optFeedback[1]->isChecked());
             page->optFeedback[1]->setChecked(true);
             EXPECT_EQ(f.sendBy(page->cmdSendToZR), QStringList{});
             return page->cmdSave;
         }},
        {"the Modbus page: deadband", linkLossFitModbus,
         [](EverySavingWindow& f) -> QAbstractButton* {
             auto* page = linkLossShown(new frmModbus);
             linkLossClick(page->cmdGetFromZR);
             page->hsbDeadband->setValue(33);
             EXPECT_EQ(f.sendBy(page->cmdSendToZR), QStringList{});
             return page->cmdSave;
         }},
        {"the EEPROM page: a file of A with close torque 75 loaded and sent", {},
         [](EverySavingWindow& f) -> QAbstractButton* {
             auto* configuration = linkLossShown(new frmConfigure);
             linkLossClick(configuration->cmdGetFromZR);
             configuration->hsbCloseTorque->setValue(75);
             const QString edited = f.file("edited.ucf");
             // This page sends nothing, so the 75 leaves it through the saved file, which the
             // EEPROM page then loads.
             f.saveBy(configuration->cmdSave, edited);
             f.closeWindows();
             auto* page = linkLossShown(new frmSoftware);
             // The answer has to be waiting before the click, since Load asks for its file during
             // it. assign leaves exactly one answer, whatever was queued before.
             f.boxes.fileAnswers.assign(1, edited);
             linkLossClick(page->cmdLoad);
             EXPECT_EQ(f.sendBy(page->cmdSend), QStringList{});
             EXPECT_EQ(page->txtResult->toPlainText(), QStringLiteral("ZR EEPROM updated"));
             return page->cmdSave;
         }},
    };
    for (const SavingWindowRow& row : rows) {
        SCOPED_TRACE(row.name);
        logInToA(row.fit, {});
        getSettings();
        QAbstractButton* save = row.fillEditSend(*this);
        const QStringList bySendingWindow = saveBy(save, file("window.ucf"));
        closeWindows();
        // No Get is clicked on this new page, so its file shows what the Send left in memory.
        const QStringList byConfigurationPage = saveBy(linkLossShown(new frmConfigure)->cmdSave, file("page.ucf"));
        closeWindows();
        // Has to come after both saves: it reads the actuator afresh, and a read before them could
        // bring memory up to date and hide a value the Send had not stored there.
        const QStringList held = asTheActuatorHoldsIt();
        // Two empty lists would compare as equal, so an empty reading must not reach the
        // comparisons. ASSERT leaves the whole test here, and the rows after this one do not run.
        ASSERT_FALSE(held.isEmpty());
        EXPECT_EQ(linesApart(bySendingWindow, held), "") << "the sending window's Save";
        EXPECT_EQ(linesApart(byConfigurationPage, held), "") << "the configuration page opened afterwards";
    }
}

}  // namespace
