// IrLMP and TinyTP credits: the endpoint table, the receive demultiplexer with its protocol
// violations, credit gating on the sending side and the flush when an endpoint or the link ends.
#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

#include "layers/ClientEvents.h"
#include "layers/IrLap.h"
#include "layers/IrLapContext.h"
#include "layers/IrLmp.h"
#include "tests/irdastack/StackHarness.h"

using namespace irda;

namespace {

// What an endpoint's callback was given.
struct Seen {
    std::uint8_t selector;
    std::uint8_t type;
    // Record copies the bytes here, so a test can compare them after the callback has returned.
    QByteArray data;
    // Compared by address with the descriptors a test queued, to tell which frame was reported.
    FrameDescriptor* frame;
};

// A callback receives just the endpoint and the event, so Record needs a global to write to. It
// outlives each test, which is why the fixtures clear it in SetUp.
std::vector<Seen> seen;

void Record(LsapRecord* lsap, const LsapEvent& event) {
    seen.push_back({lsap->ownSelector, event.type,
                    QByteArray(reinterpret_cast<const char*>(event.data), event.length), event.frame});
}

// Keeps the order of delivery, so tests can compare a whole sequence of events at once.
std::vector<std::uint8_t> Types(std::uint8_t selector) {
    std::vector<std::uint8_t> types;
    for (const Seen& s : seen)
        if (s.selector == selector) types.push_back(s.type);
    return types;
}

// Flags as letters: R connect requested, C connected, I connect indicated.
std::string Flags(const LsapRecord& lsap) {
    // The letters are added in a fixed order, so equal states give equal strings, and an idle
    // endpoint gives "".
    std::string flags;
    if (lsap.connectRequested) flags += 'R';
    if (lsap.connected) flags += 'C';
    if (lsap.connectIndicated) flags += 'I';
    return flags;
}

// Letters that are absent clear their flag, so "" makes the endpoint idle. TinyTP mode, credits
// and selectors are left alone.
void SetFlags(LsapRecord& lsap, const std::string& flags) {
    lsap.connectRequested = flags.find('R') != std::string::npos;
    lsap.connected = flags.find('C') != std::string::npos;
    lsap.connectIndicated = flags.find('I') != std::string::npos;
}

// A frame to send whose bytes stay alive with it.
struct TestFrame {
    explicit TestFrame(const QByteArray& bytes) : bytes(bytes) {
        // this->bytes is the member, not the parameter of the same name; the descriptor must point
        // at the copy that lives as long as the frame. A queued TestFrame has to outlive its time
        // in the queue.
        descriptor.data = reinterpret_cast<const std::uint8_t*>(this->bytes.constData());
        descriptor.dataLength = std::uint8_t(this->bytes.size());
    }
    QByteArray bytes;
    FrameDescriptor descriptor;
};

// ---- The endpoint table ----------------------------------------------------------------------

class LsapTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The endpoint table is global and stores pointers to records, while each test gets a new
        // fixture; without the reset it would still point at the records of the previous test.
        irdatest::resetLowerLayers();
        IrLmp::reset();
        seen.clear();
    }
    LsapRecord a, b, c, d;
};

TEST_F(LsapTableTest, SlotsAreTakenInOrderAndAFreedSlotIsReused) {
    EXPECT_EQ(RegisterLsap(&a, Record), kLsapRegistered);
    EXPECT_EQ(RegisterLsap(&b, Record), kLsapRegistered);
    EXPECT_EQ(RegisterLsap(&c, Record), kLsapRegistered);
    // Three endpoints fill the table, so the fourth is refused until a slot is freed.
    EXPECT_EQ(RegisterLsap(&d, Record), kLsapTableFull);
    EXPECT_EQ(a.ownSelector, 0);
    EXPECT_EQ(b.ownSelector, 1);
    EXPECT_EQ(c.ownSelector, 2);

    UnregisterLsap(&b);
    UnregisterLsap(&b);  // twice: nothing more happens
    UnregisterLsap(&d);  // never registered: nothing happens
    EXPECT_EQ(IrLmp::lmp.endpoints[1], nullptr);
    EXPECT_EQ(IrLmp::lmp.endpoints[2], &c);

    // A registration starts clean, whatever the record held.
    d.connected = d.tinyTp = true;
    d.sendCredit = 9;
    ASSERT_EQ(RegisterLsap(&d, Record), kLsapRegistered);
    // The lowest free slot is taken: b left slot 1, while a and c keep 0 and 2.
    EXPECT_EQ(d.ownSelector, 1);
    EXPECT_EQ(Flags(d), "");
    EXPECT_FALSE(d.tinyTp);
    EXPECT_EQ(d.sendCredit, 0);
    EXPECT_TRUE(ListEmpty(d.txQueue));
    EXPECT_EQ(d.ownFrame.owner, &d);
}

