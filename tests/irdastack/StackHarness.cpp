/*
 * Runs the protocol stack in memory against a simulated peer, on a clock that moves only when told
 * to. The set-up code clears the layers' shared static state, then installs hooks that record what
 * the stack reports. After that, startStack must run before a connection is made, and repeated
 * passes carry bytes both ways: serial output goes to the peer at once, while the peer's answer
 * waits in toStack and is fed back a byte per pass. Tear-down drops the hooks before the fixture
 * they point to goes away.
 */
#include "tests/irdastack/StackHarness.h"

#include "layers/AppChannel.h"
#include "layers/Ias.h"
#include "layers/IrComm.h"
#include "layers/IrLapContext.h"
#include "layers/IrLmp.h"
#include "layers/LapTimer.h"
#include "layers/LapUpperHooks.h"
#include "layers/PollTable.h"
#include "layers/ProtocolStack.h"
#include "layers/Random.h"
#include "layers/SerialOut.h"
#include "layers/SirFramer.h"
#include "layers/StackTimers.h"
#include "layers/Timebase.h"
#include "layers/Turnaround.h"
#include "layers/UpperLayers.h"

using namespace irda;

namespace irdatest {

// The address of a static byte gives the same non-null pointer on each call, so a test can compare
// it with what lands in confirmAskers. There is no LsapRecord behind it, so it must not be
// dereferenced.
irda::LsapRecord* fakeAsker() {
    static char tag;
    return reinterpret_cast<irda::LsapRecord*>(&tag);
}

void resetLowerLayers() {
    Timebase::useMonotonicClock(false);  // time moves only when a test moves it
    Timebase::reset();
    StackTimers::reset();
    StackPolls::reset();
    LapTimer::reset();
    Random::reset();
    SerialOut::reset();
    Framer::reset();
    IrLap::reset();
    LapUpper::reset();
    Turnaround::reset();
}

void StackHarness::SetUp() {
    resetLowerLayers();
    // The requested duration is ignored. Each call moves the hand-driven clock by 1 ms, and
    // without that a wait on this clock would have nothing to end it.
    Turnaround::idleHook = [](std::chrono::nanoseconds) { AdvanceTick(1); };

    LapUpperHooks& h = LapUpper::hooks;
    h.initUpper = [this] { ++upperStarts; };
    h.broadcastLsapEvent = [this](std::uint8_t type, const std::uint8_t*, std::uint8_t) { broadcasts.push_back(type); };
    h.discoveryConfirm = [this](LsapRecord* asker, const DiscoveryLog& log) {
        confirmAskers.push_back(asker);
        confirms.push_back(log);
    };
    h.demuxLmpFrame = [this](const std::uint8_t* frame, std::uint8_t length) {
        // This QByteArray constructor copies the bytes, so the record stays valid when the stack
        // reuses its frame buffer.
        delivered.append(QByteArray(reinterpret_cast<const char*>(frame), length));
    };
    h.onFrameSent = [this](FrameDescriptor* frame) { framesDone.push_back(frame); };
    h.onLinkDown = [this] { linkDownTicks.push_back(GetTickMs()); };
    h.postClientEvent = [this](std::int16_t event, const DiscoveryEntry&) {
        if (event == kClientEvBeamInterrupt) beamInterruptTicks.push_back(GetTickMs());
    };

    peer.setOutput([this](const QByteArray& bytes) {
        for (const char c : bytes) toStack.push_back(std::uint8_t(c));
        peerOutput_.feed(bytes);
        // The tick logged is when the peer produced the frame, not when the stack finished reading
        // it. The stack needs one pass per byte, so it has a 20-byte frame complete about 20
        // passes later.
        for (const QByteArray& frame : peerOutput_.takeFrames()) line.append({false, frame, GetTickMs()});
    });
}

void StackHarness::TearDown() {
    // The hooks hold this fixture.
    LapUpper::reset();
    Turnaround::reset();
}

void StackHarness::startStack() {
    ASSERT_EQ(InitProtocolStack(), 1);
    ASSERT_TRUE(runUntil([this] { return !lap().mediumBusy; }, kMediaBusyMs + 5));
}

// The bytes are copied out before the count is cleared, which frees the buffer for the framer's
// next output.
QByteArray TakeSerialOut() {
    if (!SerialOut::transmitPending) return {};
    const QByteArray bytes(reinterpret_cast<const char*>(SerialOut::buffer.data()), SerialOut::count);
    SerialOut::transmitPending = false;
    SerialOut::writePosition = 0;
    SerialOut::count = 0;
    return bytes;
}

// Output is taken before input is fed, so the first byte of the peer's answer can reach the framer
// in the same pass.
void StackHarness::pass() {
    RunPolls();
    if (const QByteArray bytes = TakeSerialOut(); !bytes.isEmpty()) {
        // Logged before the peer sees them: it answers within receive().
        stackOutput_.feed(bytes);
        for (const QByteArray& frame : stackOutput_.takeFrames()) line.append({true, frame, GetTickMs()});
        peer.receive(bytes);
    }
    if (!toStack.empty()) {
        PumpFramer(PumpMode::Receive, toStack.front());
        toStack.pop_front();
    }
    AdvanceTick(1);
}

// Time is measured by the tick, not by counting passes, since a turnaround wait inside a pass
// moves the tick further. The unsigned difference holds across the wrap: from 0xFFFFFFF0 to 0x10
// is 32 ms.
void RunPassesFor(const std::function<void()>& pass, std::uint32_t ms) {
    const std::uint32_t start = GetTickMs();
    while (GetTickMs() - start < ms) pass();
}

// The condition is tested before the limit, so one that the last pass fulfils still counts, and
// one that already holds runs no pass.
bool RunPassesUntil(const std::function<void()>& pass, const std::function<bool()>& done, std::uint32_t limitMs) {
    const std::uint32_t start = GetTickMs();
    while (!done()) {
        if (GetTickMs() - start >= limitMs) return false;
        pass();
    }
    return true;
}

void StackHarness::runFor(std::uint32_t ms) { RunPassesFor([this] { pass(); }, ms); }

bool StackHarness::runUntil(const std::function<bool()>& done, std::uint32_t limitMs) {
    return RunPassesUntil([this] { pass(); }, done, limitMs);
}

void StackHarness::connectAsPrimary(std::uint8_t threshold) {
    startStack();
    // Set before the connect request, because the peer's UA carries this value.
    peer.behaviour.uaThreshold = threshold;
    ASSERT_EQ(RequestConnect(peer.deviceAddress), kLapAccepted);
    ASSERT_TRUE(runUntil([this] { return lap().state == LapState::NrmPrimary; }, 1000));
}

void StackHarness::connectAsSecondary(std::uint8_t threshold) {
    startStack();
    // The address is read only after startStack, since starting the stack draws it.
    peer.sendSnrm(lap().deviceAddress, 0x42, threshold);
    ASSERT_TRUE(runUntil([this] { return lap().state == LapState::NrmSecondary && peer.connected(); }, 1000));
}

// The descriptor points into the stored data, so both must stay put while IrLAP holds the frame.
// Adding to the end of a deque leaves its existing elements in place. Each size has to fit in one
// byte: 300 would be stored as 44.
QueuedFrame& StackHarness::queueFrame(const QByteArray& upperHeader, const QByteArray& data) {
    QueuedFrame& f = queued_.emplace_back();
    f.data = data;
    f.descriptor.headerLength = std::uint8_t(upperHeader.size());
    for (int i = 0; i < upperHeader.size(); ++i) f.descriptor.header[kLapHeaderBytes + i] = std::uint8_t(upperHeader[i]);
    f.descriptor.data = reinterpret_cast<const std::uint8_t*>(f.data.constData());
    f.descriptor.dataLength = std::uint8_t(f.data.size());
    EXPECT_EQ(QueueLapFrame(&f.descriptor), kLapAccepted);
    return f;
}

QList<LineFrame> StackHarness::stackFrames() const {
    QList<LineFrame> frames;
    for (const LineFrame& f : line)
        if (f.fromStack) frames.append(f);
    return frames;
}

QList<LineFrame> StackHarness::peerFrames() const {
    QList<LineFrame> frames;
    for (const LineFrame& f : line)
        if (!f.fromStack) frames.append(f);
    return frames;
}

irda::IrLapContext& StackHarness::lap() { return IrLap::lap; }

// The base set-up has to run first, as it resets the lower layers and connects the peer's output.
// The client event hook is set last so that it replaces the base recorder.
void UpperLayersHarness::SetUp() {
    StackHarness::SetUp();
    IrLmp::reset();
    Ias::reset();
    InstallUpperLayers();
    LapUpper::hooks.postClientEvent = [this](std::int16_t event, const DiscoveryEntry&) {
        clientEvents.push_back(event);
        if (event == kClientEvBeamInterrupt) beamInterruptTicks.push_back(GetTickMs());
    };
}

void ActuatorPortHarness::SetUp() {
    resetLowerLayers();
    IrLmp::reset();
    Ias::reset();
    IrComm::reset();
    App::reset();
    Turnaround::idleHook = [](std::chrono::nanoseconds) { AdvanceTick(1); };
    InstallUpperLayers();
    LapUpper::hooks.postClientEvent = [this](std::int16_t code, const DiscoveryEntry& device) {
        // The nickname follows the two hint bytes and the character set.
        QByteArray nickname;
        // Stops at a zero byte or at infoLength, whichever comes first. With infoLength 7 and 'A',
        // 'B', 0, 'C' from index 3, the nickname is "AB"; a length of 3 or less leaves it empty.
        for (int i = 3; i < device.infoLength && device.info[std::size_t(i)] != 0; ++i)
            nickname.append(char(device.info[std::size_t(i)]));
        clientEvents.push_back({code, nickname});
    };
    peer.setOutput([this](const QByteArray& bytes) {
        for (const char c : bytes) toStack.push_back(std::uint8_t(c));
    });
}

void ActuatorPortHarness::TearDown() {
    // The hooks hold this fixture.
    LapUpper::reset();
    Turnaround::reset();
    App::reset();
}

void ActuatorPortHarness::startStack() {
    ASSERT_EQ(InitProtocolStack(), 1);
    ASSERT_TRUE(runUntil([] { return !IrLap::lap.mediumBusy; }, kMediaBusyMs + 5));
}

// Keeps the order of StackHarness::pass but logs no frames.
void ActuatorPortHarness::pass() {
    RunPolls();
    if (const QByteArray bytes = TakeSerialOut(); !bytes.isEmpty()) peer.receive(bytes);
    if (!toStack.empty()) {
        PumpFramer(PumpMode::Receive, toStack.front());
        toStack.pop_front();
    }
    AdvanceTick(1);
}

void ActuatorPortHarness::runFor(std::uint32_t ms) { RunPassesFor([this] { pass(); }, ms); }

bool ActuatorPortHarness::runUntil(const std::function<bool()>& done, std::uint32_t limitMs) {
    return RunPassesUntil([this] { pass(); }, done, limitMs);
}

std::vector<std::int16_t> ActuatorPortHarness::clientEventCodes() const {
    std::vector<std::int16_t> codes;
    for (const ClientEvent& e : clientEvents) codes.push_back(e.code);
    return codes;
}

}  // namespace irdatest
