// The data-logger download and the single-block fetches, end to end against a simulated
// actuator through the receive ring, the cutter and the stream processors.
#include <gtest/gtest.h>

#include "app/comms/BlockFuncs.h"
#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/DatalogDownload.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/TorqueDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "sim/ActuatorSim.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/MsgBoxRecorder.h"

using namespace BlockDefsAndFuncs;

namespace {

// Test double for the progress display that GetDatalog drives. It keeps every status text, but the
// alarm flag of the latest one alone, and remembers the peak value because the bar is back at 0 by
// the time a test can look.
struct RecordingProgress : DatalogProgress {
    QStringList statuses;
    bool alarm = false;
    double max = 0, val = 0;
    double highest = 0;
    void setStatus(const QString& text, bool red) override {
        statuses << text;
        alarm = red;
    }
    void setMaximum(double m) override { max = m; }
    double maximum() const override { return max; }
    void setValue(double v) override {
        val = v;
        highest = std::max(highest, v);
    }
    double value() const override { return val; }
};

// Fixture that runs the download against a simulated actuator over an in-memory link. SetUp resets
// the program's global state but leaves the simulator, its faults and its request log as they are,
// so a test that calls SetUp again for each case must clear those itself.
class Download : public ::testing::Test {
protected:
    void SetUp() override {
        CommDef::reset();
        CommsLinks::reset();
        BlockDefsAndFuncs::reset();
        EEPromDatDefs::reset();
        GlobalsAndDefs::reset();
        CommDef::LinkMode = 2;
        // Short on purpose: a value of 5 gives the actuator 6 steps of 20 ms, about 120 ms an
        // attempt, so silent and stalled cases end quickly.
        CommDef::CommsTimeout = 5;
        // The factory hands out a pointer to a member of this fixture, which is why TearDown
        // resets CommsLinks while the link still exists.
        CommsLinks::setSerialLinkFactory([this] { return &link; });
        auto& ram = sim.model().ram;
        ram[0x23] = 0x37;
        // Each cell holds its own address, so the values that turn up in RelayPositions show which
        // addresses were read.
        for (int a = 0x30; a <= 0x3B; ++a) ram[std::size_t(a)] = std::uint8_t(a);
        ram[0x44] = 0x11, ram[0x45] = 0x22, ram[0x46] = 0x33;
        // Each block is filled with its own number, so contents stored in the wrong row fail the
        // comparison in expectRow.
        for (int b = 0xC0; b <= 0xF0; ++b) sim.model().logBlocks[std::size_t(b)].fill(std::uint8_t(b));
    }
    void TearDown() override { CommsLinks::reset(); }

    // The (first block, further blocks, flag) of every block request the actuator received.
    std::vector<std::array<int, 3>> blockRequests() const {
        std::vector<std::array<int, 3>> out;
        for (const QByteArray& r : sim.requestLog())
            if (r.size() == 11 && std::uint8_t(r[5]) == 0x2A)
                out.push_back({std::uint8_t(r[6]), std::uint8_t(r[7]), std::uint8_t(r[8])});
        return out;
    }
    // Row `row` of the store holds the actuator's block, whole and good.
    void expectRow(int row) const {
        const DataBlock& stored = BlockDat.Block[std::size_t(row)];
        EXPECT_EQ(stored[0], row) << "row " << row;
        EXPECT_TRUE(std::equal(stored.begin() + 1, stored.begin() + 129, sim.model().logBlocks[std::size_t(row)].begin()))
            << "row " << row;
        // A row is the block number, 128 data bytes and 2 CRC bytes. Running the CRC over all 131,
        // its own bytes included, gives 0 for an intact block.
        EXPECT_EQ(CalcCrc(stored, kDataBlockSize), 0) << "row " << row;
    }
    void expectGroupsAndStatistics() const {
        for (int row = 0xC0; row <= 0xC7; ++row) expectRow(row);
        // This range also takes in 0xE0, the pointer block, which is fetched on its own before the
        // streams.
        for (int row = 0xD0; row <= 0xE0; ++row) expectRow(row);
        expectRow(0xF0);
    }