// Both refusals return kLsapNotConnected, so a caller cannot tell from the code whether the
// endpoint is unconnected or the frame is already waiting.
TEST_F(LsapTableTest, DataRequestQueuesOnlyOnAConnectedEndpointAndNeverTwice) {
    ASSERT_EQ(RegisterLsap(&a, Record), kLsapRegistered);
    TestFrame frame("x");
    EXPECT_EQ(LmpDataRequest(&a, &frame.descriptor), kLsapNotConnected);
    a.connected = true;
    // A leftover length from earlier use; queueing must set it back to 0.
    frame.descriptor.headerLength = 7;
    EXPECT_EQ(LmpDataRequest(&a, &frame.descriptor), kLsapQueued);
    EXPECT_EQ(frame.descriptor.headerLength, 0);
    EXPECT_EQ(frame.descriptor.owner, &a);
    // Already waiting: linking it again would tie the queue into a knot.
    EXPECT_EQ(LmpDataRequest(&a, &frame.descriptor), kLsapNotConnected);
    // One removal empties the queue, which proves the refused second request left no extra link.
    EXPECT_EQ(RemoveFirst(a.txQueue), &frame.descriptor);
    EXPECT_TRUE(ListEmpty(a.txQueue));
}

// ---- Receiving: the demultiplexer --------------------------------------------------------------

// Slot 0 holds a plain endpoint, slot 1 is empty, slot 2 holds a TinyTP endpoint with 3 send
// credits; both start with the state the case names and remote selector 5. The link is up, so
// a violation shows as IrLAP's disconnect request.
struct DemuxCase {
    const char* name;
    // Letters as in Flags, applied to both endpoints before the frame arrives.
    const char* flagsBefore;
    const char* frameHex;  // whole IrLAP frame: address and control first
    bool disconnects;
    // An int, although event types are single bytes, so that -1 can stand for no event.
    int eventType;  // -1: none
    // Compared with the output of toHex, which is lower case, so any letters here must be lower
    // case too.
    const char* eventDataHex;
    const char* flagsAfter;
    int remoteAfter = 5;
    // Checked in every case, so a frame for the plain endpoint must leave the TinyTP credit at 3.
    int sendCreditAfter = 3;  // of the TinyTP endpoint
};

// Lets GoogleTest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const DemuxCase& c) { return os << c.name; }

