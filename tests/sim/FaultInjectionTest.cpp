// Each fault a test can arm on a peer does what it says, for as long as it says, and the peer
// answers normally afterwards.
#include <gtest/gtest.h>

#include "sim/ActuatorSim.h"
#include "sim/DataBlock.h"
#include "sim/SettingToolSim.h"
#include "tests/sim/SimTestSupport.h"

using namespace simtest;

namespace {

// Arms one fault at a time on a simulated actuator, sends it requests in memory and compares the
// captured bytes with the normal reply. Most tests then ask again, because a one-shot fault has to
// clear itself while silentAlways, badCrcAlways and splitSize last until changed. Function 0x0B
// serves as the plain request, and 0x2A and 0x0C bring blocks behind their reply. The last test
// builds a setting tool instead of using the fixture.
class FaultInjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        out.attach(sim);
        sim.model().fillEventLog(40);
    }
    QByteArray ask(std::uint8_t fn, std::uint8_t p6 = 0, std::uint8_t p7 = 0) {
        // Clearing first means the result, and a later blocks() call, cover this request alone.
        out.clear();
        sim.receive(actuatorRequest(fn, p6, p7));
        return out.all();
    }
    // The block messages of the last answer, without their headers.
    QList<QByteArray> blocks() const {
        // Relies on each block being a write of its own: a merged first block sits behind the
        // reply and is missed, and splitting cuts blocks apart, so those tests read the writes
        // directly.
        QList<QByteArray> list;
        for (const QByteArray& w : out.writes)
            if (w.startsWith("BLOCK")) list.append(w.mid(5));
        return list;
    }

    sim::ActuatorSim sim;
    // Bound to the simulator's own fault set, so sim has to be declared before it: members are
    // initialised in order of declaration.
    sim::PeerFaults& faults = sim.faults();
    Capture out;
    const QByteArray versionReply = actuatorReply({0x59, 0x0B, 'V', '2', '0', '5'});
};

TEST_F(FaultInjectionTest, SilenceSwallowsTheNextRequestsButLogsThem) {
    faults.silentRequests = 2;
    // Unswallowed, this request would store 9 at RAM address 0x10, which the check on the model
    // below would show.
    EXPECT_TRUE(ask(0xB0, 0x10, 9).isEmpty());
    EXPECT_TRUE(ask(0x0B).isEmpty());
    EXPECT_EQ(ask(0x0B), versionReply);
    EXPECT_EQ(sim.requestLog().size(), 3);
    EXPECT_EQ(sim.model().ram[0x10], 0) << "a swallowed request is not carried out";

    faults.silentAlways = true;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(ask(0x0B).isEmpty());
    faults.silentAlways = false;
    EXPECT_EQ(ask(0x0B), versionReply);
}

TEST_F(FaultInjectionTest, BadChecksumSpoilsOnlyTheNextReply) {
    faults.badChecksumNextReply = true;
    QByteArray expected = versionReply;
    // Index 11 is the last of the twelve reply bytes, the checksum; the fault raises it by one and
    // leaves the rest alone.
    expected[11] = char(at(expected, 11) + 1);
    EXPECT_EQ(ask(0x0B), expected);
    EXPECT_EQ(ask(0x0B), versionReply);
}

TEST_F(FaultInjectionTest, BadStatusReplyHasNoStreamBehindIt) {
    faults.statusNextReply = 0x54;
    // ask() returns everything written, so equality with a single reply also proves that no block
    // followed.
    EXPECT_EQ(ask(0x2A, 0, 3), actuatorReply({0x54, 0x2A, 0, 0, 0, 0}));
    faults.statusNextReply = 0x45;
    EXPECT_EQ(ask(0x0C, 1), actuatorReply({0x45, 0x0C, 1, 0, 0, 0}));
    ask(0x2A, 0, 3);
    EXPECT_EQ(blocks().size(), 4);
}

TEST_F(FaultInjectionTest, WrongEchoChangesTheChosenByteWithAMatchingChecksum) {
    // The index counts from zero over the whole reply: 5 is the status 0x59, 6 the function, 7 the
    // first parameter. The chosen byte goes up by one, 0xA0 to 0xA1.
    faults.wrongEchoNextReply = 6;
    EXPECT_EQ(ask(0xA0, 0x10), actuatorReply({0x59, 0xA1, 0x10, 0, 0, 0}));
    faults.wrongEchoNextReply = 7;
    EXPECT_EQ(ask(0xA0, 0x10), actuatorReply({0x59, 0xA0, 0x11, 0, 0, 0}));
    EXPECT_EQ(ask(0xA0, 0x10), actuatorReply({0x59, 0xA0, 0x10, 0, 0, 0}));
}

