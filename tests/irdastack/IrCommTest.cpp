// The IrCOMM client against the simulated actuator's infrared port: the connection as primary
// (device choice, IAS, the connect's control parameters), the connection the peer makes, the
// line-settings poll, credit, sending and closing; and its control-parameter and ring rules on
// their own, malformed input included.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <string>
#include <vector>

#include "layers/ClientEvents.h"
#include "layers/Ias.h"
#include "layers/IrComm.h"
#include "layers/IrLap.h"
#include "layers/IrLapContext.h"
#include "tests/irdastack/StackHarness.h"
#include "tests/support/Bytes.h"

using namespace irda;

namespace {

std::string Spaced(const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); }

// The actuator peer's IrCOMM selector (its default) and ours.
constexpr std::uint8_t kPeerIrComm = 0x05;
constexpr std::uint8_t kOwnIrComm = 0x02;

// A TinyTP data PDU from the peer's IrCOMM to ours: credit byte, then the IrCOMM frame.
QByteArray PeerIrCommData(std::uint8_t credit, const QByteArray& irCommFrame) {
    return QByteArray(1, char(kOwnIrComm)) + char(kPeerIrComm) + char(credit) + irCommFrame;
}

std::vector<std::uint8_t>& AppEvents() {
    static std::vector<std::uint8_t> events;
    return events;
}
void RecordAppEvent(std::uint8_t event) { AppEvents().push_back(event); }

class IrCommTest : public irdatest::ActuatorPortHarness {
protected:
    void SetUp() override {
        ActuatorPortHarness::SetUp();
        AppEvents().clear();
    }

    IrCommClient& client() { return IrComm::client; }

    void open() {
        startStack();
        ASSERT_EQ(OpenIrComm(RecordAppEvent), kIrCommOpened);
    }

    // A first send starts it all: discovery, IrLAP, IAS, the IrLMP connect.
    void connect() {
        open();
        ASSERT_EQ(SendIrComm(nullptr, 0), kIrCommNotSent);
        ASSERT_EQ(client().state, IrCommState::kDiscovering);
        ASSERT_TRUE(runUntil([this] { return client().state == IrCommState::kConnected; }, 5000));
        // Let the link settle: the connect confirm acknowledged, idle polls running.
        runFor(50);
    }

    // The IrLMP PDUs our IrCOMM endpoint sent, as the peer took them.
    QList<QByteArray> irCommPdus() const {
        QList<QByteArray> pdus;
        for (const QByteArray& p : peer.payloadsTaken())
            if (p.size() >= 2 && (std::uint8_t(p[0]) & 0x7F) == kPeerIrComm && std::uint8_t(p[1]) == kOwnIrComm)
                pdus.append(p);
        return pdus;
    }

    bool linkDown() const { return !IrLap::lap.connected && IrLap::lap.state == LapState::Ndm; }
};

TEST_F(IrCommTest, ConnectsAsPrimaryThroughDiscoveryIasAndAnIrLmpConnect) {
    connect();

    ASSERT_EQ(clientEvents.size(), 2u);
    EXPECT_EQ(clientEvents[0].code, kClientEvDiscover);
    EXPECT_EQ(clientEvents[1].code, kClientEvConnect);
    EXPECT_EQ(clientEvents[0].nickname, "ZR ");
    EXPECT_EQ(clientEvents[1].nickname, "ZR ");

    ASSERT_EQ(peer.iasQueries().size(), 2);
    EXPECT_EQ(peer.iasQueries()[0].className, "IrDA:IrCOMM");
    EXPECT_EQ(peer.iasQueries()[0].attributeName, "IrDA:TinyTP:LsapSel");
    EXPECT_EQ(peer.iasQueries()[1].attributeName, "Parameters");

    // The connect PDU to the selector IAS gave, one TinyTP credit, and our first parameters:
    // service type 9-wire, DTR and RTS on without change bits.
    ASSERT_FALSE(irCommPdus().isEmpty());
    EXPECT_EQ(Spaced(irCommPdus()[0]), "85 02 01 00 01 06 00 01 04 20 01 0c");
    EXPECT_EQ(client().endpoint.remoteSelector, kPeerIrComm);
    EXPECT_TRUE(peer.irCommConnected());
    // The connect frame is done (5), then the confirm connects the channel (1).
    EXPECT_EQ(AppEvents(), (std::vector<std::uint8_t>{IrCommAppEvent::kControlDone, IrCommAppEvent::kSent}));
}

