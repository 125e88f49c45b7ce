// The link dies part-way through the main command of each window that talks to the actuator.
// Every command stops at its first failed exchange with at most one message (the lost link's,
// which says to log in again), sends nothing more, writes no file, leaves its window usable, and
// ends within one exchange time-out of the loss.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/common/SpoolDefs.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmVirtualNameplate.h"
#include "app/pages/datalog/frmDatalog.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/pages/monitor/frmDoctor.h"
#include "app/pages/monitor/frmSpool.h"
#include "app/pages/options/frmModbus.h"
#include "tests/linkloss/LinkLossFixture.h"

namespace {

// A command of the configuration page's limits: the settings read on a whole link,
// the link dying at the command's first request, every question answered OK.
LinkLossRow linkLossConfigCommandRow(const char* name, QPushButton* frmConfigure::*command) {
    return {name, 0, [command](LinkLoss& f) {
                auto* page = linkLossShown(new frmConfigure);
                linkLossClick(page->cmdGetFromZR);
                page->txtTurns->setText(QStringLiteral("10"));
                page->txtCurrentPosition->setText(QStringLiteral("5"));
                f.boxes.messages.clear();
                f.dieAfterMore(1);
                f.boxes.answers.assign(3, platform::MsgResult::Ok);
                linkLossClick(page->*command);
                return (page->*command)->isEnabled() && page->cmdGetFromZR->isEnabled();
            }};
}

TEST_F(LinkLoss, ConfigurationPageCommandsStopAtTheLoss) {
    runRows({
        linkLossConfigCommandRow("Get Turns", &frmConfigure::cmdGetTurns),
        linkLossConfigCommandRow("Set Turns", &frmConfigure::cmdSetTurns),
        linkLossConfigCommandRow("Get Current Position", &frmConfigure::cmdGetCurrentPosition),
        linkLossConfigCommandRow("Set Current Position", &frmConfigure::cmdSetCurrentPosition),
        linkLossConfigCommandRow("Set Open Limit", &frmConfigure::cmdSetLimOpen),
        linkLossConfigCommandRow("Set Closed Limit", &frmConfigure::cmdSetLimClosed),
    });
}

TEST_F(LinkLoss, EveryCommandStopsAtTheLossWithOneMessage) {
    runRows({
        linkLossClickRow<frmConfigure>("configuration Get Settings", 3, &frmConfigure::cmdGetFromZR),
        linkLossAfterGetRow<frmConfigure>("configuration Send Settings", 4, &frmConfigure::cmdGetFromZR, &frmConfigure::cmdSendToZR),
        linkLossClickRow<frmTorqueProfile>("torque profile Get Setting", 2, &frmTorqueProfile::cmdGetFromZR),
        linkLossClickRow<frmVirtualNameplate>("virtual nameplate Get", 2, &frmVirtualNameplate::cmdGet),
        {"data logger Get Data From ZR", 4,
         [](LinkLoss& f) {
             auto* page = linkLossShown(new frmDatalog);
             page->txtFileName->setText(f.file());
             linkLossClick(page->cmdGet);
             return page->cmdGet->isEnabled();
         }},
        {"virtual setting tool key held", 1,
         [](LinkLoss&) {
             auto* page = linkLossShown(new frmSettingTool);
             QTimer::singleShot(4000, page, [page] { page->imgSetTool_MouseUp(Qt::LeftButton, 1000, 1000); });
             page->imgSetTool_MouseDown(Qt::LeftButton, 1000, 1000);  // Increase
             return page->cmdUpdate->isEnabled() && !page->Repeating;
         }},
        linkLossClickRow<frmSettingTool>("virtual setting tool Update", 1, &frmSettingTool::cmdUpdate),
        linkLossClickRow<frmSettingTool>("virtual setting tool Get Password", 2, &frmSettingTool::cmdGetPassword),
        {"event monitor Start", 1,
         [](LinkLoss&) {
             auto* page = linkLossShown(new frmSpool);
             linkLossClick(page->cmdStartSpool);
             return page->cmdStartSpool->isEnabled() && !CommDef::SpoolActive;
         }},
        linkLossClickRow<frmDoctor>("diagnostics Begin Diagnostics", 2, &frmDoctor::cmdStart),
        linkLossClickRow<frmModbus>("Modbus card Get Settings", 3, &frmModbus::cmdGetFromZR),
        {"torque calibration Get", 1,
         [](LinkLoss&) {
             frmTorqueCal* window = linkLossTorqueCal();
             linkLossClick(window->cmdGet);
             return window->cmdGet->isEnabled();
         }},
        {"torque calibration Send", 0,
         [](LinkLoss& f) {
             frmTorqueCal* window = linkLossTorqueCal();
             linkLossClick(window->cmdGet);
             f.boxes.messages.clear();
             f.dieAfterMore(2);
             f.boxes.answers.push_back(platform::MsgResult::Yes);
             linkLossClick(window->cmdSend);
             return window->cmdSend->isEnabled() && window->cmdGet->isEnabled();
         }},
        linkLossAfterGetRow<frmTorqueProfile>("torque profile Send Setting", 2, &frmTorqueProfile::cmdGetFromZR,
                                          &frmTorqueProfile::cmdSendToZR),
        {"data logger Clear", 0,
         [](LinkLoss& f) {
             auto* page = linkLossShown(new frmDatalog);
             f.dieAfterMore(1);
             f.boxes.answers.assign(3, platform::MsgResult::Yes);
             linkLossClick(page->cmdClear);
             return page->cmdClear->isEnabled() && page->cmdGet->isEnabled();
         }},
        {"data logger Zero All", 0,
         [](LinkLoss& f) {
             auto* page = linkLossShown(new frmDatalog);
             f.dieAfterMore(2);  // in the clearing itself, after the constant is read
             f.boxes.answers.assign(3, platform::MsgResult::Yes);
             linkLossClick(page->cmdZeroAll);
             return page->cmdZeroAll->isEnabled() && page->cmdGet->isEnabled();
         }},
    });
}

// A live event-monitor run whose link goes: the run ends at its next tick instead of waiting
// for records that cannot come, with the lost link's one message.
TEST_F(LinkLoss, ALiveEventMonitorRunEndsWhenTheLinkGoes) {
    link.dieAfter = 1000;
    auto* page = linkLossShown(new frmSpool);
    linkLossClick(page->cmdStartSpool);
    ASSERT_TRUE(CommDef::SpoolActive);
    ASSERT_TRUE(page->run().Running());
    const int writes = link.writes;

    LinkState::ReportPortError(QSerialPort::ReadError);
    page->tmrCheckForData_Timer();

    EXPECT_FALSE(page->run().Running());
    EXPECT_FALSE(CommDef::SpoolActive);
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Spool Stopped - link lost"));
    EXPECT_TRUE(page->cmdStartSpool->isEnabled());
    EXPECT_EQ(boxes.texts(), QStringList{LinkState::NoticeText()});
    EXPECT_EQ(link.writes, writes) << "nothing is sent";
}

}  // namespace
