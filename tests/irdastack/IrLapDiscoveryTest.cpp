// Discovery: the stack as the discoverer (slots, log, duplicates, the media-busy rule) and as a
// station that another discoverer finds.
#include <gtest/gtest.h>

#include <QByteArray>
#include <vector>

#include "layers/IrLapFrames.h"
#include "layers/Timebase.h"
#include "tests/irdastack/StackHarness.h"

using namespace irda;
using irdatest::LineFrame;
using Responder = sim::IrDAPeerSim::Responder;

namespace {

using irdatest::Address;

// Runs discoveries between the stack and a simulated peer, then checks the frames on the line and
// the log that the confirm delivers. The first fixture makes the stack the discoverer: a test sets
// peer.responders, requests a discovery, runs the harness until a confirm arrives and reads
// confirms and the XID commands. The second fixture swaps the roles and gathers the stack's
// answers slot by slot. Confirms and recorded frames pile up during a test, and a third discovery
// without a quiet medium is refused, so the discoverer tests that loop over cases wait out
// kMediaBusyMs before each one.
QByteArray Info(const char* nickname) { return QByteArray::fromHex("840400") + nickname; }

// The XID commands the stack sent (control 0x3F).
QList<LineFrame> XidCommands(const QList<LineFrame>& frames) {
    QList<LineFrame> xids;
    for (const LineFrame& f : frames)
        if (std::uint8_t(f.bytes[1]) == kCtrlXidCommand) xids.append(f);
    return xids;
}

class DiscoveryTest : public irdatest::StackHarness {
protected:
    // Runs one discovery to its confirm.
    void discover(std::uint8_t slotCode = 1) {
        // Confirms from earlier discoveries stay in the list, so the wait below is for growth past
        // this count, not for a non-empty list.
        const std::size_t confirmsBefore = confirms.size();
        ASSERT_EQ(RequestDiscovery(slotCode), kLapAccepted);
        ASSERT_TRUE(runUntil([&] { return confirms.size() > confirmsBefore; }, 3000));
    }
};

TEST_F(DiscoveryTest, WithNoResponderSevenXidCommandsGoOutAndTheConfirmIsEmpty) {
    startStack();
    lap().discoveryAsker = irdatest::fakeAsker();
    discover();

    const QList<LineFrame> xids = XidCommands(stackFrames());
    ASSERT_EQ(xids.size(), 7);
    const QByteArray info = QByteArray::fromHex("840400") + "Lumvane Dialer App";
    // Slot code 1 means six slots, numbered 0 to 5; the closing command carries 0xFF instead of a
    // slot number.
    const std::vector<std::uint8_t> slotNumbers = {0, 1, 2, 3, 4, 5, 0xFF};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Bytes 0 to 2 are fixed, 3 to 6 hold the stack's own address, 7 to 10 the broadcast
        // address, 11 the flags, 12 the slot number and 13 a zero. The discovery info follows in
        // the closing command alone (i == 6).
        const QByteArray expected = QByteArray::fromHex("ff3f01") + Address(lap().deviceAddress) +
                                    QByteArray::fromHex("ffffffff01") + char(slotNumbers[i]) + '\0' +
                                    (i == 6 ? info : QByteArray());
        EXPECT_EQ(xids[i].bytes, expected);
        if (i > 0) {
            EXPECT_GE(xids[i].tick - xids[i - 1].tick, kSlotMs);
        }
    }
    // Equal to the XID count above, so the stack sent nothing else during the discovery.
    EXPECT_EQ(stackFrames().size(), 7);
    ASSERT_EQ(confirms.size(), 1u);
    EXPECT_EQ(confirms[0].count, 0);
    EXPECT_EQ(confirmAskers[0], irdatest::fakeAsker());
    EXPECT_EQ(lap().state, LapState::Ndm);
}

struct LogCase {
    const char* what;
    QList<Responder> responders;
    std::vector<std::uint32_t> addresses;  // the log, in order
    std::vector<QByteArray> infos;
};

