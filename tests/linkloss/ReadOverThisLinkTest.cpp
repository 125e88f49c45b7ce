// Settings read over an earlier link (before the last log-in) came from whatever actuator was
// connected then. Every page that sends back what it read refuses, with one message and before
// any question, until it has read over the link now up; after a Get it sends again.
#include <QLabel>
#include <QPushButton>

#include "app/comms/LinkGate.h"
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
        {"torque calibration", {},
         [] {
             frmTorqueCal* w = linkLossTorqueCal();
             return std::pair<QAbstractButton*, QAbstractButton*>{w->cmdGet, w->cmdSend};
         }},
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
        boxes.messages.clear();
        boxes.answers.assign(4, platform::MsgResult::Yes);
        const int writesBefore = link.writes;
        linkLossClick(send);
        EXPECT_EQ(boxes.texts(), QStringList{LinkGate::ReadBeforeSendingText()}) << "one message, before any question";
        EXPECT_EQ(link.writes, writesBefore) << "nothing is sent";

        // Read again over this link: the Send goes ahead (its question is asked).
        linkLossClick(get);
        boxes.messages.clear();
        boxes.answers.assign(4, platform::MsgResult::Yes);
        linkLossClick(send);
        EXPECT_FALSE(boxes.texts().contains(LinkGate::ReadBeforeSendingText()));
        EXPECT_GT(link.writes, writesBefore) << "the Send went out";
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

}  // namespace