    // Must stay declared before link, which is constructed from it and has to be destroyed first.
    sim::ActuatorSim sim;
    MemoryLink link{sim};
    RecordingProgress progress;
    MsgBoxRecorder boxes;
};

TEST_F(Download, UnwrappedLogFetchesItsBlocksGroupsAndStatistics) {
    sim.model().fillEventLog(45);  // current block 5

    ASSERT_TRUE(GetDatalog(progress));

    // The pointer block 0xE0 comes first because it decides the event range: with current block 5,
    // the stream is block 0 and 6 further, one past the current block.
    const std::vector<std::array<int, 3>> expected = {
        {0xE0, 0, 0}, {0x00, 6, 0}, {0xC0, 7, 0}, {0xD0, 7, 0}, {0xD8, 7, 0}, {0xF0, 0, 0}};
    EXPECT_EQ(blockRequests(), expected);
    for (int row = 0; row <= 6; ++row) expectRow(row);
    expectGroupsAndStatistics();
    // 45 events at 8 to a block fill blocks 0 to 4 and leave 5 in block 5; at 16 bytes each, the
    // write offset there is 80.
    EXPECT_EQ(BlockDat.DatalogPointer, (std::array<std::uint8_t, 3>{80, 5, 0}));
    EXPECT_EQ(TorqueDefs::StrokeTimeConstant, 0x37);
    // Addresses 0x34 to 0x37 lie between the two groups of four and must not appear.
    EXPECT_EQ(ConfigControlSettings::RelayPositions, (std::array<std::uint8_t, 8>{0x30, 0x31, 0x32, 0x33, 0x38, 0x39, 0x3A, 0x3B}));
    EXPECT_EQ(TorqueDefs::PositionData, (std::array<std::uint8_t, 3>{0x11, 0x22, 0x33}));
    // Blocks requested after the pointer block: 7 event blocks, three groups of 8 and the single
    // 0xF0 make 32. The highest value shown is one less.
    EXPECT_EQ(progress.max, 32);
    EXPECT_EQ(progress.highest, 6 + 25);
    EXPECT_EQ(progress.val, 0) << "the bar returns to 0 at the end";
    EXPECT_EQ(progress.statuses, (QStringList{"Getting Datalog Data...", "Getting Datalog Data"}));
    EXPECT_FALSE(BlockReceived);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
}

TEST_F(Download, WrappedLogOfANewerActuatorStreamsAllEventBlocksWithItsFlag) {
    // 1500 events exceed the 1024 that 128 blocks of 8 can hold, so every event block is in use
    // and the current block no longer limits the range.
    sim.model().fillEventLog(1500);
    GlobalsAndDefs::MainSoftwareType = 4;

    ASSERT_TRUE(GetDatalog(progress));

    const auto requests = blockRequests();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[1], (std::array<int, 3>{0, 127, 0xFF}));
    EXPECT_EQ(requests[2], (std::array<int, 3>{0xC0, 7, 0xFF}));
    for (int row = 0; row <= 127; ++row) expectRow(row);
    expectGroupsAndStatistics();
    EXPECT_EQ(progress.max, 127 + 26);
}

TEST_F(Download, SurvivesTheWaysBytesArrive) {
    const struct {
        const char* name;
        int split;
        QByteArray stray;
        bool merge;
    } cases[] = {{"seven-byte reads", 7, {}, false},
                 {"one byte at a time", 1, {}, false},
                 {"reply merged with its stream", 0, {}, true},
                 {"noise before a reply", 0, "\x01\x02xyz", false}};
    for (const auto& c : cases) {
        // gtest builds the fixture once for the whole test, so each case resets the stored blocks
        // itself; otherwise rows from the case before could satisfy expectRow.
        SetUp();
        sim.clearRequestLog();
        sim.model().fillEventLog(100);
        sim.faults().splitSize = c.split;
        sim.faults().strayBeforeNextReply = c.stray;
        sim.faults().mergeNextReply = c.merge;

        EXPECT_TRUE(GetDatalog(progress)) << c.name;
        // 100 events fill 12 blocks and leave 4 in block 12; with one block past it, rows 0 to 13
        // are expected.
        for (int row = 0; row <= 13; ++row) expectRow(row);
        expectGroupsAndStatistics();
        sim.faults() = {};
    }
}

