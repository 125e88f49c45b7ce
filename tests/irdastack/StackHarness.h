#pragma once
// A fixture that runs the stack's lower layers against the simulated IrDA peer in memory, as
// the worker would: each pass runs the polls, hands the serial out buffer to the peer and feeds
// the stack one byte of the peer's answer, then lets one millisecond of the tick pass. The
// turnaround wait advances the tick itself, so nothing ever sleeps.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "layers/DiscoveryLog.h"
#include "layers/FrameDescriptor.h"
#include "layers/IrLap.h"
#include "sim/ActuatorSim.h"
#include "sim/IrDAActuatorPeer.h"
#include "sim/IrDAPeerSim.h"
#include "sim/IrDASirCodec.h"

namespace irdatest {

// A 32-bit device address as it goes on the wire, low byte first.
inline QByteArray Address(std::uint32_t a) {
    QByteArray b;
    for (int i = 0; i < 4; ++i) b.append(char(a >> (8 * i)));
    return b;
}

// An endpoint for IrLAP to hand back; never looked into.
irda::LsapRecord* fakeAsker();

// A frame on the line, as seen by the simulated medium.
struct LineFrame {
    bool fromStack;
    QByteArray bytes;  // address, control and the rest, without FCS
    std::uint32_t tick;
};

// A frame an upper layer hands to IrLAP: its header from header[2] on, and its data.
struct QueuedFrame {
    irda::FrameDescriptor descriptor;
    QByteArray data;
};

// Every module of the lower layers reset, in the order a stack start would leave them.
void resetLowerLayers();

// What the framer has put out since it was last taken, taken as the worker takes it (the out
// buffer emptied); empty when nothing is pending.
QByteArray TakeSerialOut();

// Runs `pass` (one millisecond of stack time each) for `ms`, or until `done`: false when
// `limitMs` ran out first.
void RunPassesFor(const std::function<void()>& pass, std::uint32_t ms);
bool RunPassesUntil(const std::function<void()>& pass, const std::function<bool()>& done, std::uint32_t limitMs);

class StackHarness : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // InitProtocolStack, then the 590 ms start-up media-busy wait.
    void startStack();
    // One worker pass: polls, out buffer to the peer, one byte in, 1 ms.
    void pass();
    void runFor(std::uint32_t ms);
    // Passes until `done`; false when `limitMs` ran out first.
    bool runUntil(const std::function<bool()>& done, std::uint32_t limitMs);

    // The stack as primary, connected to the peer (whose UA carries `threshold`).
    void connectAsPrimary(std::uint8_t threshold = 0xFF);
    // The peer as primary, connected to the stack with connection address 0x42.
    void connectAsSecondary(std::uint8_t threshold = 0xFF);

    // Queues a frame for IrLAP as IrLMP would; it stays owned by the fixture.
    QueuedFrame& queueFrame(const QByteArray& upperHeader, const QByteArray& data);

    // Frames on the line, from the stack and from the peer.
    QList<LineFrame> stackFrames() const;
    QList<LineFrame> peerFrames() const;

    irda::IrLapContext& lap();

    sim::IrDAPeerSim peer;
    std::deque<std::uint8_t> toStack;  // the peer's bytes on their way to the stack
    QList<LineFrame> line;             // every frame either way, in order

    // What IrLAP told the upper layers.
    std::vector<std::uint8_t> broadcasts;
    std::vector<irda::DiscoveryLog> confirms;
    std::vector<irda::LsapRecord*> confirmAskers;
    QList<QByteArray> delivered;  // I-frames handed to IrLMP, whole
    std::vector<irda::FrameDescriptor*> framesDone;
    std::vector<std::uint32_t> linkDownTicks;
    std::vector<std::uint32_t> beamInterruptTicks;
    int upperStarts = 0;

private:
    std::deque<QueuedFrame> queued_;
    sim::sir::Decoder stackOutput_;
    sim::sir::Decoder peerOutput_;
};

// The harness with the real IrLMP and IAS above IrLAP (InstallUpperLayers): startStack then
// starts IAS, and the endpoints hear the link's events. Events posted to the client program
// are kept in clientEvents (beam interrupts still also in beamInterruptTicks).
class UpperLayersHarness : public StackHarness {
protected:
    void SetUp() override;

    std::vector<std::int16_t> clientEvents;
};

// Every layer of the stack, the IrCOMM client and the application channel included, against a
// simulated actuator's infrared port (IrLAP, IrLMP, IAS, TinyTP and an IrCOMM server, with an
// ActuatorSim behind it), run in memory as StackHarness runs the lower layers: each pass runs
// the polls, hands the out buffer to the peer, feeds the stack one byte and lets 1 ms pass.
// The peer still sends crafted IrLMP PDUs queued with queueIFrame before its own frames.
class ActuatorPortHarness : public ::testing::Test {
protected:
    // An event posted to the client program, with the nickname of the device it names.
    struct ClientEvent {
        std::int16_t code;
        QByteArray nickname;
    };

    void SetUp() override;
    void TearDown() override;

    // The upper layers installed, InitProtocolStack, then the start-up media-busy wait.
    void startStack();
    void pass();
    void runFor(std::uint32_t ms);
    // Passes until `done`; false when `limitMs` ran out first.
    bool runUntil(const std::function<bool()>& done, std::uint32_t limitMs);
    std::vector<std::int16_t> clientEventCodes() const;

    sim::ActuatorSim actuator;
    sim::IrDAActuatorPeer peer{actuator};
    std::deque<std::uint8_t> toStack;  // the peer's bytes on their way to the stack
    std::vector<ClientEvent> clientEvents;
};

}  // namespace irdatest