// After address and control come the destination selector, with 0x80 set for a control PDU, and
// the source selector. Control PDUs continue with the opcode; TinyTP data continues with a credit
// byte whose low seven bits count. So 030002050241 is data for selector 2 from 5 with 2 credits: 3
// + 2 = 5, and 41 is delivered. Credit in a connect or confirm replaces the old value instead: the
// TinyTP connect ends with 1, not 4.
const DemuxCase kDemuxCases[] = {
    // Selectors.
    {"TooShort", "C", "030000", false, -1, "", "C"},
    {"DataForSelector5", "C", "0300050541", true, -1, "", "C"},
    {"DataForSelector3", "C", "0300030541", true, -1, "", "C"},
    {"DataForAnEmptySlot", "C", "0300010541", true, -1, "", "C"},
    {"ControlForSelector5", "C", "030085050100", true, -1, "", "C"},
    // Data PDUs.
    {"Data", "C", "03000005414243", false, 2, "414243", "C"},
    {"DataFromAnotherSelector", "C", "0300000641", true, -1, "", "C"},
    {"DataBeforeConnected", "", "0300000541", true, -1, "", ""},
    {"DataWhileConnecting", "R", "0300000541", true, -1, "", "R"},
    {"TinyTpDataAddsItsCredit", "C", "030002050241", false, 2, "41", "C", 5, 5},
    {"TinyTpMBitIsIgnored", "C", "030002058141", false, 2, "41", "C", 5, 4},
    {"TinyTpCreditOnlyRaisesNoEvent", "C", "0300020501", false, -1, "", "C", 5, 4},
    {"TinyTpWithoutCreditByte", "C", "03000205", false, -1, "", "C"},
    // Connect.
    {"ControlTooShort", "", "03008007", false, -1, "", ""},
    {"Connect", "", "03008007010041", false, 0, "41", "I", 7},
    {"ConnectOfFiveBytes", "", "0300800701", false, 0, "", "I", 7},
    {"ConnectWhileConnected", "C", "030080070100", true, -1, "", "C"},
    {"ConnectWhileConnecting", "R", "030080070100", true, -1, "", "R"},
    {"ConnectWhileIndicated", "I", "030080070100", true, -1, "", "I"},
    {"TinyTpConnectTakesInitialCredit", "", "0300820701000141", false, 0, "41", "I", 7, 1},
    {"TinyTpConnectWithoutCredit", "", "030082070100", true, -1, "", ""},
    {"TinyTpConnectWithParameters", "", "03008207010081", true, -1, "", ""},
    // Connect confirm.
    {"Confirm", "R", "03008005810041", false, 8, "41", "C"},
    {"TinyTpConfirmTakesInitialCredit", "R", "0300820581000241", false, 8, "41", "C", 5, 2},
    {"TinyTpConfirmWithParameters", "R", "03008205810082", true, -1, "", "R"},
    {"ConfirmFromAnotherSelector", "R", "030080068100", false, -1, "", "R"},
    {"ConfirmWhileConnected", "C", "030080058100", false, -1, "", "C"},
    {"ConfirmWhileIndicated", "I", "030080058100", false, -1, "", "I"},
    {"ConfirmNobodyAskedFor", "", "030080058100", true, -1, "", ""},
    // Disconnect: the reason byte and what follows reach the endpoint.
    {"Disconnect", "C", "03008005020741", false, 1, "0741", ""},
    {"DisconnectWhileConnecting", "R", "030080050207", false, 1, "07", ""},
    {"DisconnectFromAnotherSelector", "C", "030080060207", false, -1, "", "C"},
    {"DisconnectWhileIdle", "", "030080050207", false, -1, "", ""},
    {"DisconnectWhileIndicated", "I", "030080050207", false, -1, "", "I"},
    // Other opcodes.
    {"AccessMode", "C", "030080050300", true, -1, "", "C"},
    {"UnknownOpcode", "C", "030080057E00", false, -1, "", "C"},
};

class DemuxTest : public ::testing::TestWithParam<DemuxCase> {
protected:
    void SetUp() override {
        irdatest::resetLowerLayers();
        IrLmp::reset();
        seen.clear();
        ASSERT_EQ(RegisterLsap(&plain, Record), kLsapRegistered);
        // Registered just to take slot 1, so that tiny lands in slot 2; unregistering it
        // afterwards leaves the hole the table needs.
        ASSERT_EQ(RegisterLsap(&gap, Record), kLsapRegistered);
        ASSERT_EQ(RegisterLsap(&tiny, Record), kLsapRegistered);
        UnregisterLsap(&gap);
        // Has to follow the registration, which clears TinyTP mode and the send credit.
        tiny.tinyTp = true;
        tiny.sendCredit = 3;
        for (LsapRecord* lsap : {&plain, &tiny}) {
            lsap->remoteSelector = 5;
            SetFlags(*lsap, GetParam().flagsBefore);
        }
        // Sets IrLAP's state directly, with no connection exchange, so each case starts from an
        // established link.
        IrLap::lap.connected = true;
        IrLap::lap.state = LapState::NrmPrimary;
    }
    LsapRecord plain, gap, tiny;
};