TEST_F(Download, ACorruptedBlockIsFetchedAgainOnItsOwn) {
    sim.model().fillEventLog(45);
    sim.faults().badCrcBlock = 3;

    ASSERT_TRUE(GetDatalog(progress));

    const auto requests = blockRequests();
    // The usual six requests plus one re-fetch. The fault spoils block 3 a single time, so the
    // second copy is good.
    ASSERT_EQ(requests.size(), 7u);
    EXPECT_EQ(requests[2], (std::array<int, 3>{3, 0, 0})) << "the re-fetch follows the event stream";
    expectRow(3);
}

TEST_F(Download, AStalledStreamIsCompletedBlockByBlock) {
    sim.model().fillEventLog(45);
    sim.faults().stallBlockStreamAfter = 2;  // blocks 0 and 1 come, 2 to 6 never

    ASSERT_TRUE(GetDatalog(progress));

    const auto requests = blockRequests();
    for (int row = 2; row <= 6; ++row)
        EXPECT_NE(std::find(requests.begin(), requests.end(), std::array<int, 3>{row, 0, 0}), requests.end()) << row;
    for (int row = 0; row <= 6; ++row) expectRow(row);
}

TEST_F(Download, AnOldGoodBlockDoesNotStandInForOneThatNeverCame) {
    sim.model().fillEventLog(45);
    // Block 4 of an earlier download, from another actuator: good CRC, other data.
    DataBlock old{};
    old[0] = 4;
    old.fill(0x5A);
    old[0] = 4;
    // The CRC covers the number and the 128 data bytes and is stored low byte first, so this stale
    // row passes the same check as a fresh one.
    const std::int32_t crc = CalcCrc(old, 129);
    old[129] = std::uint8_t(crc & 0xFF);
    old[130] = std::uint8_t(crc >> 8);
    BlockDat.Block[4] = old;
    // Blocks 0 to 3 arrive and the stream stops before 4; the CRC fault then spoils the re-fetch
    // of 4 too, leaving the old row as the one good-looking copy.
    sim.faults().stallBlockStreamAfter = 4;
    sim.faults().badCrcBlock = 4;
    sim.faults().badCrcAlways = true;

    EXPECT_FALSE(GetDatalog(progress));

    EXPECT_EQ(progress.statuses.last(), QStringLiteral("Re-fetch failed: 04"));
    EXPECT_NE(BlockDat.Block[4], old);
    const auto requests = blockRequests();
    // Blocks 5 and 6 are missing as well, but the first failed re-fetch ends the download before
    // they are asked for.
    EXPECT_EQ(requests.back(), (std::array<int, 3>{4, 0, 0})) << "later groups are not fetched";
    EXPECT_TRUE(CommsLinks::serialLog().text().contains(QStringLiteral("CRC error: ")));
}

TEST_F(Download, ARefetchAnsweredByAnotherBlockNumberIsRefused) {
    sim.model().fillEventLog(45);
    sim.faults().stallBlockStreamAfter = 3;  // blocks 0 to 2 come, 3 is fetched on its own
    // The answer is whole, so its CRC cannot give it away; comparing the block number with the one
    // requested is what refuses it.
    sim.faults().misnumberedBlock = 3;       // ... and answered by a whole block numbered 4

    EXPECT_FALSE(GetDatalog(progress));

    EXPECT_EQ(progress.statuses.last(), QStringLiteral("Re-fetch failed: 03"));
    EXPECT_TRUE(CommsLinks::serialLog().text().contains(QStringLiteral("Block number error: asked for 03, got 04")));
    const auto requests = blockRequests();
    EXPECT_EQ(requests.back(), (std::array<int, 3>{3, 0, 0})) << "later groups are not fetched";
}

