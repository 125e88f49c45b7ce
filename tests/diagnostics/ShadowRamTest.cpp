// The shadow RAM image: records out of blocks 128-133, the time of a change, the list and the
// record number for the detail; and the SRAM fill request's bytes.
#include <gtest/gtest.h>

#include "app/common/TimeTexts.h"
#include "app/pages/monitor/ShadowRam.h"
#include "platform/DateText.h"

namespace {

class ShadowRamImage : public ::testing::Test {
protected:
    void SetUp() override { ShadowRam::reset(); }
    void TearDown() override { ShadowRam::reset(); }

    // Puts an 8-byte record for address n into a block store, as the actuator lays it out.
    static void putRecord(BlockStore& store, int n, std::array<std::uint8_t, 8> bytes) {
        for (int k = 0; k < 8; ++k) {
            const int at = n * 8 + k;
            store.Block[std::size_t(128 + at / 128)][std::size_t(1 + at % 128)] = bytes[std::size_t(k)];
        }
    }
    const QDateTime readTime{QDate(2026, 3, 14), QTime(10, 30, 0)};
};

TEST_F(ShadowRamImage, RecordsComeFromTheSixBlocksInOrder) {
    BlockStore store;
    putRecord(store, 0, {5, 0x12, 0x34, 0x78, 0x56, 0x34, 0x12, 0xEE});
    putRecord(store, 16, {1, 2, 3, 4, 5, 6, 7, 8});   // first record of block 129
    putRecord(store, 84, {9, 0xAA, 0xBB, 0x00, 0x00, 0x00, 0x80, 0});  // the last record, in block 133
    store.Block[127][1] = 0x99;  // neighbours that are not part of the image
    store.Block[134][1] = 0x99;
    ShadowRam::CopyFromBlocks(store);

    const ShadowRam::Record r0 = ShadowRam::RecordAt(0);
    EXPECT_EQ(r0.updates, 5);
    EXPECT_EQ(r0.oldValue, 0x12);
    EXPECT_EQ(r0.newValue, 0x34);
    EXPECT_EQ(r0.clockCount, 0x12345678u);
    EXPECT_EQ(ShadowRam::RecordAt(16).updates, 1);
    EXPECT_EQ(ShadowRam::RecordAt(16).clockCount, 0x07060504u);
    EXPECT_EQ(ShadowRam::RecordAt(84).clockCount, 2147483648u) << "unsigned, not negative";
    EXPECT_EQ(ShadowRam::Image[128], 1) << "block 129's first data byte";
}

TEST_F(ShadowRamImage, AChangeIsTimedBackFromTheClockRead) {
    const auto record = [](std::uint32_t clock) { return ShadowRam::Record{1, 0, 0, clock}; };
    EXPECT_EQ(ShadowRam::ChangeTime(record(1000), 1000, readTime),
              platform::GeneralDateTimeText(readTime) + QStringLiteral(".00"))
        << "a change at the read itself shows the read time";
    // 4096 ticks are 1000 s.
    EXPECT_EQ(ShadowRam::ChangeTime(record(1000), 1000 + 4096, readTime),
              platform::GeneralDateTimeText(readTime.addSecs(-1000)) + QStringLiteral(".00"));
    EXPECT_EQ(ShadowRam::ChangeTime(record(1001), 1000, readTime), QStringLiteral("Later"));
    // A count above 2^31 is far back, not in the future.
    EXPECT_EQ(ShadowRam::ChangeTime(record(2147483648u), 2147483648.0 + 4096, readTime),
              UtilityFuncs::ModTime(readTime, 4096));
}

TEST_F(ShadowRamImage, TheListHasOneLinePerRamAddress) {
    BlockStore store;
    putRecord(store, 0, {12, 0x0A, 0xF0, 0, 0, 0, 0, 0});
    putRecord(store, 1, {255, 0, 1, 0, 0, 0, 0x80, 0});
    ShadowRam::CopyFromBlocks(store);
    const QStringList lines = ShadowRam::ListText(0, readTime).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 86);  // 85 lines and the empty text after the last line end
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("12\t0A\tF0\t") + platform::GeneralDateTimeText(readTime) + QStringLiteral(".00"));
    EXPECT_EQ(lines[1], QStringLiteral("255\t00\t01\tLater"));
    EXPECT_EQ(lines[84].left(8), QStringLiteral("0\t00\t00\t"));
}

TEST_F(ShadowRamImage, OnlyAWholeNumberFromZeroTo84NamesARecord) {
    const struct {
        const char* text;
        int n;  // -1: none
    } cases[] = {{"0", 0}, {"84", 84}, {" 7 ", 7}, {"85", -1}, {"-1", -1}, {"", -1}, {"abc", -1},
                 {"3.5", -1}, {"99999999999", -1}, {"1e1", -1}};
    for (const auto& c : cases) {
        const std::optional<int> n = ShadowRam::RecordNumber(QLatin1String(c.text));
        EXPECT_EQ(n.value_or(-1), c.n) << c.text;
    }
}

TEST(SramFillRequest, EntriesAreHexWithEndBlockPlusOneSent) {
    const struct {
        const char *start, *end, *value;
        int p6, p7, p8;  // -1: refused
    } cases[] = {
        {"00", "7F", "FF", 0x00, 0x80, 0xFF},  // the initial texts
        {"10", "FE", "a5", 0x10, 0xFF, 0xA5},
        {"80", "85", "0", 0x80, 0x86, 0x00},
        // A box that holds no byte refuses the request: never read as 00 or as its low byte.
        {"10", "1FE", "A5", -1, -1, -1},
        {"x", "00", "00", -1, -1, -1},
        {"00", "00", "", -1, -1, -1},
        {"00", "FF", "FF", -1, -1, -1},  // end block + 1 does not fit its byte
        {"00", "1FF", "00", -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        const auto r = SramFill::FromEntries(QLatin1String(c.start), QLatin1String(c.end), QLatin1String(c.value));
        if (c.p6 < 0) {
            EXPECT_FALSE(r.has_value());
            continue;
        }
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->start, c.p6);
        EXPECT_EQ(r->endPlusOne, c.p7);
        EXPECT_EQ(r->value, c.p8);
    }
}

}  // namespace
