// Commands clicked after the link has gone. The one gate
// stops each command before it asks anything or sends anything: the user sees the lost link's
// notice and nothing else (no "really send?" first, no question about a version that could not be
// read), and no exchange is even tried.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/config/EepromPageFile.h"
#include "app/links/Comms.h"
#include "app/links/frmZRModemControl.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/frmDatalog.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/pages/monitor/dlgOperatorNotes.h"
#include "app/pages/monitor/frmCorchat.h"
#include "app/pages/monitor/frmSpool.h"
#include "app/pages/monitor/frmTest.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "app/pages/settingtool/frmVeskSettingTool.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/LinkLossFixture.h"

namespace {

// The Communications window's modem buttons after the loss: the notice, and the status line still
// telling the loss.
LinkLossRow linkLossModemButtonRow(const char* name, QPushButton* Comms::*button) {
    // The lambda copies the member pointer ([=]) because the row runs after this function has
    // returned, when a reference to the parameter would dangle. The count is 1000, where rows that
    // lose the link in the middle of a command give a small one such as 2: here loseNow() picks
    // the moment, once the window is open and before the click.
    return {name, 1000, [=](LinkLoss& f) {
                auto* panel = linkLossShown(new Comms);
                panel->tmrCommsRetry.stop();  // its port is the test's link
                f.loseNow();
                linkLossClick(panel->*button);
                EXPECT_EQ(panel->lblStatus[1]->text(), QStringLiteral("LINK LOST - Log In again"));
                // A row's result is whether the button can be clicked again, so a command stopped
                // by the loss must not leave its button disabled.
                return (panel->*button)->isEnabled();
            }};
}

// Most rows come from linkLossAfterLossRow, which takes the button that fills the page while the
// link is up, then the button clicked after the loss, then the option card or drive to fit. A
// nullptr in the first place is for a command that needs no read before it. Rows are written out
// by hand where the preparation is more than one click: a file to load, a window opened by its own
// helper, a text to enter.
TEST_F(LinkLoss, EverySendAfterTheLossGivesTheNoticeAlone) {
    runRows({
        linkLossAfterLossRow<frmConfigure>("configuration Send Settings", &frmConfigure::cmdGetFromZR,
                                           &frmConfigure::cmdSendToZR),
        linkLossAfterLossRow<frmConfigure>("configuration Set Turns", &frmConfigure::cmdGetFromZR,
                                           &frmConfigure::cmdSetTurns),
        linkLossAfterLossRow<frmZRT>("part-turn Send", &frmZRT::cmdGetFromZR, &frmZRT::cmdSendToZR, linkLossFitPartTurn),
        linkLossAfterLossRow<frmTorqueProfile>("torque profile Send Setting", &frmTorqueProfile::cmdGetFromZR,
                                               &frmTorqueProfile::cmdSendToZR),
        linkLossAfterLossRow<frmSoftware>("EEPROM page Send", &frmSoftware::CmdGet, &frmSoftware::cmdSend),
        linkLossAfterLossRow<frmSoftware>("EEPROM page Get data", nullptr, &frmSoftware::CmdGet),
        {"EEPROM page Send after a Load", 1000,
         [](LinkLoss& f) {
             const QString image = f.session.env.filePath(QStringLiteral("image.ucf"));
             // The file has to exist before Load is clicked. A default image is enough, because
             // the Send is meant to stop before any of it goes out. Unlike the EEPROM page's other
             // Send row, this one fills the page from a file and not over the link.
             EepromPageFile::SaveUcfImage(image, EepromPageImage{});
             auto* page = linkLossShown(new frmSoftware);
             f.boxes.fileAnswers.push_back(image);
             linkLossClick(page->cmdLoad);
             // The loss falls between the Load and the Send, so the page already has data to send
             // and the lost link is what stops the command.
             f.loseNow();
             // Yes is queued for any question the Send might put. If the command did get as far as
             // asking, it would be told to go on and would show itself by a question or an
             // exchange; a No could end it quietly and look like the gate's work. With the gate
             // working, none of the four is used.
             f.boxes.answers.assign(4, platform::MsgResult::Yes);
             linkLossClick(page->cmdSend);
             return page->cmdSend->isEnabled();
         }},
        linkLossAfterLossRow<frmCorvasc>("two-wire network Send", &frmCorvasc::cmdGetCorvascFromZR,
                                         &frmCorvasc::cmdSendCorvascToZR, linkLossFitCorvasc),
        linkLossAfterLossRow<frmProfibus>("Profibus Send", &frmProfibus::cmdGetFromZR, &frmProfibus::cmdSendToZR,
                                          linkLossFitProfibus),
        linkLossAfterLossRow<frmProfibus>("Profibus test command Open", &frmProfibus::cmdGetFromZR, &frmProfibus::cmdOpen,
                                          linkLossFitProfibus),
        linkLossAfterLossRow<frmDevicenet>("DeviceNet Send", &frmDevicenet::cmdGetFromZR, &frmDevicenet::cmdSendToZR,
                                           linkLossFitDeviceNet),
        linkLossAfterLossRow<frmModbus>("Modbus Send", &frmModbus::cmdGetFromZR, &frmModbus::cmdSendToZR, linkLossFitModbus),
        linkLossAfterLossRow<frmTrevolant>("analogue positioner Send", &frmTrevolant::cmdGetFromZR,
                                           &frmTrevolant::cmdSendToZR, linkLossFitTrevolant),
        linkLossAfterLossRow<frmVeskOption>("fieldbus option Send", &frmVeskOption::cmdGetFromZR,
                                            &frmVeskOption::cmdSendToZR, linkLossFitVesk),
        linkLossAfterLossRow<frmDatalog>("data logger Get", nullptr, &frmDatalog::cmdGet),
        linkLossAfterLossRow<frmDatalog>("data logger Zero All", nullptr, &frmDatalog::cmdZeroAll),
        linkLossAfterLossRow<frmSpool>("event monitor Start", nullptr, &frmSpool::cmdStartSpool),
        linkLossAfterLossRow<frmCorchat>("request terminal Execute", nullptr, &frmCorchat::cmdExecute),
        linkLossAfterLossRow<frmTest>("test page battery", nullptr, &frmTest::cmdTestBattery),
        linkLossAfterLossRow<frmZRModemControl>("actuator modem Set ZR", nullptr, &frmZRModemControl::cmdSetZO2ModemMode),
        linkLossModemButtonRow("Communications window Dial", &Comms::cmdDial),
        linkLossModemButtonRow("Communications window Initialise Modem", &Comms::cmdInitModem),
        {"torque calibration Send", 1000,
         [](LinkLoss& f) {
             frmTorqueCal* window = linkLossTorqueCal();
             // Read while the link is still up, so the window holds calibration values when Send
             // is clicked.
             linkLossClick(window->cmdGet);
             f.loseNow();
             f.boxes.answers.assign(4, platform::MsgResult::Yes);
             linkLossClick(window->cmdSend);
             return window->cmdSend->isEnabled();
         }},
        {"service notes Send", 1000,
         [](LinkLoss& f) {
             linkLossNotesReadOverThisLink();
             auto* notes = linkLossShown(new dlgOperatorNotes);
             // Entered before the loss, so there is a changed note to send and the Send cannot end
             // merely for want of text.
             notes->setOperatorNoteText(QStringLiteral("Seal replaced"));
             f.loseNow();
             f.boxes.answers.assign(4, platform::MsgResult::Yes);
             linkLossClick(notes->cmdSend);
             return notes->cmdSend->isEnabled();
         }},
    });
}

// Both rows fill the explorer over the live link first, then lose the link and click one of its
// commands.
TEST_F(LinkLoss, TheExplorerAfterTheLossGivesTheNoticeAlone) {
    runRows({
        {"explorer Refresh", 1000,
         [](LinkLoss& f) {
             auto* explorer = linkLossShown(new frmVeskSettingTool);
             // The first refresh calls the handler directly and runs before the loss. Only the
             // command under test goes through its button, after loseNow().
             explorer->cmdRefresh_Click();
             f.loseNow();
             linkLossClick(explorer->cmdRefresh);
             return explorer->cmdRefresh->isEnabled();
         },
         true},
        {"explorer Clear Tool", 1000,
         [](LinkLoss& f) {
             auto* explorer = linkLossShown(new frmVeskSettingTool);
             explorer->cmdRefresh_Click();
             f.loseNow();
             // Clearing may ask for confirmation; the Yes answers keep a question from ending the
             // command in place of the lost link.
             f.boxes.answers.assign(4, platform::MsgResult::Yes);
             linkLossClick(explorer->cmdClear);
             return explorer->cmdRefresh->isEnabled();
         },
         true},
    });
}

// Get Settings' option check shows its alert while the link dies: one notice.
TEST_F(LinkLoss, GetSettingsOptionCheckGivesOneNotice) {
    // No loseNow() here: the count of 2 makes the link go during the Get itself, so the command
    // has already passed the check at its start. The loss then meets the option check's own alert,
    // and the user must still see a single notice. The part-turn page runs the same check with a
    // part-turn drive fitted.
    runRows({
        linkLossClickRow<frmConfigure>("configuration Get Settings in the option check", 2, &frmConfigure::cmdGetFromZR),
        linkLossClickRow<frmZRT>("part-turn Get Settings in the option check", 2, &frmZRT::cmdGetFromZR,
                                 linkLossFitPartTurn),
    });
}

}  // namespace