TEST_F(Download, EndsEarlyWithTheReasonShown) {
    struct Case {
        const char* name;
        std::function<void(sim::ActuatorSim&)> arrange;
        QString status;
        bool alarm;
        QStringList messages;
        int blockRequests;
    };
    const Case cases[] = {
        {"empty log", [](sim::ActuatorSim& s) { s.model().fillEventLog(0); }, "No logged data!", false,
         {"The datalogger has no stored events. File not saved."}, 1},
        {"pointer block unreadable",
         [](sim::ActuatorSim& s) {
             s.model().fillEventLog(45);
             s.faults().badCrcBlock = 0xE0;
             s.faults().badCrcAlways = true;
         },
         "Comms Failure", true, {}, 1},
        {"actuator silent", [](sim::ActuatorSim& s) { s.faults().silentAlways = true; }, QString(), false,
         {"Failed to get time constant"}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        sim.clearRequestLog();
        // A permanent CRC fault from the case before would otherwise carry over, as SetUp does not
        // touch the simulator.
        sim.faults() = {};
        progress = RecordingProgress{};
        boxes.messages.clear();
        // Has to follow SetUp, which resets CommDef. One attempt per request keeps the silent case
        // short.
        CommDef::CommsRetries = 1;
        c.arrange(sim);

        EXPECT_FALSE(GetDatalog(progress)) << c.name;

        // The silent actuator fails at the time constant, before any status is set, and last() may
        // not be called on an empty list.
        EXPECT_EQ(progress.statuses.isEmpty() ? QString() : progress.statuses.last(), c.status) << c.name;
        EXPECT_EQ(progress.alarm, c.alarm) << c.name;
        EXPECT_EQ(boxes.texts(), c.messages) << c.name;
        EXPECT_EQ(int(blockRequests().size()), c.blockRequests) << c.name;
        EXPECT_EQ(progress.val, 0) << c.name;
        EXPECT_FALSE(BlockReceived) << c.name;
    }
}

TEST_F(Download, TheEmptyLogMessageHasItsOwnTitle) {
    sim.model().fillEventLog(0);
    EXPECT_FALSE(GetDatalog(progress));
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("No Logged Data"));
}

TEST_F(Download, BlockRequestsWhileABlockWaitsAreRefused) {
    BlockReceived = true;
    EXPECT_FALSE(FetchBlock(0x10));
    EXPECT_EQ(boxes.texts(), QStringList{"Block requests are too fast!"});
    // The refusal also lowers the flag, so the same request goes through on the next call.
    EXPECT_FALSE(BlockReceived);
    EXPECT_TRUE(sim.requestLog().isEmpty());
    sim.model().logBlocks[0x10].fill(0x42);
    EXPECT_TRUE(FetchBlock(0x10));
    expectRow(0x10);
}

TEST_F(Download, EepromBlocksArriveWithTheirCrcChecked) {
    for (int a = 0; a < 512; ++a) sim.model().eeprom[std::size_t(a)] = std::uint8_t(a * 3);
    ASSERT_TRUE(FetchEEBlock(2));
    const DataBlock& block = EEPromDatDefs::BlockBuffer;
    EXPECT_EQ(block[0], 2);
    // Block 2 starts at EEPROM address 2 * 128 = 256. The pattern wraps at a byte: address 256
    // holds 768 mod 256 = 0, the next one 3.
    for (int i = 0; i < 128; ++i) EXPECT_EQ(block[std::size_t(1 + i)], std::uint8_t((256 + i) * 3)) << i;
    EXPECT_TRUE(EEPromDatDefs::EEBlockReceived) << "the flag stays up after a good block";

    sim.faults().badCrcBlock = 1;
    EXPECT_FALSE(FetchEEBlock(1));
    EXPECT_TRUE(CommsLinks::serialLog().text().contains(QStringLiteral("CRC error: ")));

    CommDef::InterByteGap = 0;
    EXPECT_FALSE(FetchEEBlock(0)) << "a zero gap cannot pace the wait";
    EXPECT_FALSE(EEPromDatDefs::EEBlockReceived);
}

}  // namespace
