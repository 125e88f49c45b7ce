// A live run without its window: the run-time boxes, the spool request's bytes and refusals,
// and the tick against a fake clock and a scripted record source.
#include <gtest/gtest.h>

#include <deque>

#include "app/pages/monitor/SpoolRun.h"

namespace {

using namespace SpoolRun;

// CheckTimeBox returns an empty optional for text it accepts and a refusal with title and text
// otherwise. Seconds and minutes run from 0 to 59, hours from 0 to 4; empty text, letters, signs
// and fractions are refused like a number out of range.
TEST(SpoolRunTimeBoxes, RangesAndTotal) {
    const struct {
        TimeBox box;
        const char* text;
        bool ok;
        const char* title;
    } cases[] = {{TimeBox::Seconds, "59", true, ""},        {TimeBox::Seconds, "60", false, "Seconds"},
                 {TimeBox::Seconds, "-1", false, "Seconds"}, {TimeBox::Seconds, "abc", false, "Seconds"},
                 {TimeBox::Seconds, "", false, "Seconds"},   {TimeBox::Minutes, "0", true, ""},
                 {TimeBox::Minutes, "75", false, "Minutes"}, {TimeBox::Hours, "4", true, ""},
                 {TimeBox::Hours, "5", false, "Hours"},      {TimeBox::Seconds, "3.7", false, "Seconds"},
                 {TimeBox::Minutes, "1.5", false, "Minutes"}, {TimeBox::Hours, "0.5", false, "Hours"}};
    // The title of an accepted case is left empty because the comparison runs just when a refusal
    // came back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto refusal = CheckTimeBox(c.box, QString::fromLatin1(c.text));
        EXPECT_EQ(!refusal.has_value(), c.ok);
        if (refusal) {
            EXPECT_EQ(refusal->title, QLatin1String(c.title));
            EXPECT_EQ(refusal->text, c.box == TimeBox::Hours ? "Please enter a number between 0 and 4" : "Please enter a number between 0 and 59");
        }
    }
    // The arguments go seconds, minutes, hours. 4h:33m:03s is 16383 seconds, and at four counts a
    // second 65532 counts, which still fits 16 bits; one second more makes 65536, which does not.
    EXPECT_FALSE(CheckTotalTime("3", "33", "4"));
    const auto over = CheckTotalTime("4", "33", "4");
    ASSERT_TRUE(over);
    EXPECT_EQ(over->text, "Total Time must not exceed 4h:33m:03s ");
    EXPECT_EQ(over->title, "Total Time");
}

// PlanStart gives either a request or a refusal text. The run time becomes a count of quarter
// seconds, sent in the second and third parameter bytes with the low byte first.
TEST(SpoolRunStart, RequestBytesAndRefusals) {
    const auto tenSeconds = PlanStart(false, "10", "00", "00");
    ASSERT_TRUE(tenSeconds.request);
    // 10 seconds x 4 = 40 counts = 0x28, so the low byte holds it all and the high byte stays 0.
    EXPECT_EQ(tenSeconds.request->parameters, (std::array<std::uint8_t, 4>{2, 0x28, 0x00, 0x00}));
    EXPECT_EQ(tenSeconds.request->totalCount, 40);

    const auto longest = PlanStart(false, "3", "33", "4");
    ASSERT_TRUE(longest.request);
    // The longest run the total allows: 16383 x 4 = 65532 = 0xFFFC, sent as FC then FF.
    EXPECT_EQ(longest.request->parameters, (std::array<std::uint8_t, 4>{2, 0xFC, 0xFF, 0x00}));

    // A one-shot run takes a zero run time, which a timed run refuses. It asks for one count in
    // the bytes but carries a total of 0, so that its first record already reaches the total.
    const auto oneShot = PlanStart(true, "0", "0", "0");
    ASSERT_TRUE(oneShot.request);
    EXPECT_EQ(oneShot.request->parameters, (std::array<std::uint8_t, 4>{2, 1, 0, 0}));
    EXPECT_EQ(oneShot.request->totalCount, 0);

    EXPECT_EQ(PlanStart(false, "0", "00", "00").refusal, "Please select a run time greater than zero seconds");
    // Boxes restored from the settings that hold no number in range are refused by name, never
    // read as 0 or as their leading digits.
    // A fraction is refused too: "3.7" seconds once started a run that ended after 3.
    const struct {
        const char* secs;
        const char* mins;
        const char* hours;
        const char* refusal;
    } refused[] = {
        {"x", "", "", "Seconds: \"x\" is not valid - enter a whole number from 0 to 59."},
        {"10", "5s", "0", "Minutes: \"5s\" is not valid - enter a whole number from 0 to 59."},
        {"0", "0", "9", "Hours: \"9\" is not valid - enter a whole number from 0 to 4."},
        {"3.7", "0", "0", "Seconds: \"3.7\" is not valid - enter a whole number from 0 to 59."},
        {"1.5", "00", "00", "Seconds: \"1.5\" is not valid - enter a whole number from 0 to 59."},
        {"10", "0.5", "0", "Minutes: \"0.5\" is not valid - enter a whole number from 0 to 59."},
        {"0", "0", "1,5", "Hours: \"1,5\" is not valid - enter a whole number from 0 to 4, without a comma."},
    };
    // The boxes are checked again at the start, since restored text has not passed the check made
    // on typing. A refusal must come without a request, or a run could begin with a wrong length.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.refusal);
        const StartPlan plan = PlanStart(false, r.secs, r.mins, r.hours);
        EXPECT_FALSE(plan.request);
        EXPECT_EQ(plan.refusal, QLatin1String(r.refusal));
    }
    // A count that would not fit the two request bytes.
    EXPECT_EQ(PlanStart(false, "59", "59", "4").refusal, "Internal Error in Spool Count Calculation, Aborting Run...");
}

