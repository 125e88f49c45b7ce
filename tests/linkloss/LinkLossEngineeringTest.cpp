// The link dies part-way through the commands of the EEPROM image page and its engineering
// windows (sensor replacement, shadow RAM, SRAM fill, request terminal), the test page and the
// service notes: one message at most, nothing sent after the loss, each window usable again.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/common/GlobalsAndDefs.h"
#include "app/pages/eeprom/frmNewTorqueCal.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/monitor/dlgOperatorNotes.h"
#include "app/pages/monitor/frmCorchat.h"
#include "app/pages/monitor/frmShadow.h"
#include "app/pages/monitor/frmTest.h"
#include "tests/linkloss/LinkLossFixture.h"

namespace {

// The test page's lamp and display commands are for software V101 to V105.
frmTest* linkLossTestPage(LinkLoss& f) {
    f.sim.model().setVersion("V104");
    GlobalsAndDefs::MainSoftwareType = 0;
    return linkLossShown(new frmTest);
}

// A command of the EEPROM page's engineering toolbox, open to the wizard user: the link dies at its `dieAfter`-th request,
// its question answered Yes.
LinkLossRow linkLossToolboxRow(const char* name, int dieAfter, QPushButton* frmSoftware::*command) {
    return {name, dieAfter, [command](LinkLoss& f) {
                UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kWizardType);  // the toolbox's user
                auto* page = linkLossShown(new frmSoftware);
                f.boxes.answers.push_back(platform::MsgResult::Yes);
                linkLossClick(page->*command);
                UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kServiceUser);
                return (page->*command)->isEnabled() && page->CmdGet->isEnabled();
            }};
}

TEST_F(LinkLoss, EngineeringCommandsStopAtTheLoss) {
    runRows({
        linkLossClickRow<frmSoftware>("EEPROM page Get", 2, &frmSoftware::CmdGet),
        linkLossAfterGetRow<frmSoftware>("EEPROM page Send", 2, &frmSoftware::CmdGet, &frmSoftware::cmdSend),
        linkLossToolboxRow("EEPROM page Half Protect", 1, &frmSoftware::cmdHalfProt),
        linkLossToolboxRow("EEPROM page Factory Defaults", 1, &frmSoftware::cmdFD),
        linkLossToolboxRow("EEPROM page RAM view", 3, &frmSoftware::cmdRAMview),
        linkLossToolboxRow("EEPROM page view datalogger", 3, &frmSoftware::cmdViewDataloggerBottom),
        {"sensor replacement Calibrate", 2,
         [](LinkLoss&) {
             auto* window = linkLossShown(new frmNewTorqueCal);
             window->txtOldBarcode->setText(QStringLiteral("12345"));
             window->txtNewBarcode->setText(QStringLiteral("12400"));
             linkLossClick(window->cmdCalibrate);
             return window->cmdCalibrate->isEnabled();
         }},
        linkLossClickRow<frmShadow>("shadow RAM Display Data", 2, &frmShadow::Command1),
        linkLossClickRow<frmSRAMfill>("SRAM Fill", 1, &frmSRAMfill::cmdFill),
        linkLossClickRow<frmCorchat>("request terminal Execute", 1, &frmCorchat::cmdExecute),
        {"request terminal continuous update", 2,
         [](LinkLoss&) {
             auto* window = linkLossShown(new frmCorchat);
             // Stops a loop that does not end by itself; the time check then fails.
             QTimer::singleShot(5000, window, [window] { window->cmdStop_Click(); });
             linkLossClick(window->cmdStart);
             return window->cmdStart->isEnabled() && window->cmdExecute->isEnabled();
         }},
        {"test page lamps", 2,
         [](LinkLoss& f) {
             frmTest* page = linkLossTestPage(f);
             linkLossClick(page->cmdIRSet);
             return page->cmdIRSet->isEnabled();
         }},
        {"test page display pattern", 1,
         [](LinkLoss& f) {
             frmTest* page = linkLossTestPage(f);
             linkLossClick(page->cmdLCD[0]);
             return page->cmdLCD[0]->isEnabled();
         }},
        {"test page digit cycle", 3,
         [](LinkLoss& f) {
             frmTest* page = linkLossTestPage(f);
             QTimer::singleShot(5000, page, [page] { page->cmdLCD_Click(5); });  // Stop Cycle
             linkLossClick(page->cmdLCD[5]);
             return page->cmdLCD[5]->isEnabled() && page->cmdLCD[5]->text() == frmTest::kCycleDigits;
         }},
        {"test page battery", 1,
         [](LinkLoss& f) {
             frmTest* page = linkLossTestPage(f);
             linkLossClick(page->cmdTestBattery);
             return page->cmdTestBattery->isEnabled();
         }},
        {"service notes Send", 1,
         [](LinkLoss& f) {
             linkLossNotesReadOverThisLink();
             auto* notes = linkLossShown(new dlgOperatorNotes);
             notes->setOperatorNoteText(QStringLiteral("Seal replaced"));
             f.boxes.answers.push_back(platform::MsgResult::Yes);
             linkLossClick(notes->cmdSend);
             return notes->cmdSend->isEnabled();
         }},
        {"service notes Set ID Codes", 1,
         [](LinkLoss& f) {
             linkLossNotesReadOverThisLink();
             auto* notes = linkLossShown(new dlgOperatorNotes);
             for (const int code : {0, 1}) {
                 notes->chkSend[code]->setChecked(true);
                 notes->txtIDCodeVal[code]->setText(QStringLiteral("AB12"));
             }
             f.boxes.answers.push_back(platform::MsgResult::Yes);
             linkLossClick(notes->cmdSetIDCodes);
             return notes->cmdSetIDCodes->isEnabled();
         }},
    });
}

}  // namespace
