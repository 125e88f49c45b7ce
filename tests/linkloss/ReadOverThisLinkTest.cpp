// Settings read over an earlier link (before the last log-in) came from whatever actuator was
// connected then. Every page that sends back what it read refuses, with one message and before
// any question, until it has read over the link now up; after a Get it sends again.
#include <QLabel>
#include <QPushButton>

#include "app/comms/LinkGate.h"
#include "app/comms/ModemDialling.h"
#include "app/links/Comms.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/pages/monitor/dlgOperatorNotes.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/LinkLossFixture.h"

namespace {

struct ReadOverThisLinkRow {
    const char* name;
    LinkLossFit fit;
    // Opens the window; its Get and Send buttons.
    std::function<std::pair<QAbstractButton*, QAbstractButton*>()> open;
};

template <typename W, typename G, typename S>
ReadOverThisLinkRow readRow(const char* name, G get, S send, LinkLossFit fit = {}) {
    return {name, fit, [get, send] {
                auto* w = linkLossShown(new W);
                return std::pair<QAbstractButton*, QAbstractButton*>{w->*get, w->*send};
            }};
}

ReadOverThisLinkRow torqueCalibrationRow() {
    return {"torque calibration", {}, [] {
                frmTorqueCal* w = linkLossTorqueCal();
                return std::pair<QAbstractButton*, QAbstractButton*>{w->cmdGet, w->cmdSend};
            }};
}

// On a link over which nothing has been read, the Send refuses with one message, before any
// question, and sends nothing; after a Get over this link it goes ahead (its question is asked).
void expectSendWaitsForAGet(DyingLink& link, MsgBoxRecorder& boxes, QAbstractButton* get, QAbstractButton* send) {
    boxes.messages.clear();
    boxes.answers.assign(4, platform::MsgResult::Yes);
    const int writesBefore = link.writes;
    linkLossClick(send);
    EXPECT_EQ(boxes.texts(), QStringList{LinkGate::ReadBeforeSendingText()}) << "one message, before any question";
    EXPECT_EQ(link.writes, writesBefore) << "nothing is sent";

    linkLossClick(get);
    boxes.messages.clear();
    boxes.answers.assign(4, platform::MsgResult::Yes);
    linkLossClick(send);
    EXPECT_FALSE(boxes.texts().contains(LinkGate::ReadBeforeSendingText()));
    EXPECT_GT(link.writes, writesBefore) << "the Send went out";
}

TEST_F(LinkLoss, EverySendWaitsForAGetOverTheLinkNowUp) {
    const std::vector<ReadOverThisLinkRow> rows{
        readRow<frmConfigure>("configuration", &frmConfigure::cmdGetFromZR, &frmConfigure::cmdSendToZR),
        readRow<frmZRT>("part-turn", &frmZRT::cmdGetFromZR, &frmZRT::cmdSendToZR,
                        linkLossFitPartTurn),
        readRow<frmTorqueProfile>("torque profile", &frmTorqueProfile::cmdGetFromZR, &frmTorqueProfile::cmdSendToZR),
        readRow<frmSoftware>("EEPROM page", &frmSoftware::CmdGet, &frmSoftware::cmdSend),
        readRow<frmCorvasc>("two-wire network", &frmCorvasc::cmdGetCorvascFromZR, &frmCorvasc::cmdSendCorvascToZR,
                            linkLossFitCorvasc),
        readRow<frmProfibus>("Profibus", &frmProfibus::cmdGetFromZR, &frmProfibus::cmdSendToZR,
                             linkLossFitProfibus),
        readRow<frmDevicenet>("DeviceNet", &frmDevicenet::cmdGetFromZR, &frmDevicenet::cmdSendToZR,
                              linkLossFitDeviceNet),
        readRow<frmModbus>("Modbus", &frmModbus::cmdGetFromZR, &frmModbus::cmdSendToZR,
                           linkLossFitModbus),
        readRow<frmTrevolant>("analogue positioner", &frmTrevolant::cmdGetFromZR, &frmTrevolant::cmdSendToZR,
                              linkLossFitTrevolant),
        readRow<frmVeskOption>("fieldbus option", &frmVeskOption::cmdGetFromZR, &frmVeskOption::cmdSendToZR,
                               linkLossFitVesk),
        torqueCalibrationRow(),
    };
    link.dieAfter = 1 << 30;  // the link stays whole
    for (const ReadOverThisLinkRow& row : rows) {
        SCOPED_TRACE(row.name);
        LinkState::Clear();
        resetConfigurationState();
        sim.model().channel3 = sim::OptionChannel{};
        if (row.fit) row.fit(sim.model());
        auto [get, send] = row.open();
        linkLossClick(get);
        ASSERT_TRUE(LinkGate::ReadOverThisLink(LinkGate::Read::Settings) ||
                    LinkGate::ReadOverThisLink(LinkGate::Read::TorqueCalibration))
            << "the Get read over this link";

        // A new log-in: the settings shown are the earlier link's.
        LinkState::Clear();
        expectSendWaitsForAGet(link, boxes, get, send);
        deleteTopLevelWindows();
        Pages::reset();
    }
}

// The service notes are read with the configuration: their three sends follow the same rule.
TEST_F(LinkLoss, ServiceNotesSendWaitsForAGetOverTheLinkNowUp) {
    link.dieAfter = 1 << 30;
    auto* notes = linkLossShown(new dlgOperatorNotes);
    for (QAbstractButton* send : {static_cast<QAbstractButton*>(notes->cmdSend), static_cast<QAbstractButton*>(notes->cmdSetIDCodes),
                                  static_cast<QAbstractButton*>(notes->cmdSetManufacturing)}) {
        SCOPED_TRACE(send->objectName().toStdString());
        boxes.messages.clear();
        boxes.answers.assign(4, platform::MsgResult::Yes);
        linkLossClick(send);
        EXPECT_EQ(boxes.texts(), QStringList{LinkGate::ReadBeforeSendingText()});
        EXPECT_EQ(link.writes, 0);
    }
}

// A new modem call is a new link: Disconnect in the Communications window and Dial again, under
// the same log-in, and what was read over the first call is not sent over the second (the number
// dialled may reach another actuator). Each kind of read is forgotten; a Get over the new call
// lets the Send go again. The modem's words reach the window as its receive path hands them on.
TEST_F(LinkLoss, ANewModemCallForgetsEveryRead) {
    const ReadOverThisLinkRow rows[] = {
        readRow<frmConfigure>("configuration", &frmConfigure::cmdGetFromZR, &frmConfigure::cmdSendToZR),
        torqueCalibrationRow(),
    };
    link.dieAfter = 1 << 30;  // the link stays whole
    CommDef::ConnectMode = 2;
    CommDef::UsbIrdaMode = false;
    const struct QuickDialling {
        ~QuickDialling() { ModemDialling::reset(); }
    } quickDialling;
    ModemDialling::Timings& t = ModemDialling::timings();
    t.answerWaitMs = 50;
    t.hangupPauseMs = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LinkState::Clear();
        resetConfigurationState();
        auto* panel = new Comms;  // the Communications window of the call
        panel->tmrCommsRetry.stop();  // its port is the test's link
        panel->ProcessModemMsg("\r\nCONNECT 9600\r\n");  // the log-in's call
        auto [get, send] = row.open();
        linkLossClick(get);
        ASSERT_TRUE(LinkGate::ReadOverThisLink(LinkGate::Read::Settings) ||
                    LinkGate::ReadOverThisLink(LinkGate::Read::TorqueCalibration))
            << "the Get read over the first call";

        panel->cmdHangUp->click();
        panel->ProcessModemMsg("\r\nOK\r\n");  // the hang-up's answer
        QTimer::singleShot(0, panel, [panel] { panel->ProcessModemMsg("\r\nOK\r\n"); });  // the init's answer
        panel->cmdDial->click();
        ASSERT_EQ(panel->lblStatus[1]->text(), QStringLiteral("DIALLING"));
        panel->ProcessModemMsg("\r\nCONNECT 9600\r\n");
        ASSERT_TRUE(panel->modemCallUp());

        expectSendWaitsForAGet(link, boxes, get, send);
        deleteTopLevelWindows();
        Pages::reset();
    }
}

}  // namespace