// The seconds are rounded to a whole number before they are split, so a carry reaches the minutes:
// 59.6 becomes 60 and shows as 00 seconds, 01 minute. 3725.2 becomes 3725 = 1 h 2 min 5 s. The
// texts come in the order seconds, minutes, hours.
TEST(SpoolRunStart, RemainingTime) {
    EXPECT_EQ(RemainingTimeTexts(9.875), (std::array<QString, 3>{"10", "00", "00"}));
    EXPECT_EQ(RemainingTimeTexts(3725.2), (std::array<QString, 3>{"05", "02", "01"}));
    EXPECT_EQ(RemainingTimeTexts(59.6), (std::array<QString, 3>{"00", "01", "00"}));
}

// Records handed to the tick in a script: one entry per tick (no value: nothing waits).
class ScriptedSource : public RecordSource {
public:
    std::deque<std::optional<int>> counters;
    // Goes up with the first record handed out and stays up, which lets the run tell a stream that
    // fell silent from one that never began.
    bool arrived = false;
    std::vector<SpoolRecord> TakeRecords() override {
        if (counters.empty()) return {};
        const auto c = counters.front();
        counters.pop_front();
        if (!c) return {};
        SpoolRecord record;
        // The counter is split over two bytes, low byte first: 300 would give 0x2C and 1.
        record.ClockCount0 = std::uint8_t(*c & 0xFF);
        record.ClockCount1 = std::uint8_t(*c >> 8);
        arrived = true;
        return {record};
    }
    bool MessageArrived() const override { return arrived; }
};

// Times are in milliseconds and the total in quarter-second counts, so Start(40, 1000) is a
// ten-second run that begins at 1000. At 1125 there are 9.875 seconds left, shown as "10". A
// record counts as missed when its counter is not the previous one plus 1.
TEST(SpoolRunTick, CompletesAtTheRequestedCountAndReportsMissedRecords) {
    LiveRun run;
    ScriptedSource source;
    run.Start(40, 1000);
    source.counters = {1, 2, 5, 7};
    TickResult t = run.Tick(1125, source);
    ASSERT_EQ(t.records.size(), 1u);
    EXPECT_FALSE(t.records[0].missed) << "the first record's counter 1 is no gap";
    ASSERT_TRUE(t.remaining);
    EXPECT_EQ((*t.remaining)[0], "10");
    t = run.Tick(1250, source);
    ASSERT_EQ(t.records.size(), 1u);
    EXPECT_FALSE(t.records[0].missed);
    t = run.Tick(1375, source);
    ASSERT_EQ(t.records.size(), 1u);
    EXPECT_TRUE(t.records[0].missed);
    EXPECT_EQ(t.records[0].missedLog, "PreviousCount: 2   GetDoubleSpoolDatTime: 5");
    t = run.Tick(1500, source);
    ASSERT_EQ(t.records.size(), 1u);
    EXPECT_EQ(t.records[0].missedLog, "PreviousCount: 5   GetDoubleSpoolDatTime: 7");
    EXPECT_EQ(t.end, RunEnd::None);
    // Counter 40 equals the requested total and ends the run, although most of the counters before
    // it did not come.
    source.counters = {40};
    t = run.Tick(11000, source);
    EXPECT_EQ(t.end, RunEnd::Completed);
    EXPECT_FALSE(t.remaining) << "the run time is over: the boxes' texts go back";
    EXPECT_FALSE(run.Running());
    source.counters = {41};
    EXPECT_TRUE(run.Tick(11125, source).records.empty()) << "a stopped run takes nothing";
}

