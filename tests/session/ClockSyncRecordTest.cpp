#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/common/ClockSyncRecord.h"

namespace {

// Dates compared as text, so a failure shows them readably.
QString iso(const QDateTime& t) { return t.toString(Qt::ISODateWithMs); }

const QDateTime kReadTime(QDate(2026, 12, 13), QTime(18, 20, 5));

// A read at 13 December 2026 18:20:05 whose reply carried the clock bytes 01 02 03 04.
ClockSyncRecord recordOfRead() {
    ClockSyncRecord r;
    r.ClockCount = 4.0 * 16777216 + 3 * 65536 + 2 * 256 + 1;
    r.setPCTime(kReadTime);
    return r;
}

TEST(ClockSyncRecord, FileFormIsTwentyEightLittleEndianBytes) {
    const QByteArray bytes = recordOfRead().toFileBytes();
    // Written out by hand: 67305985.0, then day 46369 + 66005/86400 as doubles, then the six
    // 16-bit calendar fields 2026, 12, 13, 18, 20, 5.
    const QByteArray expected = QByteArray::fromHex(
        "00000004080c9041"
        "5d79407238a4e640"
        "ea070c000d00120014000500");
    ASSERT_EQ(bytes.size(), ClockSyncRecord::kFileSize);
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));

    // The date at offset 8 names the same moment as the calendar fields at 16..27.
    ClockSyncRecord back;
    ASSERT_TRUE(back.fromFileBytes(bytes));
    EXPECT_EQ(iso(OADateToDateTime(back.PCTime)), iso(kReadTime));
}

TEST(ClockSyncRecord, ReadsBackWhatItWrote) {
    const ClockSyncRecord written = recordOfRead();
    // A spool file has more data behind the record: only the first 28 bytes are the record.
    const QByteArray file = written.toFileBytes() + QByteArray("trailing data");
    ClockSyncRecord read;
    ASSERT_TRUE(read.fromFileBytes(file));
    EXPECT_EQ(read, written);
}

TEST(ClockSyncRecord, RefusesAShortBufferAndKeepsItsContents) {
    const ClockSyncRecord before = recordOfRead();
    ClockSyncRecord r = before;
    const QByteArray shortBuffer = ClockSyncRecord{}.toFileBytes().left(ClockSyncRecord::kFileSize - 1);
    EXPECT_FALSE(r.fromFileBytes(shortBuffer));
    EXPECT_EQ(r, before);
}

struct OADateCase {
    QDateTime time;
    double days;
};

class OADate : public ::testing::TestWithParam<OADateCase> {};

TEST_P(OADate, ConvertsBothWays) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(DateTimeToOADate(c.time), c.days);
    EXPECT_EQ(iso(OADateToDateTime(c.days)), iso(c.time));
}

INSTANTIATE_TEST_SUITE_P(
    ClockSyncRecord, OADate,
    ::testing::Values(OADateCase{QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0},
                      OADateCase{QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 2.0},
                      OADateCase{QDateTime(QDate(1899, 12, 31), QTime(6, 0)), 1.25},
                      // Before the zero date the days count down, the time of day still up.
                      OADateCase{QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
                      OADateCase{QDateTime(QDate(1899, 12, 29), QTime(18, 0)), -1.75},
                      OADateCase{kReadTime, 46369.0 + 66005.0 / 86400.0}));

// A time a fraction of a millisecond before midnight rounds to the start of the next calendar
// day, also before the zero date (where the next day is one day nearer to zero).
TEST(ClockSyncRecord, TimeJustBeforeMidnightRoundsToTheNextDay) {
    EXPECT_EQ(iso(OADateToDateTime(1.9999999999)), "1900-01-01T00:00:00.000");
    EXPECT_EQ(iso(OADateToDateTime(-1.9999999999)), "1899-12-30T00:00:00.000");
}

}  // namespace

namespace {

// A stored PC time that is no date gives an invalid date and time, never an out-of-range
// conversion; the calendar runs from 1 January 100 to 31 December 9999.
TEST(ClockSyncRecord, TimesOutsideTheCalendarAreNotDates) {
    const struct {
        double days;
        bool date;
    } cases[] = {
        {std::nan(""), false},
        {1e300, false},
        {-1e300, false},
        {std::numeric_limits<double>::infinity(), false},
        {2958465.5, true},    // 31 December 9999, noon
        {2958466.0, false},   // 1 January 10000
        {-657434.5, true},    // 1 January 100, noon
        {-657435.0, false},   // 31 December 99
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidOADate(c.days), c.date) << c.days;
        EXPECT_EQ(OADateToDateTime(c.days).isValid(), c.date) << c.days;
    }
    ClockSyncRecord r;
    r.setPCTime(kReadTime);
    EXPECT_TRUE(r.isUsable());
    r.PCTime = 1e300;
    EXPECT_FALSE(r.isUsable());
}

}  // namespace
