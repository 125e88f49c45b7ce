// A transfer broken in the middle of a message (the infrared beam broken, the line cut) against
// the simulated actuator and setting tool: whatever of the message came is never taken for the
// answer to the next command, which is read at its first request.
#include <gtest/gtest.h>

#include <functional>

#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/CommDef.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/OptionDefs.h"
#include "app/common/SpoolDefs.h"
#include "app/comms/BlockFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CoreExchange.h"
#include "platform/EventWait.h"
#include "sim/ActuatorSim.h"
#include "sim/SettingToolSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/MsgBoxRecorder.h"

namespace {

// Requests whose function byte is `function` among the frames a peer received.
int requestsOf(const sim::PeerSim& peer, std::uint8_t function) {
    int n = 0;
    for (const QByteArray& frame : peer.requestLog())
        if (frame.size() == 11 && std::uint8_t(frame[5]) == function) ++n;
    return n;
}

// Lets the peer's bytes arrive: every delivery waiting on the event loop is handled.
void letBytesArrive() { platform::PumpEvents(50); }

class BrokenTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        resetReceiveState();
        CommsLinks::reset();
        GlobalsAndDefs::reset();
        CommDef::LinkMode = 2;
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 3;
        CommDef::SpoolActive = true;
        actuator.faults() = sim::PeerFaults{};
        *tool.store().configuration(1) = configuration();
        *tool.store().datalog(1) = sim::ToolDatalog{configuration(), sim::SettingToolStore::makeDatalogData(20, 5)};
    }
    void TearDown() override {
        CommsLinks::reset();
        CommDef::SpoolActive = false;
    }

    static sim::ToolConfiguration configuration() {
        sim::ToolConfiguration c;
        c.version = {'V', '2', '0', '5'};
        for (int i = 0; i < 512; ++i) c.image[std::size_t(i)] = std::uint8_t(i * 3 + 1);
        return c;
    }

    MsgBoxRecorder boxes;
    sim::ActuatorSim actuator;
    sim::SettingToolSim tool;
    MemoryLink toActuator{actuator};
    MemoryLink toTool{tool};
};

struct BrokenStream {
    const char* name;
    bool tool;    // the setting tool's stream, else the actuator's
    int passing;  // bytes of the stream that pass before the beam breaks
    // Asks for the stream (the break happens on the way); what it returns is not looked at.
    std::function<void(sim::ActuatorSim&)> ask;
};

// Each stream broken in the middle of a message, then an ordinary request: it is answered at its
// first attempt, and nothing of the broken message is taken for its reply.
TEST_F(BrokenTransfer, TheNextRequestAfterAMessageBrokenInTheMiddleIsAnsweredAtOnce) {
    const BrokenStream rows[] = {
        {"BLOCK stream, cut in its ninth block", false, 8 * 136 + 16,
         [](sim::ActuatorSim&) {
             FuncRequest r = MakeRequest(0x2A, 0, 20, 0xFF);
             ZRfunc(r);
             letBytesArrive();
         }},
        {"BLOCK, one block", false, 60, [](sim::ActuatorSim&) { BlockDefsAndFuncs::FetchBlock(0xE0); }},
        {"EPROM block 0", false, 68, [](sim::ActuatorSim&) { BlockDefsAndFuncs::FetchEEBlock(0); }},
        {"SPOOL record", false, 23 + 10,
         [](sim::ActuatorSim& a) {
             FuncRequest r = MakeRequest(0x29, 0x01, 0, 0, 0);
             ZRfunc(r);
             a.spoolTick();
             a.spoolTick();
             letBytesArrive();
         }},
        {"FILE", true, 188,
         [](sim::ActuatorSim&) {
             CommFuncs::ExtractToolEeprom(1);
             letBytesArrive();
         }},
        {"LOGG", true, 100,
         [](sim::ActuatorSim&) {
             CommDef::ToolExpectedLength = 528;
             CommFuncs::ExtractToolDatalog(1, 1);
             letBytesArrive();
         }},
    };
    for (const BrokenStream& row : rows) {
        SCOPED_TRACE(row.name);
        resetReceiveState();
        CommDef::LinkMode = 2;
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 3;
        CommDef::SpoolActive = true;
        MemoryLink& link = row.tool ? toTool : toActuator;
        sim::PeerSim& peer = row.tool ? static_cast<sim::PeerSim&>(tool) : actuator;
        CommsLinks::reset();
        CommsLinks::setSerialLinkFactory([&link] { return &link; });
        peer.faults() = sim::PeerFaults{};
        peer.faults().breakStreamAfter = row.passing;
        boxes.messages.clear();

        row.ask(actuator);
        peer.clearRequestLog();
        if (row.tool) {
            EXPECT_TRUE(CommFuncs::ReadToolDataTable());
            EXPECT_EQ(requestsOf(tool, 0x71), 1);
            EXPECT_EQ(OptionDefs::ToolConfigSlots & 1, 1) << "the slot table read is the tool's";
        } else {
            EXPECT_TRUE(CommFuncs::GetSoftwareVersion());
            EXPECT_EQ(requestsOf(actuator, 0x0B), 1);
            EXPECT_EQ(GlobalsAndDefs::MainSoftwareVersion, QStringLiteral("V205"));
        }
        EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
    }
}

}  // namespace