TEST(SpoolRunTick, OneShotCompletesAtItsFirstRecord) {
    LiveRun run;
    ScriptedSource source;
    run.Start(40, 0);
    source.counters = {1};
    run.Tick(125, source);
    // The second start must replace the total of 40 and forget the earlier run; with the old
    // total, counter 2 would not complete anything.
    run.Start(0, 500);  // a one-shot run after a timed one
    source.counters = {2};
    EXPECT_EQ(run.Tick(625, source).end, RunEnd::Completed);
}

// The total of 400 counts is 100 seconds, far beyond the last tick here, so the empty ticks alone
// end this run.
TEST(SpoolRunTick, SilenceAfterRecordsEndsOnTheFortyFirstEmptyTick) {
    LiveRun run;
    ScriptedSource source;
    run.Start(400, 0);
    source.counters = {1};
    run.Tick(125, source);
    for (int i = 1; i <= kSilentTicks; ++i) ASSERT_EQ(run.Tick(125 + 125 * i, source).end, RunEnd::None) << i;
    EXPECT_EQ(run.Tick(10000, source).end, RunEnd::Silence);
}

// No record comes, so MessageArrived stays false and the run ends with NoData after its own limit
// of ticks, not with Silence.
TEST(SpoolRunTick, ARunThatNeverReceivesTimesOut) {
    LiveRun run;
    ScriptedSource source;
    run.Start(400, 0);
    for (int i = 1; i <= kStartTimeoutTicks; ++i) ASSERT_EQ(run.Tick(125 * i, source).end, RunEnd::None) << i;
    EXPECT_EQ(run.Tick(125 * (kStartTimeoutTicks + 1), source).end, RunEnd::NoData);
    EXPECT_FALSE(run.Running());
}

// LiveStreamSource reads the global state in SpoolDefs, hence the reset at both ends: records left
// by another test would be taken here, and ours by the next.
TEST(SpoolRunTick, TakesTheLiveStreamsWaitingRecordsOnce) {
    SpoolDefs::reset();
    LiveStreamSource live;
    EXPECT_TRUE(live.TakeRecords().empty());
    SpoolRecord r;
    // The same record object is changed and queued twice; the two counters read back below show
    // that the queue keeps copies.
    for (std::uint8_t c : {9, 10}) {
        r.ClockCount0 = c;
        SpoolDefs::QueueRecord(r);
    }
    SpoolDefs::SpoolMessageArrived = true;
    const std::vector<SpoolRecord> taken = live.TakeRecords();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].ClockCount0, 9);
    EXPECT_EQ(taken[1].ClockCount0, 10);
    EXPECT_FALSE(SpoolDefs::SpoolRecordWaiting);
    EXPECT_TRUE(live.TakeRecords().empty());
    EXPECT_TRUE(live.MessageArrived());

    // A reader that lowers the flag itself, as one reading the newest record alone does, has
    // taken what waited: the next record starts the queue again.
    SpoolDefs::QueueRecord(r);
    // Two records are queued around this line but one comes out, because QueueRecord drops the old
    // entries when it finds the flag down.
    SpoolDefs::SpoolRecordWaiting = false;
    r.ClockCount0 = 11;
    SpoolDefs::QueueRecord(r);
    ASSERT_EQ(live.TakeRecords().size(), 1u);

    // A new run's start leaves nothing waiting.
    SpoolDefs::QueueRecord(r);
    SpoolDefs::ClearStream();
    EXPECT_TRUE(live.TakeRecords().empty());
    SpoolDefs::reset();
}

}  // namespace