TEST_P(DemuxTest, DeliversOrEndsTheLink) {
    const DemuxCase& c = GetParam();
    const QByteArray bytes = QByteArray::fromHex(c.frameHex);
    // An exact-size copy, so that a read past the frame's end is caught.
    const std::vector<std::uint8_t> frame(bytes.begin(), bytes.end());
    DemuxLmpFrame(frame.data(), std::uint8_t(frame.size()));

    EXPECT_EQ(IrLap::lap.disconnectRequested, c.disconnects);
    if (c.eventType < 0) {
        EXPECT_TRUE(seen.empty());
    } else {
        // Fatal, because the next lines read seen[0].
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].type, c.eventType);
        EXPECT_EQ(seen[0].data.toHex(), QByteArray(c.eventDataHex));
    }
    // Masking off the control bit turns 0x82 into 2, the TinyTP endpoint. Frames for the other
    // selectors are checked against plain, which must come through unchanged when the frame was
    // not meant for it.
    const LsapRecord& target = (frame.size() > 2 && (frame[2] & 0x7F) == 2) ? tiny : plain;
    EXPECT_EQ(Flags(target), c.flagsAfter);
    EXPECT_EQ(target.remoteSelector, c.remoteAfter);
    EXPECT_EQ(tiny.sendCredit, c.sendCreditAfter);
    EXPECT_TRUE(tiny.tinyTp);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DemuxTest, ::testing::ValuesIn(kDemuxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Sending and flushing over a link to the simulated peer -------------------------------------

// The stack as primary with IAS in slots 0 and 1 and a TinyTP endpoint of the test in slot 2,
// connected to the peer's selector 0x13.
class LmpLinkTest : public irdatest::UpperLayersHarness {
protected:
    void SetUp() override {
        UpperLayersHarness::SetUp();
        seen.clear();
    }
    // Brings up a real link but marks the endpoint connected by hand, skipping the IrLMP connect
    // exchange. The fields are set after RegisterLsap, which would wipe them; it also leaves the
    // send credit at 0, so a test that wants data to flow must grant some.
    void connectEndpoint(bool asSecondary = false) {
        if (asSecondary)
            connectAsSecondary();
        else
            connectAsPrimary();
        ASSERT_EQ(RegisterLsap(&lsap, Record), kLsapRegistered);
        // The expected payloads spell out selector 02, so a different slot would make them all
        // wrong.
        ASSERT_EQ(lsap.ownSelector, 2);
        lsap.tinyTp = true;
        lsap.remoteSelector = 0x13;
        lsap.connected = true;
    }
    // Counts every payload the peer has taken since the start, not just new ones; a second wait
    // must ask for 2.
    bool waitForPayloads(int count) {
        return runUntil([&] { return peer.payloadsTaken().size() >= count; }, 3000);
    }
    std::vector<FrameDescriptor*> framesDoneFor(std::uint8_t selector) const {
        std::vector<FrameDescriptor*> frames;
        for (const Seen& s : seen)
            if (s.selector == selector && s.type == LsapEventType::kFrameDone) frames.push_back(s.frame);
        return frames;
    }
    LsapRecord lsap;
};

TEST_F(LmpLinkTest, WithoutSendCreditOnlyACreditPduGoesUntilThePeerGrantsOne) {
    connectEndpoint();
    TestFrame hello("hello");
    // Gives the endpoint something to send even though its data has to wait for credit.
    lsap.creditToGrant = 1;
    ASSERT_EQ(LmpDataRequest(&lsap, &hello.descriptor), kLsapQueued);
    ASSERT_TRUE(waitForPayloads(1));
    runFor(600);  // long enough for several more offers
    // To 0x13, from 02, 1 credit and no data. The list holds exactly one payload, so the credit
    // was granted once and not repeated with each chance to send.
    EXPECT_EQ(peer.payloadsTaken(), QList<QByteArray>{QByteArray::fromHex("130201")});
    EXPECT_EQ(lsap.creditToGrant, 0);
    EXPECT_FALSE(ListEmpty(lsap.txQueue));
    EXPECT_TRUE(seen.empty());  // the credit frame is IrLMP's own: never reported

    // A credit-only PDU from the peer: no event, but the data may go now.
    peer.queueIFrame(QByteArray::fromHex("021301"));
    ASSERT_TRUE(waitForPayloads(2));
    EXPECT_EQ(peer.payloadsTaken()[1], QByteArray::fromHex("130200") + "hello");
    // The peer holding the payload and the stack reporting the frame as done are separate moments,
    // so the event needs its own wait.
    ASSERT_TRUE(runUntil([&] { return !seen.empty(); }, 2000));
    EXPECT_EQ(Types(2), std::vector<std::uint8_t>{LsapEventType::kFrameDone});
    EXPECT_EQ(seen[0].frame, &hello.descriptor);
    // The one credit granted by the peer went on "hello": 0 + 1 - 1 = 0.
    EXPECT_EQ(lsap.sendCredit, 0);
}

TEST_F(LmpLinkTest, QueuedFramesGoInOrderAndTheFirstCarriesTheCreditToGrant) {
    connectEndpoint();
    lsap.sendCredit = 5;
    lsap.creditToGrant = 2;
    TestFrame one("one"), two("two");
    ASSERT_EQ(LmpDataRequest(&lsap, &one.descriptor), kLsapQueued);
    ASSERT_EQ(LmpDataRequest(&lsap, &two.descriptor), kLsapQueued);
    ASSERT_TRUE(runUntil([&] { return framesDoneFor(2).size() == 2; }, 3000));
    // The third byte is the credit: 02 on the first frame, then 00, because a credit may be
    // granted just once.
    EXPECT_EQ(peer.payloadsTaken(),
              (QList<QByteArray>{QByteArray::fromHex("130202") + "one", QByteArray::fromHex("130200") + "two"}));
    EXPECT_EQ(framesDoneFor(2), (std::vector<FrameDescriptor*>{&one.descriptor, &two.descriptor}));
    // Each data frame costs one credit: 5 - 2 = 3.
    EXPECT_EQ(lsap.sendCredit, 3);
}

TEST_F(LmpLinkTest, ConnectRequestCarriesTheInitialCreditAndTheConfirmConnects) {
    connectEndpoint();
    // Undoes the flag set by connectEndpoint, since this test goes through the connect exchange
    // itself.
    lsap.connected = false;
    lsap.creditToGrant = 1;
    TestFrame params(QByteArray::fromHex("00"));
    ASSERT_EQ(LmpConnectRequest(&lsap, &params.descriptor, 1), kLapAccepted);
    EXPECT_EQ(Flags(lsap), "R");
    EXPECT_EQ(lsap.creditToGrant, 0);
    ASSERT_TRUE(waitForPayloads(1));
    // 0x13 with the control bit is 0x93, followed by selector 02, opcode 01 and a zero, the
    // initial credit 01 and the parameter byte.
    EXPECT_EQ(peer.payloadsTaken()[0], QByteArray::fromHex("93020100" "01" "00"));

    peer.queueIFrame(QByteArray::fromHex("8213810001"));
    ASSERT_TRUE(runUntil([&] { return Types(2).size() == 2; }, 3000));
    // The request's own frame is reported done before the peer's confirm is delivered.
    EXPECT_EQ(Types(2), (std::vector<std::uint8_t>{LsapEventType::kFrameDone, LsapEventType::kConnectConfirm}));
    EXPECT_EQ(Flags(lsap), "C");
    // Taken from the last byte of the confirm, the peer's initial credit.
    EXPECT_EQ(lsap.sendCredit, 1);
}

TEST_F(LmpLinkTest, ConnectResponseConnectsTheIndicatedEndpoint) {
    connectEndpoint();
    SetFlags(lsap, "I");
    TestFrame params(QByteArray::fromHex("00"));
    ASSERT_EQ(LmpConnectResponse(&lsap, &params.descriptor, 0), kLapAccepted);
    // Connected as soon as the call returns, before the peer has taken the response.
    EXPECT_EQ(Flags(lsap), "C");
    ASSERT_TRUE(waitForPayloads(1));
    EXPECT_EQ(peer.payloadsTaken()[0], QByteArray::fromHex("93028100" "00" "00"));
}

TEST_F(LmpLinkTest, LinkDownGivesBackQueuedFramesInOrderThenLinkDown) {
    // The link ends here by the peer's DISC, so the peer is the primary and the stack the
    // secondary.
    connectEndpoint(/*asSecondary=*/true);
    TestFrame one("one"), two("two");  // no send credit: both stay queued
    ASSERT_EQ(LmpDataRequest(&lsap, &one.descriptor), kLsapQueued);
    ASSERT_EQ(LmpDataRequest(&lsap, &two.descriptor), kLsapQueued);
    runFor(50);
    peer.sendDisc();
    // Waits for the first event alone; the comparison below then requires the flush and the
    // link-down event to have come together with it.
    ASSERT_TRUE(runUntil([&] { return !Types(2).empty(); }, 3000));

    EXPECT_EQ(Types(2), (std::vector<std::uint8_t>{LsapEventType::kFrameDone, LsapEventType::kFrameDone,
                                                   LsapEventType::kLinkDown}));
    EXPECT_EQ(seen[0].frame, &one.descriptor);
    EXPECT_EQ(seen[1].frame, &two.descriptor);
    EXPECT_EQ(Flags(lsap), "");
    // TinyTP mode is a property of the endpoint and outlasts the link, unlike the connection
    // flags.
    EXPECT_TRUE(lsap.tinyTp);
    EXPECT_EQ(clientEvents, std::vector<std::int16_t>{kClientEvDisconnect});
}

TEST_F(LmpLinkTest, PeersDisconnectFlushesTheEndpointButKeepsTheLink) {
    connectEndpoint();
    TestFrame one("one"), two("two");
    ASSERT_EQ(LmpDataRequest(&lsap, &one.descriptor), kLsapQueued);
    ASSERT_EQ(LmpDataRequest(&lsap, &two.descriptor), kLsapQueued);
    // A control PDU for selector 2 from 0x13 with opcode 02, disconnect, and reason 01. Neither
    // data frame could leave before it, as the endpoint has no credit.
    peer.queueIFrame(QByteArray::fromHex("82130201"));
    ASSERT_TRUE(runUntil([&] { return Types(2).size() == 3; }, 3000));
    // The queued frames are handed back before the disconnect is reported, so their owner has them
    // all by the time it learns of the end.
    EXPECT_EQ(Types(2), (std::vector<std::uint8_t>{LsapEventType::kFrameDone, LsapEventType::kFrameDone,
                                                   LsapEventType::kDisconnectIndication}));
    EXPECT_EQ(seen[2].data, QByteArray::fromHex("01"));
    EXPECT_EQ(Flags(lsap), "");
    // An endpoint's disconnect ends that connection alone; other endpoints may still be using the
    // link.
    EXPECT_TRUE(lap().connected);
    // A data PDU for the endpoint now ends the link.
    peer.queueIFrame(QByteArray::fromHex("021300") + "late");
    // The endpoint is no longer connected, so this is the same violation as DataBeforeConnected in
    // the table above.
    EXPECT_TRUE(runUntil([&] { return !lap().connected; }, 3000));
}

TEST_F(LmpLinkTest, DiscoveryConfirmGoesToTheEndpointThatAsked) {
    // Starts the stack without connecting, because a discovery runs while there is no link.
    startStack();
    ASSERT_EQ(RegisterLsap(&lsap, Record), kLsapRegistered);
    peer.responders = {{0x11223344, QByteArray::fromHex("8404" "00") + "ZR ", 2, {}}};
    ASSERT_EQ(LmpDiscoveryRequest(&lsap), kLapAccepted);
    // IrLMP asks for six slots, so the responder in slot 2 gets its turn.
    EXPECT_EQ(lap().slotCode, 1);
    ASSERT_TRUE(runUntil([&] { return !seen.empty(); }, 3000));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].selector, 2);
    EXPECT_EQ(seen[0].type, LsapEventType::kDiscoveryConfirm);
    // Record does not keep the log, so it is read from IrLMP's own event, which still holds the
    // confirm just delivered.
    ASSERT_NE(IrLmp::lmp.event.log, nullptr);
    ASSERT_EQ(IrLmp::lmp.event.log->count, 1);
    EXPECT_EQ(IrLmp::lmp.event.log->entries[0].deviceAddress, 0x11223344u);
}

}  // namespace
