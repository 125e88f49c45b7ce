// The IAS server's answers to a peer's GetValueByClass, and the client's queries to the peer's
// IAS: connecting first, replies in several frames, truncation and failures.
#include <gtest/gtest.h>

#include <QByteArray>
#include <array>
#include <string>
#include <vector>

#include "layers/Ias.h"
#include "layers/IrLmp.h"
#include "tests/irdastack/StackHarness.h"
#include "tests/support/Bytes.h"

using namespace irda;

namespace {


// Counted class and attribute names, as a GetValueByClass carries them.
QByteArray Names(const QByteArray& className, const QByteArray& attribute) {
    // Each name goes out as a count byte followed by its characters, with no terminator, so
    // Names("Device", "DeviceName") gives 06, six characters, 0A and ten characters: 18 bytes. The
    // count is cast to a char, so a name has to stay below 256 bytes.
    return char(className.size()) + className + char(attribute.size()) + attribute;
}

// The control byte holds the operation in its low six bits, 0x80 for the last frame and 0x40 for
// an acknowledgement. 0x84 is thus a complete request for operation 4, and 0x04 the same request
// with more to come.
QByteArray Request(std::uint8_t control, const QByteArray& className, const QByteArray& attribute) {
    return char(control) + Names(className, attribute);
}

// The IrLMP headers between the peer's IAS (selector 0 there) and ours, peer selector 1.
const QByteArray kToServer = hexBytes("0001");    // data PDU to our selector 0 from the peer's 1
// The destination selector comes first, then the source, so an answer carries the request's two
// bytes swapped. kFromServer and kToClient have equal bytes but travel in opposite directions, and
// each is used for its own direction.
const QByteArray kFromServer = hexBytes("0100");  // our server's answer
const QByteArray kToClient = hexBytes("0100");    // data PDU to our selector 1 from the peer's 0
const QByteArray kFromClient = hexBytes("0001");

// The stack with IAS over a link it runs as primary; the test plays the peer's IrLMP.
class IasLinkTest : public irdatest::UpperLayersHarness {
protected:
    // The count is the total the peer has taken so far, not the number of new payloads, so callers
    // pass running totals that include the connect exchange.
    bool waitForPayloads(int count) {
        return runUntil([&] { return peer.payloadsTaken().size() >= count; }, 3000);
    }
};

// The peer as an IAS client of the stack.
class IasServerTest : public IasLinkTest {
protected:
    // Plays an IrLMP connect from the peer's selector 1 to our selector 0: 0x80 marks a control
    // PDU, and the third byte is 01 for the request and 81 for the confirm. The confirm remains as
    // payload 0, which the payload counts in the tests build on.
    void connectToServer() {
        connectAsPrimary();
        peer.queueIFrame(hexBytes("80010100"));
        ASSERT_TRUE(waitForPayloads(1));
        ASSERT_EQ(peer.payloadsTaken()[0], hexBytes("81008100"));
    }
    // The server's answer to one IAS frame.
    QByteArray ask(const QByteArray& ias) {
        // The answer will land at the index equal to the present count. Failures come back as
        // text, because gtest's ASSERT macros need a void function; the text then differs from the
        // expected reply and shows up in the caller's comparison.
        const int before = int(peer.payloadsTaken().size());
        peer.queueIFrame(kToServer + ias);
        if (!waitForPayloads(before + 1)) return "no answer";
        const QByteArray answer = peer.payloadsTaken()[before];
        if (!answer.startsWith(kFromServer)) return "not from the server: " + answer.toHex();
        return answer.mid(kFromServer.size());
    }
};

struct ServerCase {
    std::string name;
    bool irCommInstalled;
    QByteArray request;
    QByteArray reply;
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const ServerCase& c) { return os << c.name; }

// Stops before the low byte of the object identifier, because that differs per class: the cases
// add 00 for "Device" and 01 for IrCOMM.
const QByteArray kFound = hexBytes("84" "00" "0001" "00");  // success, one object, identifier high byte

// After the identifier comes a typed value: 01 is a four-byte integer, 02 a byte sequence with a
// two-byte length, 03 a string with a character set byte and a one-byte length. So 02 0003 000106
// is three bytes, 00 01 06: the service type parameter with the bits for 3-wire (2) and 9-wire
// (4). A refused request gets two bytes, the control byte and a return code: 01 for the class, 02
// for the attribute, FF for the operation. A frame without the last bit is just acknowledged: 04 |
// 40 = 44.
std::vector<ServerCase> ServerCases() {
    return {
        {"DeviceName", false, Request(0x84, "Device", "DeviceName"), kFound + hexBytes("00" "030009") + "LV Fotrel"},
        {"IrLmpSupport", false, Request(0x84, "Device", "IrLMPSupport"), kFound + hexBytes("00" "020003010000")},
        {"IrCommLsapSel", true, Request(0x84, "IrDA:IrCOMM", "IrDA:TinyTP:LsapSel"), kFound + hexBytes("01" "0100000002")},
        {"IrCommParameters", true, Request(0x84, "IrDA:IrCOMM", "Parameters"), kFound + hexBytes("01" "020003000106")},
        {"IrCommNotInstalled", false, Request(0x84, "IrDA:IrCOMM", "Parameters"), hexBytes("8401")},
        {"UnknownClass", true, Request(0x84, "Printer", "DeviceName"), hexBytes("8401")},
        {"ClassNamePrefix", false, Request(0x84, "Dev", "DeviceName"), hexBytes("8401")},
        {"UnknownAttribute", false, Request(0x84, "Device", "Colour"), hexBytes("8402")},
        {"AttributeOfAnotherClass", true, Request(0x84, "Device", "Parameters"), hexBytes("8402")},
        {"OtherOperation", false, Request(0x83, "Device", "DeviceName"), hexBytes("83FF")},
        {"WithoutLastBit", false, Request(0x04, "Device", "DeviceName"), hexBytes("44")},
        {"OnlyTheControlByte", false, hexBytes("84"), hexBytes("8401")},
    };
}

class IasServerReplyTest : public IasServerTest, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(IasServerReplyTest, AnswersGetValueByClass) {
    const ServerCase& c = GetParam();
    connectToServer();  // the stack's start installs "Device" only
    // The 2 is the selector the class advertises; it returns as the final byte of the
    // IrCommLsapSel reply.
    if (c.irCommInstalled) InstallIrCommIasClass(2);
    EXPECT_EQ(ask(c.request).toHex(), c.reply.toHex());
    // A refused look-up is an ordinary answer and must not cost the link.
    EXPECT_TRUE(lap().connected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IasServerReplyTest, ::testing::ValuesIn(ServerCases()),
                         [](const auto& info) { return info.param.name; });

// Parsing a request whose counts may run past its end: nothing beyond the frame is read (the
// request is copied to a buffer of its exact size, so the address sanitizer sees any such read).
struct ParseCase {
    std::string name;
    QByteArray request;
    std::uint8_t state;
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c) { return os << c.name; }

// The broken requests promise more than they hold: count 0x20 announces 32 characters where six
// follow, and 0x0A announces ten where four follow. Which name is cut decides the state: a bad
// class name gives kIasParseNoClass, a bad attribute name after a known class
// kIasParseNoAttribute.
std::vector<ParseCase> ParseCases() {
    return {
        {"Found", Request(0x84, "Device", "DeviceName"), kIasParseFound},
        {"FoundInSlot1", Request(0x84, "IrDA:IrCOMM", "Parameters"), kIasParseFound},
        {"OnlyTheControlByte", hexBytes("84"), kIasParseNoClass},
        {"ClassNameLongerThanTheFrame", hexBytes("8420") + "Device", kIasParseNoClass},
        {"NoAttributeCount", hexBytes("8406") + "Device", kIasParseNoAttribute},
        {"AttributeNameLongerThanTheFrame", hexBytes("8406") + "Device" + hexBytes("0A") + "Devi", kIasParseNoAttribute},
        {"NotLastLeavesNoState", Request(0x04, "Device", "DeviceName"), kIasParseNone},
        {"OtherOperation", hexBytes("83"), kIasParseUnsupported},
    };
}

class IasParseTest : public ::testing::TestWithParam<ParseCase> {
protected:
    // No link is started, since the parser is called directly. Both classes are installed so that
    // a match can be found in either slot.
    void SetUp() override {
        irdatest::resetLowerLayers();
        InitIas();
        InstallIrCommIasClass(2);
    }
};

TEST_P(IasParseTest, ReadsOnlyWithinTheRequest) {
    const std::vector<std::uint8_t> request(GetParam().request.begin(), GetParam().request.end());
    LookUpIasAttribute(request.data(), std::uint8_t(request.size()));
    EXPECT_EQ(Ias::ias.parseState, GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Cases, IasParseTest, ::testing::ValuesIn(ParseCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(IasServerTest, ARemovedClassIsNoLongerFound) {
    connectToServer();
    InstallIrCommIasClass(2);
    // Finding the class first shows that the later 8401 comes from the removal and not from a
    // class that was missing all along.
    EXPECT_EQ(ask(Request(0x84, "IrDA:IrCOMM", "Parameters")).left(2), hexBytes("8400"));
    RemoveIrCommIasClass();
    EXPECT_EQ(ask(Request(0x84, "IrDA:IrCOMM", "Parameters")), hexBytes("8401"));
}

TEST_F(IasServerTest, AFrameWithTheAckBitIsNotAnswered) {
    connectToServer();
    // C4 is 84 with the acknowledge bit 40 added.
    peer.queueIFrame(kToServer + hexBytes("C4"));
    runFor(600);
    // The one payload is the connect confirm. The request that follows shows that the server still
    // answers after ignoring the acknowledgement.
    EXPECT_EQ(peer.payloadsTaken().size(), 1);
    EXPECT_EQ(ask(Request(0x84, "Device", "Colour")), hexBytes("8402"));
}

TEST_F(IasServerTest, AnAcknowledgedFirstFrameLeavesTheNextFrameParsedAnew) {
    connectToServer();
    EXPECT_EQ(ask(Request(0x04, "Device", "DeviceName")), hexBytes("44"));
    // The names are sent again in full. Had anything of the first frame been kept, this request
    // could not be read from its start.
    EXPECT_EQ(ask(Request(0x84, "Device", "DeviceName")).left(kFound.size()), kFound);
}

TEST_F(IasServerTest, AnEmptyIasFrameEndsTheLink) {
    connectToServer();
    // The IrLMP header alone, without even a control byte.
    peer.queueIFrame(kToServer);
    EXPECT_TRUE(runUntil([&] { return !lap().connected; }, 3000));
    EXPECT_EQ(Ias::ias.parseState, kIasParseNone);
}

TEST_F(IasServerTest, AnOperationChangedInTheMiddleEndsTheLink) {
    connectToServer();
    // The 43 keeps operation 3 open, so the 0x84 frame that follows contradicts it.
    EXPECT_EQ(ask(hexBytes("03")), hexBytes("43"));  // an unsupported operation, more to come
    peer.queueIFrame(kToServer + Request(0x84, "Device", "DeviceName"));
    EXPECT_TRUE(runUntil([&] { return !lap().connected; }, 3000));
    // The two payloads are the connect confirm and the 43.
    EXPECT_EQ(peer.payloadsTaken().size(), 2);  // no answer to it
    EXPECT_EQ(Ias::ias.parseState, kIasParseNone);
}

// ---- The client -------------------------------------------------------------------------------

struct Completion {
    IasQuery* query;
    std::uint8_t status;
};
// Completed is a free function and cannot reach the fixture, so it records here. The list outlives
// each test, which is why SetUp clears it.
std::vector<Completion> completions;

void Completed(IasQuery* query, std::uint8_t status) { completions.push_back({query, status}); }

// The stack asks the peer's IAS (played by the test) for IrCOMM's selector, 8-byte buffer.
class IasClientTest : public IasLinkTest {
protected:
    // The query points into the fixture's own request and reply storage, which therefore has to
    // live as long as the query is in use. The request holds the names without a control byte; the
    // stack puts 0x84 in front when it sends.
    void SetUp() override {
        IasLinkTest::SetUp();
        completions.clear();
        query.request = request_.data();
        query.requestLength = std::uint8_t(request_.size());
        query.reply = reply.data();
        query.replyCapacity = std::uint8_t(reply.size());
        query.callback = Completed;
    }
    // The query has gone out: connect PDU to selector 0, the peer's confirm, the request.
    void askPeer() {
        connectAsPrimary();
        // QueryIas accepts the query although just the connect PDU can go out yet; the request
        // itself follows once the peer has confirmed.
        ASSERT_TRUE(QueryIas(&query));
        ASSERT_TRUE(waitForPayloads(1));
        EXPECT_EQ(peer.payloadsTaken()[0], hexBytes("80010100"));
        peer.queueIFrame(hexBytes("81008100"));
        ASSERT_TRUE(waitForPayloads(2));
        EXPECT_EQ(peer.payloadsTaken()[1], kFromClient + char(0x84) + requestBytes());
    }
    QByteArray requestBytes() const { return QByteArray(reinterpret_cast<const char*>(request_.data()), int(request_.size())); }
    QByteArray stored() const { return QByteArray(reinterpret_cast<const char*>(reply.data()), query.replyLength); }
    bool waitForCompletion() {
        return runUntil([&] { return !completions.empty(); }, 3000);
    }

    IasQuery query;
    // Eight places hold an integer reply with one to spare: two bytes of identifier, one of type
    // and four of value make seven.
    std::array<std::uint8_t, 8> reply{};

private:
    // Must stay declared before request_, which is built from it: members are initialised in the
    // order of declaration.
    const QByteArray requestText_ = Names("IrDA:IrCOMM", "IrDA:TinyTP:LsapSel");
    const std::vector<std::uint8_t> request_{requestText_.begin(), requestText_.end()};
};

TEST_F(IasClientTest, TheFirstQueryConnectsToTheIasSelectorAndLaterOnesGoAtOnce) {
    askPeer();
    peer.queueIFrame(kToClient + hexBytes("84" "00" "0001" "0001" "0100000002"));
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(completions[0].query, &query);
    EXPECT_EQ(completions[0].status, kIasQueryDone);
    EXPECT_EQ(query.returnCode, kIasSuccess);
    EXPECT_EQ(query.listLength, 1);
    // Storage begins at the object identifier. The control byte is dropped, and the return code
    // and list length go to fields of their own.
    EXPECT_EQ(stored().toHex(), "00010100000002");
    EXPECT_FALSE(query.truncated);
    EXPECT_EQ(query.resultOffset, 0);
    // Once completed, the query is no longer held, so the same object can be submitted again.
    EXPECT_EQ(Ias::ias.query, nullptr);

    // The connection to the peer's IAS stays: the next query needs no connect.
    ASSERT_TRUE(QueryIas(&query));
    ASSERT_TRUE(waitForPayloads(3));
    EXPECT_EQ(peer.payloadsTaken()[2], kFromClient + char(0x84) + requestBytes());
}

TEST_F(IasClientTest, AReplyWithoutTheLastBitIsContinuedAndAppendedAfterItsControlByte) {
    askPeer();
    // The split falls inside the integer: three bytes are stored from this frame and four from the
    // next, whose control byte must not end up among them.
    peer.queueIFrame(kToClient + hexBytes("04" "00" "0001" "0001" "01"));
    ASSERT_TRUE(waitForPayloads(3));
    EXPECT_EQ(peer.payloadsTaken()[2], kFromClient + hexBytes("44"));
    EXPECT_TRUE(completions.empty());
    peer.queueIFrame(kToClient + hexBytes("84" "00000005"));
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(completions[0].status, kIasQueryDone);
    EXPECT_EQ(stored().toHex(), "00010100000005");
    EXPECT_FALSE(query.truncated);
}

TEST_F(IasClientTest, AReplyLongerThanTheBufferIsCutAndMarked) {
    askPeer();
    // Object identifier and a 12-byte value in two frames: 14 bytes for 8 places.
    peer.queueIFrame(kToClient + hexBytes("04" "00" "0001" "0000" "030009") + "LV");
    ASSERT_TRUE(waitForPayloads(3));
    // The first frame filled seven of the eight places, so just the leading space of this one fits
    // and six characters are lost. The query still completes as done; the cut shows in
    // query.truncated alone.
    peer.queueIFrame(kToClient + hexBytes("84") + " Fotrel");
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(completions[0].status, kIasQueryDone);
    EXPECT_EQ(query.replyLength, 8);
    EXPECT_EQ(stored(), hexBytes("0000030009") + "LV ");
    EXPECT_TRUE(query.truncated);
}

// returnCode is what the query should report, which need not be in the reply: a lone control byte
// carries no code, and the client reports 2 for it.
struct ReturnCodeCase {
    const char* name;
    const char* replyHex;
    std::uint8_t returnCode;
};

class IasClientReturnCodeTest : public IasClientTest, public ::testing::WithParamInterface<ReturnCodeCase> {};

TEST_P(IasClientReturnCodeTest, AFailedLookUpCompletesWithItsReturnCode) {
    askPeer();
    peer.queueIFrame(kToClient + hexBytes(GetParam().replyHex));
    ASSERT_TRUE(waitForCompletion());
    // Done means that the peer answered. Whether the look-up succeeded has to be read from
    // returnCode.
    EXPECT_EQ(completions[0].status, kIasQueryDone);
    EXPECT_EQ(query.returnCode, GetParam().returnCode);
    EXPECT_EQ(query.replyLength, 0);
    EXPECT_TRUE(lap().connected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IasClientReturnCodeTest,
                         ::testing::Values(ReturnCodeCase{"NoSuchClass", "8401", 1},
                                           ReturnCodeCase{"OnlyTheControlByte", "84", 2},
                                           ReturnCodeCase{"Unsupported", "84FF", 0xFF}),
                         [](const auto& info) { return std::string(info.param.name); });

// These replies break the protocol, unlike a refusal: no control byte at all, a success that ends
// inside its two-byte list length, and an operation other than the one asked for.
struct BadReplyCase {
    const char* name;
    const char* replyHex;
};

class IasClientBadReplyTest : public IasClientTest, public ::testing::WithParamInterface<BadReplyCase> {};

TEST_P(IasClientBadReplyTest, EndsTheLinkAndFailsTheQuery) {
    askPeer();
    peer.queueIFrame(kToClient + hexBytes(GetParam().replyHex));
    ASSERT_TRUE(waitForCompletion());
    // The bad reply also brings the link down, yet the query must be reported just once.
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].status, kIasQueryFailed);
    EXPECT_FALSE(lap().connected);
    EXPECT_EQ(Ias::ias.query, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, IasClientBadReplyTest,
                         ::testing::Values(BadReplyCase{"Empty", ""}, BadReplyCase{"ShortSuccess", "840000"},
                                           BadReplyCase{"OtherOperation", "830000"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IasClientTest, AnAckFromThePeerIsIgnored) {
    askPeer();
    peer.queueIFrame(kToClient + hexBytes("C4"));
    runFor(600);
    EXPECT_TRUE(completions.empty());
    // Still the connect PDU and the request: the acknowledgement draws no response, and the query
    // goes on waiting.
    EXPECT_EQ(peer.payloadsTaken().size(), 2);
    EXPECT_EQ(Ias::ias.query, &query);
}

TEST_F(IasClientTest, TheLinkEndingFailsTheQuery) {
    askPeer();
    peer.behaviour.rdNext = true;
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(completions[0].status, kIasQueryFailed);
    EXPECT_FALSE(lap().connected);
}

TEST_F(IasClientTest, ThePeersDisconnectFailsTheQueryAndTheNextQueryConnectsAgain) {
    askPeer();
    // A disconnect PDU (third byte 02) from the peer's selector 0 to our selector 1. It ends the
    // IAS connection but leaves the link up.
    peer.queueIFrame(hexBytes("81000200"));
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(completions[0].status, kIasQueryFailed);
    EXPECT_TRUE(lap().connected);
    EXPECT_FALSE(Ias::ias.client.connected);

    ASSERT_TRUE(QueryIas(&query));
    ASSERT_TRUE(waitForPayloads(3));
    // The third payload is a connect PDU again, not the request, because the earlier connection is
    // gone.
    EXPECT_EQ(peer.payloadsTaken()[2], hexBytes("80010100"));
}

TEST_F(IasClientTest, AQueryThatCannotGoOutIsDroppedWithoutACallback) {
    startStack();  // no link: the connect PDU is refused
    // The false return is the caller's sole notice, so it must not wait for a callback.
    EXPECT_FALSE(QueryIas(&query));
    EXPECT_EQ(Ias::ias.query, nullptr);
    EXPECT_FALSE(Ias::ias.client.connectRequested);
    // Leaves time for a late callback to show itself.
    runFor(100);
    EXPECT_TRUE(completions.empty());
}

TEST_F(IasClientTest, ASecondQueryWhileOneIsInProgressIsRefused) {
    askPeer();
    // The copy shares the first query's buffers and callback; its address alone tells the two
    // apart in the checks below.
    IasQuery other = query;
    EXPECT_FALSE(QueryIas(&other));
    EXPECT_EQ(Ias::ias.query, &query);
    peer.queueIFrame(kToClient + hexBytes("8401"));
    ASSERT_TRUE(waitForCompletion());
    EXPECT_EQ(completions[0].query, &query);
}

}  // namespace