TEST_F(DiscoveryTest, ResponsesAreLoggedInSlotOrder) {
    // The three prefix bytes count towards the limit: 3 + 23 characters make 26, and the 23 kept
    // end after "A nickname far too l".
    const QByteArray longInfo = Info("A nickname far too long");  // 26 bytes: 23 kept
    // 0x7D is the escape byte and goes out as two bytes on the line, so these 23 info bytes alone
    // take 46.
    const QByteArray escapedInfo = QByteArray(23, char(0x7D));   // takes longer than one slot
    QList<Responder> seven;
    // Addresses 0x100 to 0x106. The last two responders share slot 5, and the expected log ends at
    // 0x105, without the seventh.
    for (int i = 0; i < 7; ++i) seven.append({0x100u + std::uint32_t(i), Info("x"), std::uint8_t(i < 6 ? i : 5), {}});

    const std::vector<LogCase> cases = {
        {"one responder", {{0x11223344, Info("Actuator"), 2, {}}}, {0x11223344}, {Info("Actuator")}},
        {"two responders", {{0xA0A0A0A0, Info("Late"), 4, {}}, {0xB0B0B0B0, Info("Early"), 1, {}}},
         {0xB0B0B0B0, 0xA0A0A0A0}, {Info("Early"), Info("Late")}},
        {"an answer longer than a slot", {{0x0C0C0C0C, escapedInfo, 0, {}}}, {0x0C0C0C0C}, {escapedInfo}},
        {"info beyond 23 bytes is cut", {{0x0D0D0D0D, longInfo, 3, {}}}, {0x0D0D0D0D}, {longInfo.left(23)}},
        {"six of seven answers fit", seven, {0x100, 0x101, 0x102, 0x103, 0x104, 0x105}, std::vector<QByteArray>(6, Info("x"))},
    };
    startStack();
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.what);
        peer.responders = c.responders;
        runFor(kMediaBusyMs + 5);  // a quiet medium between the cases
        discover();
        const DiscoveryLog& log = confirms.back();
        // Fatal on purpose: the loop below indexes the log by the expected size, so a shorter log
        // must stop the test here.
        ASSERT_EQ(log.count, c.addresses.size());
        for (std::size_t i = 0; i < c.addresses.size(); ++i) {
            EXPECT_EQ(log.entries[i].deviceAddress, c.addresses[i]);
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(log.entries[i].info.data()), log.entries[i].infoLength),
                      c.infos[i]);
        }
    }
}

struct DuplicateCase {
    const char* what;
    bool forLmp;
    // A responder's fourth field is the address it takes when asked to draw a new one; left empty,
    // it keeps its old address and stays a duplicate.
    QList<Responder> responders;
    bool secondDiscovery;
    std::vector<std::uint32_t> confirmed;
};

TEST_F(DiscoveryTest, DuplicateAddressesAreSortedOut) {
    const std::vector<DuplicateCase> cases = {
        {"IrLMP's discovery: new addresses drawn", true,
         {{0x1111, Info("A"), 1, 0xAAAA}, {0x1111, Info("B"), 3, 0xBBBB}},
         true, {0xAAAA, 0xBBBB}},
        {"IrLMP's discovery: duplicates that stay are removed", true,
         {{0x1111, Info("A"), 0, {}}, {0x2222, Info("C"), 2, {}}, {0x1111, Info("B"), 4, {}}},
         true, {0x2222}},
        {"a discovery not asked for by IrLMP: removed at once", false,
         {{0x1111, Info("A"), 0, {}}, {0x1111, Info("B"), 1, {}}, {0x3333, Info("D"), 5, {}}},
         false, {0x3333}},
    };
    startStack();
    for (const DuplicateCase& c : cases) {
        SCOPED_TRACE(c.what);
        peer.responders = c.responders;
        runFor(kMediaBusyMs + 5);
        // Empties the record so that the count of 7 or 14 below belongs to this case and not to
        // the earlier ones as well.
        line.clear();
        lap().discoveryForLmp = c.forLmp;
        discover();

        const QList<LineFrame> xids = XidCommands(stackFrames());
        // Duplicates in a discovery for IrLMP cost a second full round, 7 + 7 commands; otherwise
        // a single round of 7 goes out.
        ASSERT_EQ(xids.size(), c.secondDiscovery ? 14 : 7);
        if (c.secondDiscovery) {
            // Frames 7 to 13 are the second round. Byte 11 is the flags byte, which holds 1 in an
            // ordinary round.
            for (int i = 7; i < 14; ++i) EXPECT_EQ(std::uint8_t(xids[i].bytes[11]), 5) << i;  // flags 5
        }
        // The pointer difference is the case's index, so the third case expects 3 confirms in
        // total; a confirm for each round would give more.
        EXPECT_EQ(confirms.size(), std::size_t(&c - &cases[0] + 1));  // one confirm per request
        std::vector<std::uint32_t> confirmed;
        for (int i = 0; i < confirms.back().count; ++i) confirmed.push_back(confirms.back().entries[i].deviceAddress);
        // Entries arrive in slot order, while the expected lists are in ascending order; sorting
        // makes this a check of which addresses remain, not of their order.
        std::sort(confirmed.begin(), confirmed.end());
        EXPECT_EQ(confirmed, c.confirmed);
    }
}

// The order matters: the first discovery uses up one attempt, the second finds the twins, and the
// round that would resolve them would be the third, which the medium-busy rule refuses. The
// confirm must then still deliver both entries, marked as duplicates, rather than drop them.
TEST_F(DiscoveryTest, WhenTheSecondDiscoveryIsRefusedTheDuplicatesStayWhole) {
    startStack();
    discover();  // a first attempt: the next is the last before a quiet medium
    peer.responders = {{0x1111, Info("Twin one"), 1, {}}, {0x1111, Info("Twin two"), 2, {}}};
    lap().discoveryForLmp = true;
    discover();
    ASSERT_EQ(XidCommands(stackFrames()).size(), 14);  // no third discovery went out
    const DiscoveryLog& log = confirms.back();
    ASSERT_EQ(log.count, 2);
    for (int i = 0; i < 2; ++i) {
        // Both nicknames have 8 characters, so one expected length, 3 + 8 = 11, serves both
        // entries.
        EXPECT_EQ(log.entries[i].infoLength, Info("Twin one").size());  // the info is still there
        EXPECT_TRUE(log.entries[i].duplicate);
    }
}