TEST_F(FaultInjectionTest, BadCrcBlockOnceOrAlways) {
    struct Case {
        bool always;
        bool badOnSecondStream;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        faults.badCrcBlock = 1;
        faults.badCrcAlways = c.always;
        ask(0x2A, 0, 2);
        ASSERT_EQ(blocks().size(), 3);
        EXPECT_TRUE(sim::dataBlockGood(blocks()[0]));
        EXPECT_FALSE(sim::dataBlockGood(blocks()[1]));
        // Without its header a block has 131 bytes: the number, 128 of data and two of CRC. The
        // first 129 therefore leave out just the CRC.
        EXPECT_EQ(blocks()[1].left(129), sim::makeDataBlock(1, QByteArrayView(sim.model().logBlocks[1])).left(129))
            << "only the CRC is spoiled";
        EXPECT_TRUE(sim::dataBlockGood(blocks()[2]));

        // Starts at block 1 and asks for none beyond it, so the single block is the one armed
        // above; it is bad again only if the fault lasts.
        ask(0x2A, 1, 0);
        ASSERT_EQ(blocks().size(), 1);
        EXPECT_EQ(!sim::dataBlockGood(blocks()[0]), c.badOnSecondStream) << "always = " << c.always;
        faults.badCrcBlock.reset();
    }
    faults.badCrcBlock = 3;
    ask(0x0C, 3);
    EXPECT_FALSE(sim::dataBlockGood(out.writes.last().mid(5))) << "EEPROM blocks too";
}

TEST_F(FaultInjectionTest, SplitWritesEveryOutputInChunksOfTheGivenSize) {
    faults.splitSize = 5;
    ask(0x2A, 0, 0);
    ASSERT_FALSE(out.writes.isEmpty());
    for (const QByteArray& w : out.writes) EXPECT_LE(w.size(), 5);
    // Each output is cut separately: 5 + 5 + 2 for the reply, then 27 full chunks and one byte for
    // the block. Cutting all 148 bytes as one run would give 30 writes, not 31.
    EXPECT_EQ(out.writes.size(), 3 + 28) << "12 bytes in 3 chunks, 136 bytes in 28";
    EXPECT_EQ(out.all().left(12), actuatorReply({0x59, 0x2A, 0, 0, 0, 0}));
    EXPECT_EQ(out.all().size(), 12 + 136);
}

TEST_F(FaultInjectionTest, MergedReplyGoesOutWithTheNextOutput) {
    faults.mergeNextReply = true;
    EXPECT_TRUE(ask(0x0B).isEmpty());
    ask(0x0B);
    EXPECT_EQ(out.writes, QList<QByteArray>{versionReply + versionReply});

    faults.mergeNextReply = true;
    ask(0x2A, 0, 1);
    // Three outputs become two writes: the held reply joins block 0, and block 1 follows alone.
    ASSERT_EQ(out.writes.size(), 2);
    EXPECT_EQ(out.writes[0].size(), 12 + 136) << "the reply and the first block in one write";
    EXPECT_TRUE(out.writes[0].mid(12).startsWith("BLOCK"));
}

TEST_F(FaultInjectionTest, StrayBytesComeInFrontOfTheNextReplyOnly) {
    faults.strayBeforeNextReply = QByteArray("\x41\x0D", 2);
    EXPECT_EQ(out.writes.size(), 0);
    ask(0x0B);
    EXPECT_EQ(out.writes, QList<QByteArray>{QByteArray("\x41\x0D", 2) + versionReply});
    EXPECT_EQ(ask(0x0B), versionReply);
}

TEST_F(FaultInjectionTest, StalledBlockStreamStopsAfterTheGivenNumberOfBlocks) {
    faults.stallBlockStreamAfter = 2;
    // Asks for five blocks, 0 to 4; the stall lets 0 and 1 out.
    ask(0x2A, 0, 4);
    ASSERT_EQ(blocks().size(), 2);
    EXPECT_EQ(at(blocks()[1], 0), 1);
    ask(0x2A, 0, 4);
    EXPECT_EQ(blocks().size(), 5) << "the next stream is whole";
}

TEST(ToolFaultTest, TheSettingToolTakesTheSameFaults) {
    sim::SettingToolSim tool;
    Capture out;
    out.attach(tool);
    tool.faults().statusNextReply = 0x3F;
    tool.receive(toolRequest(0x0B));
    EXPECT_EQ(out.all(), toolReply({0x3F, 0x0B, 'T', '1', '0', '0'}));
    out.clear();
    tool.faults().silentRequests = 1;
    // Both requests arrive in one receive() call, yet the silence takes only the first, so it
    // counts requests and not deliveries.
    tool.receive(toolRequest(0x70) + toolRequest(0x70));
    EXPECT_EQ(out.all(), toolReply({0x59, 0x70, 0, 0, 0, 0}));
}

}  // namespace
