#include <gtest/gtest.h>

#include <QLocale>
#include <ctime>
#include <limits>

#include "app/common/TimeTexts.h"
#include "platform/DateText.h"
#include "tests/support/MsgBoxRecorder.h"

using namespace UtilityFuncs;

namespace {

// Dates in these tests are written the British way (short date dd/MM/yyyy), whatever the
// machine's regional settings are.
class BritishLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

const QDateTime kSyncTime(QDate(2026, 12, 13), QTime(18, 20, 5));
const QDateTime kNoon(QDate(2026, 12, 13), QTime(12, 0, 0));

using GeneralDateTimeText = BritishLocale;

TEST_F(GeneralDateTimeText, ShortDateThenTimeWithSecondsLast) {
    EXPECT_EQ(platform::GeneralDateTimeText(kSyncTime), "13/12/2026 18:20:05");
    EXPECT_EQ(platform::GeneralDateTimeText(QDateTime(QDate(2027, 1, 2), QTime(0, 0))), "02/01/2027 00:00:00");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The locale's order and separators, but always a four-digit year.
    EXPECT_EQ(platform::GeneralDateTimeText(kSyncTime), "13.12.2026 18:20:05");
}

using LaterTimeTest = BritishLocale;

TEST_F(LaterTimeTest, QuarterSecondsAfterTheBase) {
    struct Case {
        double count;
        const char* text;
    };
    const std::vector<Case> cases = {
        {-1, "Earlier"},
        {-0.25, "Earlier"},
        {0, "13/12/2026 18:20:05.00"},
        {1, "13/12/2026 18:20:05.25"},
        {2, "13/12/2026 18:20:05.50"},
        {5, "13/12/2026 18:20:06.25"},
        {0.5, "13/12/2026 18:20:05.13"},  // an exact half hundredth rounds away from zero
        {4 * 3600 * 6 + 3, "14/12/2026 00:20:05.75"},
        {4.0 * 86400 * 30, "12/01/2027 18:20:05.00"},
        {3.99, "13/12/2026 18:20:06.00"},  // .9975 s is the next whole second to the hundredth
    };
    for (const auto& c : cases) EXPECT_EQ(LaterTime(kSyncTime, c.count), c.text) << c.count;
}

using ModTimeTest = BritishLocale;

TEST_F(ModTimeTest, ClockTicksBeforeTheBase) {
    struct Case {
        double ticks;
        const char* text;
    };
    const std::vector<Case> cases = {
        {-1, "Later"},
        {0, "13/12/2026 12:00:00.00"},
        {4096, "13/12/2026 11:43:20.00"},    // exactly 1000 s
        {10.3 * 4.096, "13/12/2026 11:59:49.70"},  // 10.3 s: the second before, then the hundredths after
        {1, "13/12/2026 11:59:59.76"},       // 0.244 s before
        {15.872, "13/12/2026 11:59:56.13"},  // 3.875 s before: .125 rounds away from zero
        {4096.0 * 86400 / 1000, "12/12/2026 12:00:00.00"},
        // 1/512 s before noon is noon to the hundredth: written as noon, not as 11:59:59 and "1.00".
        {0.008, "13/12/2026 12:00:00.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(ModTime(kNoon, c.ticks), c.text) << c.ticks;
}

// A result outside the years 100 to 9999 is reported and gives an empty text.
TEST(TimeTextDateRange, OutOfRangeDatesAreReported) {
    struct Case {
        QString (*function)(const QDateTime&, double);
        QDateTime base;
        double amount;
        const char* message;
    };
    const QDateTime lastSecond(QDate(9999, 12, 31), QTime(23, 59, 59));
    const QDateTime firstSecond(QDate(100, 1, 1), QTime(0, 0, 0));
    const std::vector<Case> cases = {
        {LaterTime, lastSecond, 4, "Error in Function LaterTime: 5"},
        {LaterTime, lastSecond, 3.99, "Error in Function LaterTime: 5"},  // rounds up into year 10000
        {LaterTime, kSyncTime, 1e300, "Error in Function LaterTime: 5"},
        {LaterTime, kSyncTime, std::numeric_limits<double>::quiet_NaN(), "Error in Function LaterTime: 5"},
        {ModTime, firstSecond, 4096, "Error in Function ModTime: 5"},
        {ModTime, firstSecond, 1, "Error in Function ModTime: 5"},
        {ModTime, kSyncTime, std::numeric_limits<double>::infinity(), "Error in Function ModTime: 5"},
    };
    for (const auto& c : cases) {
        MsgBoxRecorder boxes;
        EXPECT_EQ(c.function(c.base, c.amount), QString()) << c.message << " " << c.amount;
        ASSERT_EQ(boxes.messages.size(), 1u) << c.message << " " << c.amount;
        EXPECT_EQ(boxes.messages[0].text, c.message);
        EXPECT_EQ(boxes.messages[0].title, "ZR-Kestrix");
    }
    // The edges themselves are in range.
    MsgBoxRecorder boxes;
    EXPECT_FALSE(LaterTime(lastSecond, 3).isEmpty());
    EXPECT_FALSE(ModTime(firstSecond, 0).isEmpty());
    EXPECT_TRUE(boxes.messages.empty());
}

TEST(DeltaTime, SignedDifferenceOfClockTicks) {
    struct Case {
        double t1, t2;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, 0, "000h : 00m : 00s"},
        {0, 1000, "000h : 04m : 04s"},  // 244.14 s
        {1000, 0, "-000h : 04m : 04s"},
        {0, 256, "000h : 01m : 02s"},  // 62.5 s: a half goes to the even neighbour, down
        {0, 768, "000h : 03m : 08s"},  // 187.5 s: and up
        {100, 14845.6, "001h : 00m : 00s"},  // 3600 s
    };
    for (const auto& c : cases) EXPECT_EQ(DeltaTime(c.t1, c.t2), c.text) << c.t1 << " to " << c.t2;
}

TEST(NewDeltaTime, SignedDifferenceOfSeconds) {
    struct Case {
        double t1, t2;
        const char* text;
    };
    const std::vector<Case> cases = {
        {0, 3725, "001h : 02m : 05s"},
        {3725, 0, "-001h : 02m : 05s"},
        {0, 62.5, "000h : 01m : 02s"},
        {0, 63.5, "000h : 01m : 04s"},
        {0, 3599.5, "001h : 00m : 00s"},  // rounding carries into minutes and hours
        {0, 100.0 * 3600, "100h : 00m : 00s"},
        {0, 1000.0 * 3600, "1000h : 00m : 00s"},  // hours grow beyond three digits
        {0, 2147483647.0, "596523h : 14m : 07s"},  // the largest whole number of seconds
    };
    for (const auto& c : cases) EXPECT_EQ(NewDeltaTime(c.t1, c.t2), c.text) << c.t1 << " to " << c.t2;
}

// More seconds than a 32-bit whole number holds is reported and gives an empty text.
TEST(DeltaTimeOverflow, IsReportedWithTheFunctionsName) {
    struct Case {
        QString (*function)(double, double);
        double t1, t2;
        const char* message;
    };
    const std::vector<Case> cases = {
        {NewDeltaTime, 0, 2147483648.0, "Error 6 in Function NewDeltaTime"},
        {NewDeltaTime, 2147483648.0, 0, "Error 6 in Function NewDeltaTime"},
        {NewDeltaTime, 0, std::numeric_limits<double>::quiet_NaN(), "Error 6 in Function NewDeltaTime"},
        {DeltaTime, 0, 1e10, "Error 6 in Function DeltaTime"},
        {DeltaTime, 1e10, -1e10, "Error 6 in Function DeltaTime"},
    };
    for (const auto& c : cases) {
        MsgBoxRecorder boxes;
        EXPECT_EQ(c.function(c.t1, c.t2), QString()) << c.message;
        ASSERT_EQ(boxes.messages.size(), 1u) << c.message;
        EXPECT_EQ(boxes.messages[0].text, c.message);
        EXPECT_EQ(boxes.messages[0].title, "ZR-Kestrix");
    }
}

}  // namespace

// Clock counts are real seconds, so a count that spans the change to summer time lands on the
// local time the clocks showed then: one second after 01:59:59 is 03:00:00 in Berlin.
class BerlinTime : public BritishLocale {
protected:
    void SetUp() override {
        BritishLocale::SetUp();
        oldTz_ = qgetenv("TZ");
        hadTz_ = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void TearDown() override {
        if (hadTz_)
            qputenv("TZ", oldTz_);
        else
            qunsetenv("TZ");
        tzset();
        BritishLocale::TearDown();
    }

private:
    QByteArray oldTz_;
    bool hadTz_ = false;
};

TEST_F(BerlinTime, CountsRealSecondsAcrossTheChangeToSummerTime) {
    if (QDateTime(QDate(2026, 7, 1), QTime(12, 0)).offsetFromUtc() != 7200)
        GTEST_SKIP() << "no time zone data for Europe/Berlin on this machine";
    const QDateTime beforeChange(QDate(2026, 3, 29), QTime(1, 59, 59));
    EXPECT_EQ(LaterTime(beforeChange, 4), "29/03/2026 03:00:00.00");
    EXPECT_EQ(ModTime(QDateTime(QDate(2026, 3, 29), QTime(3, 0, 0)), 4096.0 / 1000), "29/03/2026 01:59:59.00");
}