TEST_F(DiscoveryTest, MediumBusyRuleRefusesTheThirdRequestUntilTheMediumIsQuiet) {
    startStack();
    discover();
    discover();
    EXPECT_EQ(RequestDiscovery(1), kLapRefused);
    EXPECT_EQ(lap().state, LapState::Ndm);
    EXPECT_TRUE(lap().mediumBusy);
    // The rule covers connecting too, not just discovery.
    EXPECT_EQ(RequestConnect(peer.deviceAddress), kLapRefused);

    // A byte heard during the wait starts it again: the medium is free 590 ms after the last.
    runFor(300);
    peer.sendFrame(QByteArray::fromHex("4411"));  // somebody else's link
    // Waits until the last byte has been delivered, so that lastByte marks the moment the wait
    // restarts.
    ASSERT_TRUE(runUntil([this] { return toStack.empty(); }, 100));
    const std::uint32_t lastByte = GetTickMs();
    // By now more than 300 + 580 ms have passed since the second discovery, so a wait that had not
    // been restarted would be over and the next request would be accepted.
    runFor(kMediaBusyMs - 10);
    EXPECT_EQ(RequestDiscovery(1), kLapRefused);
    // The limit of 100 ms also shows that the refused request just above did not restart the wait.
    ASSERT_TRUE(runUntil([this] { return !lap().mediumBusy; }, 100));
    EXPECT_GE(GetTickMs() - lastByte, kMediaBusyMs);
    EXPECT_EQ(RequestDiscovery(1), kLapAccepted);
    // The quiet medium cleared the count, so this request is the first of a new allowance.
    EXPECT_EQ(lap().discoveryAttempts, 1);
}

// --- The stack found by another station's discovery ---

class DiscoveredTest : public irdatest::StackHarness {
protected:
    // The peer discovers: XID commands from `firstSlot` to 5, then the final one, a slot time
    // apart. Returns the stack's answers with the slot of the command each followed.
    std::vector<std::pair<std::uint8_t, QByteArray>> peerDiscovers(std::uint8_t flags, std::uint8_t firstSlot) {
        std::vector<std::pair<std::uint8_t, QByteArray>> answers;
        std::vector<std::uint8_t> slotNumbers;
        for (int s = firstSlot; s < 6; ++s) slotNumbers.push_back(std::uint8_t(s));
        slotNumbers.push_back(0xFF);
        for (std::uint8_t slot : slotNumbers) {
            // Whatever the stack sends after this count, until the 80 ms are over, is put down to
            // the current slot.
            const qsizetype before = stackFrames().size();
            peer.sendXidCommand(flags, slot);
            runFor(80);
            for (qsizetype i = before; i < stackFrames().size(); ++i) answers.emplace_back(slot, stackFrames()[i].bytes);
        }
        return answers;
    }
};

TEST_F(DiscoveredTest, AnswersOnceInADrawnSlotWithItsDiscoveryInfo) {
    startStack();
    // Starting at 3 imitates a station that misses the first commands: it must draw from the slots
    // still left, 3 to 5.
    for (std::uint8_t firstSlot : {0, 3}) {
        SCOPED_TRACE(int(firstSlot));
        const auto answers = peerDiscovers(0x01, firstSlot);
        ASSERT_EQ(answers.size(), 1u);
        const auto& [slot, xid] = answers[0];
        EXPECT_GE(slot, firstSlot);
        EXPECT_LE(slot, 5);
        // Unlike a command, the answer is addressed to the discoverer itself, repeats the slot it
        // was sent in and always carries the info.
        EXPECT_EQ(xid, QByteArray::fromHex("febf01") + Address(lap().deviceAddress) + Address(peer.deviceAddress) +
                           char(0x01) + char(slot) + '\0' + QByteArray::fromHex("840400") + "Lumvane Dialer App");
    }
}

TEST_F(DiscoveredTest, ASlotNumberAtTheSlotCountIsIgnored) {
    startStack();
    // One slot (flags 0) numbered 1, and six slots numbered 6: no slot left to answer in.
    peer.sendXidCommand(0x00, 1);
    // Long enough for an answer to show up on the line if the stack had wrongly drawn a slot.
    runFor(80);
    peer.sendXidCommand(0x01, 6);
    runFor(80);
    EXPECT_TRUE(stackFrames().isEmpty());
    // A proper discovery afterwards is answered.
    EXPECT_EQ(peerDiscovers(0x01, 0).size(), 1u);
}

}  // namespace