TEST_F(IrCommTest, ChoosesTheFirstDeviceThatOffersIrComm) {
    // A station without the IrCOMM hint answers first; the actuator (which takes the SNRM)
    // second.
    peer.responders = {{0x11110001, hexBytes("8100") + '\0' + "Printer", 0, std::nullopt},
                       {peer.deviceAddress, sim::IrDAActuatorPeer::discoveryInfo(), 3, std::nullopt}};
    connect();
    ASSERT_FALSE(clientEvents.empty());
    EXPECT_EQ(clientEvents[0].code, kClientEvDiscover);
    EXPECT_EQ(clientEvents[0].nickname, "ZR ");
    EXPECT_EQ(client().chosenDevice.deviceAddress, peer.deviceAddress);
}

// Which logged device offers IrCOMM: the first hint byte's extension bit and the second's
// IrCOMM bit; an info field too short for two hint bytes offers nothing, whatever stale bytes
// lie behind its length.
TEST(FindIrCommDeviceTest, NeedsBothHintBytesWithTheirBits) {
    struct Case {
        const char* name;
        std::uint8_t infoLength;
        QByteArray info;
        bool found;
    };
    const std::vector<Case> cases = {
        {"both bits", 5, hexBytes("8104") + '\0' + "ZR", true},
        {"no extension bit", 5, hexBytes("0104") + '\0' + "ZR", false},
        {"no IrCOMM bit", 5, hexBytes("8100") + '\0' + "ZR", false},
        {"two hint bytes only", 2, hexBytes("8104"), true},
        {"one byte of info", 1, hexBytes("8104"), false},
        {"no info", 0, hexBytes("8104"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DiscoveryLog log;
        log.count = 1;
        log.entries[0].deviceAddress = 0x1234;
        log.entries[0].infoLength = c.infoLength;
        std::copy(c.info.begin(), c.info.end(), log.entries[0].info.begin());
        EXPECT_EQ(FindIrCommDevice(log) != nullptr, c.found);
    }
}

// The service type in the IAS "Parameters": 3-wire or 9-wire connects, anything else ends the
// link after the reply.
struct ServiceCase {
    const char* name;
    std::uint8_t serviceType;
    bool connects;
};

class IrCommServiceTest : public IrCommTest, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(IrCommServiceTest, ConnectsOnlyToAThreeWireOrNineWireService) {
    peer.settings.serviceType = GetParam().serviceType;
    open();
    SendIrComm(nullptr, 0);
    ASSERT_TRUE(runUntil([this] { return peer.iasQueries().size() == 2; }, 5000));
    ASSERT_TRUE(runUntil([this] { return client().state == IrCommState::kConnected || linkDown(); }, 5000));

    EXPECT_EQ(client().state == IrCommState::kConnected, GetParam().connects);
    EXPECT_EQ(peer.irCommConnected(), GetParam().connects);
    if (!GetParam().connects) {
        EXPECT_TRUE(irCommPdus().isEmpty());
        EXPECT_EQ(clientEventCodes(), (std::vector<std::int16_t>{kClientEvDiscover, kClientEvDisconnect}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IrCommServiceTest,
                         ::testing::Values(ServiceCase{"ThreeWireRawOnly", 0x01, false},
                                           ServiceCase{"ThreeWire", 0x02, true},
                                           ServiceCase{"NineWire", 0x04, true},
                                           ServiceCase{"Centronics", 0x08, false}),
                         [](const auto& info) { return info.param.name; });

struct PeerConnectCase {
    const char* what;
    const char* connectPdu;  // the peer's IrLMP connect to our IrCOMM: one credit, its parameters
};

class PeerConnectTest : public IrCommTest, public ::testing::WithParamInterface<PeerConnectCase> {};

TEST_P(PeerConnectTest, IsAnsweredWithOurLinesAndConnectsWithoutAnEventToTheClient) {
    open();
    // A link that IrCOMM did not ask for, then the peer's connect.
    ASSERT_EQ(RequestConnect(peer.deviceAddress), kLapAccepted);
    ASSERT_TRUE(runUntil([] { return IrLap::lap.state == LapState::NrmPrimary; }, 1000));
    peer.queueIFrame(hexBytes(GetParam().connectPdu));
    ASSERT_TRUE(runUntil([this] { return client().state == IrCommState::kConnected; }, 2000));

    ASSERT_FALSE(irCommPdus().isEmpty());
    // The peer's service type counts as agreed: only our lines go back (a poll in the peer's
    // list is answered by them too, not by an empty list).
    EXPECT_EQ(Spaced(irCommPdus()[0]), "85 02 81 00 01 03 20 01 0c");
    EXPECT_EQ(client().endpoint.sendCredit, 1);
    EXPECT_EQ(AppEvents(), std::vector<std::uint8_t>{IrCommAppEvent::kSent});
    EXPECT_TRUE(clientEvents.empty());
}

INSTANTIATE_TEST_SUITE_P(PeerConnects, PeerConnectTest,
                         ::testing::Values(PeerConnectCase{"service type", "82 05 01 00 01 03 00 01 04"},
                                           PeerConnectCase{"service type and a poll", "82 05 01 00 01 05 00 01 04 22 00"}));

TEST_F(IrCommTest, ALineSettingsPollIsAnsweredWithTheLinesAndNoChangeBits) {
    connect();
    const qsizetype before = irCommPdus().size();
    peer.queueIFrame(PeerIrCommData(0, hexBytes("02 22 00")));
    ASSERT_TRUE(runUntil([&] { return irCommPdus().size() > before; }, 2000));
    // Parameter length 3, DTE lines: DTR (4) and RTS (8).
    EXPECT_EQ(Spaced(irCommPdus().last().mid(3)), "03 20 01 0c");
    EXPECT_FALSE(client().pollPending);
}

TEST_F(IrCommTest, CreditIsGrantedOnlyOnceTheRingHasBeenRead) {
    connect();
    ASSERT_EQ(client().creditOutstanding, 1);
    peer.queueIFrame(PeerIrCommData(0, hexBytes("00") + "0123456789"));
    ASSERT_TRUE(runUntil([this] { return client().ring.count == 10; }, 2000));
    const qsizetype sent = irCommPdus().size();
    runFor(1000);
    // Unread bytes: no credit goes to the peer, which may send nothing more.
    EXPECT_EQ(client().creditOutstanding, 0);
    EXPECT_EQ(client().endpoint.creditToGrant, 0);
    EXPECT_EQ(irCommPdus().size(), sent);
    EXPECT_EQ(AppEvents().back(), IrCommAppEvent::kData);

    std::array<std::uint8_t, 60> buffer{};
    ASSERT_EQ(ReadIrComm(buffer.data(), int(buffer.size())), 10);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer.data()), 10), "0123456789");
    EXPECT_EQ(client().creditOutstanding, 1);
    // One credit, alone in a PDU since we have nothing to send.
    ASSERT_TRUE(runUntil([this] { return !irCommPdus().isEmpty() && irCommPdus().last() == hexBytes("05 02 01"); }, 2000));
}

TEST_F(IrCommTest, SendTakesAtMostSixtyBytesAndOneFrameAtATime) {
    connect();
    const QByteArray sixtyOne(61, 'x');
    EXPECT_EQ(SendIrComm(bytePointer(sixtyOne), 61), kIrCommNotSent);
    const QByteArray sixty(60, 'y');
    EXPECT_EQ(SendIrComm(bytePointer(sixty), 60), kIrCommSent);
    EXPECT_EQ(SendIrComm(bytePointer(sixty), 1), kIrCommNotSent);  // the first is still in flight

    ASSERT_TRUE(runUntil([] { return !IrComm::client.dataInFlight; }, 2000));
    EXPECT_EQ(AppEvents().back(), IrCommAppEvent::kSent);
    EXPECT_EQ(peer.irCommData(), QList<QByteArray>{sixty});
    // Parameter length 0, then the user bytes: 64 bytes of IrLMP data with the header.
    EXPECT_EQ(irCommPdus().last().size(), 64);
    EXPECT_EQ(SendIrComm(bytePointer(sixty), 1), kIrCommSent);
}

TEST_F(IrCommTest, SendWhileIdleStartsADiscoveryAndSendsNothing) {
    open();
    peer.behaviour.silent = true;
    EXPECT_EQ(SendIrComm(bytePointer("abc"), 3), kIrCommNotSent);
    EXPECT_EQ(client().state, IrCommState::kDiscovering);
    // Nobody answers: idle again, and the next send discovers again.
    ASSERT_TRUE(runUntil([this] { return client().state == IrCommState::kIdle; }, 2000));
    EXPECT_TRUE(clientEvents.empty());
}

TEST_F(IrCommTest, CloseWhileConnectedEndsTheLinkThenReleasesAndTellsTheApplication) {
    connect();
    EXPECT_EQ(CloseIrComm(), kIrCommClosing);
    EXPECT_EQ(client().state, IrCommState::kClosing);
    EXPECT_EQ(CloseIrComm(), kIrCommClosing);
    ASSERT_TRUE(runUntil([] { return AppEvents().back() == IrCommAppEvent::kClosed; }, 5000));

    EXPECT_TRUE(linkDown());
    EXPECT_EQ(client().state, IrCommState::kIdle);
    EXPECT_EQ(client().application, nullptr);
    EXPECT_FALSE(IsLsapRegistered(&client().endpoint));
    EXPECT_EQ(Ias::ias.classes[kIasIrCommSlot], nullptr);
}

TEST_F(IrCommTest, CloseWithoutALinkReleasesAtOnce) {
    open();
    EXPECT_TRUE(IsLsapRegistered(&client().endpoint));
    EXPECT_EQ(client().endpoint.ownSelector, kOwnIrComm);
    EXPECT_NE(Ias::ias.classes[kIasIrCommSlot], nullptr);

    EXPECT_EQ(CloseIrComm(), kIrCommClosed);
    EXPECT_FALSE(IsLsapRegistered(&client().endpoint));
    EXPECT_EQ(Ias::ias.classes[kIasIrCommSlot], nullptr);
    EXPECT_EQ(client().application, nullptr);
    // Open again: the same slot, and a second open is refused while the first stands.
    EXPECT_EQ(OpenIrComm(RecordAppEvent), kIrCommOpened);
    EXPECT_EQ(client().endpoint.ownSelector, kOwnIrComm);
    EXPECT_EQ(InitIrComm(), kIrCommRefused);
}

TEST_F(IrCommTest, APeersIrLmpDisconnectEndsTheLink) {
    connect();
    peer.disconnectIrComm();
    ASSERT_TRUE(runUntil([this] { return linkDown(); }, 5000));
    EXPECT_EQ(client().state, IrCommState::kIdle);
    EXPECT_EQ(clientEvents.back().code, kClientEvDisconnect);
}

TEST_F(IrCommTest, ALostConnectionLeavesNothingToTheNextOne) {
    connect();
    // Bytes the application has not read when the link goes.
    LsapEvent data;
    const QByteArray stale = hexBytes("00") + "old";
    data.type = LsapEventType::kData;
    data.data = bytePointer(stale);
    data.length = std::uint8_t(stale.size());
    OnIrCommEvent(&client().endpoint, data);
    ASSERT_EQ(client().ring.count, 3);

    peer.disconnectIrComm();
    ASSERT_TRUE(runUntil([this] { return linkDown(); }, 5000));
    EXPECT_EQ(client().ring.count, 0) << "the lost connection's bytes would pass for the next answer";

    // The next send connects again with the whole parameter list, as the first connect did.
    // (Sent again while idle, as the application's tick does: the medium is busy for a while
    // after a link ends, and a refused discovery leaves the client idle.)
    const qsizetype pdusBefore = irCommPdus().size();
    ASSERT_TRUE(runUntil(
        [this] {
            if (client().state == IrCommState::kIdle) SendIrComm(nullptr, 0);
            return client().state == IrCommState::kConnected;
        },
        5000));
    ASSERT_GT(irCommPdus().size(), pdusBefore);
    EXPECT_EQ(Spaced(irCommPdus()[pdusBefore]), "85 02 01 00 01 06 00 01 04 20 01 0c");
}

// --- Received frames: the ring, and malformed control parameters ---

// A client as it stands once connected, fed data events directly.
class IrCommReceiveTest : public ::testing::Test {
protected:
    void SetUp() override { startConnected(); }

    static void startConnected() {
        IrComm::reset();
        AppEvents().clear();
        IrCommClient& c = IrComm::client;
        c.state = IrCommState::kConnected;
        c.application = RecordAppEvent;
        c.creditOutstanding = 1;
        ResetLineSettings();
        c.line.lastSent = c.line.current;  // the connect's parameters went out
    }

    static void receive(const QByteArray& irCommFrame) {
        LsapEvent event;
        event.type = LsapEventType::kData;
        event.data = bytePointer(irCommFrame);
        event.length = std::uint8_t(irCommFrame.size());
        OnIrCommEvent(&IrComm::client.endpoint, event);
    }

    static QByteArray readAll() {
        std::array<std::uint8_t, IrCommRing::kSize> out{};
        const int n = ReadIrComm(out.data(), int(out.size()));
        return QByteArray(reinterpret_cast<const char*>(out.data()), n);
    }
};

TEST_F(IrCommReceiveTest, BytesBeyondTheRingsRoomAreDroppedAndCreditStaysAtZero) {
    receive(hexBytes("00") + QByteArray(10, 'a'));
    EXPECT_EQ(IrComm::client.creditOutstanding, 0);
    // A peer sending without credit: 50 bytes fit, 10 do not.
    receive(hexBytes("00") + QByteArray(60, 'b'));
    EXPECT_EQ(IrComm::client.creditOutstanding, 0);
    EXPECT_EQ(IrComm::client.ring.count, IrCommRing::kSize);
    EXPECT_EQ(readAll(), QByteArray(10, 'a') + QByteArray(50, 'b'));
    EXPECT_EQ(IrComm::client.creditOutstanding, 1);
    EXPECT_EQ(IrComm::client.endpoint.creditToGrant, 1);
}

TEST_F(IrCommReceiveTest, TheRingWrapsAroundItsEnd) {
    receive(hexBytes("00") + QByteArray(50, 'a'));
    ASSERT_EQ(readAll().size(), 50);
    receive(hexBytes("00") + "0123456789ABCDEFGHIJ");  // crosses the 60-byte end
    EXPECT_EQ(readAll(), "0123456789ABCDEFGHIJ");
}

// Received parameter lists: each triple is read only when it lies within the list, and the
// list only when it lies within the frame; user data follows the list.
TEST_F(IrCommReceiveTest, ParametersAreReadOnlyWithinTheListAndTheFrame) {
    struct Case {
        const char* name;
        QByteArray frame;
        std::uint32_t peerLines;  // CTS, DSR, RI, CD as set afterwards
        QByteArray userData;
    };
    using namespace LineBits;
    const std::vector<Case> cases = {
        {"DCE lines", hexBytes("03 21 01 F0") + "hi", kCts | kDsr | kRi | kCd, "hi"},
        {"DTE lines: DTR only", hexBytes("03 20 01 04"), kDsr | kRi | kCd, ""},
        {"DTE lines: RTS only", hexBytes("03 20 01 08"), kCts, ""},
        {"a good triple, then one cut short", hexBytes("05 21 01 30 20 05"), kCts | kDsr, ""},
        {"a triple's length past the list", hexBytes("03 21 04 F0") + "xy", 0, "xy"},
        {"a value-less triple", hexBytes("02 21 00") + "z", 0, "z"},
        {"list length past the frame", hexBytes("09 21 01 F0"), 0, ""},
        {"an empty list", hexBytes("00") + "data", 0, "data"},
        {"an empty frame", QByteArray(), 0, ""},
        {"an unknown parameter is skipped", hexBytes("06 7F 01 00 21 01 10"), kCts, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startConnected();
        receive(c.frame);
        EXPECT_EQ(IrComm::client.line.current & (kCts | kDsr | kRi | kCd), c.peerLines);
        EXPECT_EQ(IrComm::client.line.lastSent & (kCts | kDsr | kRi | kCd), c.peerLines);
        EXPECT_EQ(readAll(), c.userData);
        EXPECT_EQ(AppEvents().size(), c.userData.isEmpty() ? 0u : 1u);
    }
}

TEST_F(IrCommReceiveTest, ThePeersServiceTypeReplacesOursAndLinesNeedNineWire) {
    receive(hexBytes("03 00 01 02"));  // 3-wire
    EXPECT_EQ(IrComm::client.line.current >> LineBits::kServiceTypeShift, 0x2u);
    EXPECT_EQ(IrComm::client.line.lastSent >> LineBits::kServiceTypeShift, 0x2u);
    receive(hexBytes("03 21 01 F0"));
    EXPECT_EQ(IrComm::client.line.current & LineBits::kCts, 0u);
}

// What the client sends: what changed since last sent, with change bits after the first list,
// and the lines as they are when the peer polls.
TEST(IrCommParamsTest, EachListCarriesWhatChanged) {
    IrComm::reset();
    ResetLineSettings();
    IrComm::client.noDelta = true;
    ControlParams buffer{};
    auto build = [&buffer] { return QByteArray(reinterpret_cast<const char*>(buffer.data()), BuildControlParams(buffer)); };

    EXPECT_EQ(build(), hexBytes("06 00 01 04 20 01 0C")) << "the first list, without change bits";
    EXPECT_EQ(build(), hexBytes("00")) << "nothing changed";
    IrComm::client.line.current &= ~LineBits::kDtr;
    EXPECT_EQ(build(), hexBytes("03 20 01 09")) << "DTR dropped: RTS on, DTR's change bit";
    IrComm::client.pollPending = true;
    EXPECT_EQ(build(), hexBytes("03 20 01 08")) << "a poll: the lines, no change bits";
    IrComm::client.pollPending = false;
    IrComm::client.line.current = (IrComm::client.line.current & ~LineBits::kServiceType) |
                                  (std::uint32_t(IrCommService::kThreeWire) << LineBits::kServiceTypeShift);
    IrComm::client.line.current |= LineBits::kDtr;
    EXPECT_EQ(build(), hexBytes("03 00 01 02")) << "3-wire: no lines to send";
    EXPECT_EQ(IrComm::client.line.current & (LineBits::kDtr | LineBits::kRts), 0u);
}

TEST(IrCommParamsTest, FindServiceTypeReadsOnlyWithinTheBytesGiven) {
    struct Case {
        const char* name;
        QByteArray list;
        std::uint8_t serviceType;
    };
    const std::vector<Case> cases = {
        {"alone", hexBytes("00 01 06"), 0x06},
        {"after another parameter", hexBytes("20 01 0C 00 01 02"), 0x02},
        {"first of two", hexBytes("00 01 04 00 01 02"), 0x04},
        {"value cut off", hexBytes("00 01"), 0},
        {"length past the end", hexBytes("00 05 06"), 0},
        {"none", hexBytes("20 01 0C"), 0},
        {"empty", QByteArray(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindServiceType(bytePointer(c.list), int(c.list.size())), c.serviceType);
    }
}

}  // namespace
