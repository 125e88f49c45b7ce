/*
 * Turns the run-time boxes into a spool start request and then follows the run tick by tick.
 * PlanStart checks the boxes and yields the request with its total count, which goes to
 * LiveRun::Start together with the start time. Each Tick then drains a RecordSource, compares the
 * records' counters with the previous one and decides whether the run has ended. Four records make
 * one second throughout, so the total count also gives the run's length.
 */
#include "app/pages/monitor/SpoolRun.h"

#include <cmath>

#include "app/pages/monitor/StatusDisplay.h"

namespace SpoolRun {

namespace {

constexpr std::uint8_t kWithTimeOut = 2;
constexpr double kLargestCount = 0xFFFF;  // the request carries the count in two bytes

// The boxes' numbers under their rules; a text a rule refuses counts as 0 here only for the
// total check while typing, never for a request (PlanStart refuses it first).
double number(TimeBox box, const QString& text) {
    // Only a refused reading becomes 0, so a bad box never adds to the total.
    const NumberEntry::Reading reading = NumberEntry::Read(text, TimeBoxRule(box));
    return reading ? reading.value : 0;
}

double runSeconds(const QString& secs, const QString& mins, const QString& hours) {
    return number(TimeBox::Seconds, secs) + 60 * number(TimeBox::Minutes, mins) + 3600 * number(TimeBox::Hours, hours);
}

// Pads to two places with a leading zero: 5 becomes "05".
QString twoDigits(double v) { return QStringLiteral("%1").arg(qint64(v), 2, 10, QLatin1Char('0')); }

}  // namespace

NumberEntry::Rule TimeBoxRule(TimeBox box) {
    switch (box) {
    case TimeBox::Seconds: return NumberEntry::WholeRule(QStringLiteral("Seconds"), 0, 59);
    case TimeBox::Minutes: return NumberEntry::WholeRule(QStringLiteral("Minutes"), 0, 59);
    case TimeBox::Hours: break;
    }
    return NumberEntry::WholeRule(QStringLiteral("Hours"), 0, 4);
}

std::optional<Refusal> CheckTimeBox(TimeBox box, const QString& text) {
    if (NumberEntry::Read(text, TimeBoxRule(box))) return std::nullopt;
    switch (box) {
    case TimeBox::Seconds: return Refusal{QStringLiteral("Please enter a number between 0 and 59"), QStringLiteral("Seconds")};
    case TimeBox::Minutes: return Refusal{QStringLiteral("Please enter a number between 0 and 59"), QStringLiteral("Minutes")};
    case TimeBox::Hours: break;
    }
    return Refusal{QStringLiteral("Please enter a number between 0 and 4"), QStringLiteral("Hours")};
}

std::optional<Refusal> CheckTotalTime(const QString& secs, const QString& mins, const QString& hours) {
    // The limit itself passes: 4 h 33 min 3 s is 14400 + 1980 + 3 = 16383 seconds.
    if (runSeconds(secs, mins, hours) <= kLongestRunSeconds) return std::nullopt;
    return Refusal{QStringLiteral("Total Time must not exceed 4h:33m:03s "), QStringLiteral("Total Time")};
}

StartPlan PlanStart(bool oneShot, const QString& secs, const QString& mins, const QString& hours) {
    StartPlan plan;
    if (oneShot) {
        // One record is requested, but the total count stays 0: RunSeconds is then 0, so Tick
        // gives no remaining time, and the first record completes the run.
        plan.request = StartRequest{{kWithTimeOut, 1, 0, 0}, 0};
        return plan;
    }
    // Boxes restored from the settings may hold anything: each must pass its rule.
    const std::pair<TimeBox, const QString&> boxes[] = {
        {TimeBox::Seconds, secs}, {TimeBox::Minutes, mins}, {TimeBox::Hours, hours}};
    // The first box refused, in the order seconds, minutes, hours, supplies the message.
    for (const auto& [box, text] : boxes) {
        const NumberEntry::Reading reading = NumberEntry::Read(text, TimeBoxRule(box));
        if (!reading) {
            plan.refusal = reading.refusal;
            return plan;
        }
    }
    // The longest run gives 16383 x 4 = 65532, which fits two bytes; one second more gives 65536,
    // which does not.
    const double count = std::nearbyint(runSeconds(secs, mins, hours) * 4);
    // A count that does not fit the request's two bytes is refused rather than sent cut short.
    if (!(count <= kLargestCount)) {
        plan.refusal = QStringLiteral("Internal Error in Spool Count Calculation, Aborting Run...");
        return plan;
    }
    if (count < 1) {
        plan.refusal = QStringLiteral("Please select a run time greater than zero seconds");
        return plan;
    }
    const auto whole = std::uint32_t(count);
    // The count goes low byte first: 1 min 30 s is 360 records, 0x168, sent as 0x68 then 0x01.
    plan.request = StartRequest{{kWithTimeOut, std::uint8_t(whole & 0xFF), std::uint8_t(whole >> 8), 0}, count};
    return plan;
}

std::array<QString, 3> RemainingTimeTexts(double remaining) {
    // Seconds are rounded before the split so that 60 is never shown: 3599.6 rounds to 3600,
    // leaving 0 seconds, 60 total minutes and so "00", "00", "01".
    const double seconds = std::fmod(std::nearbyint(remaining), 60);
    const double totalMinutes = std::nearbyint((remaining - seconds) / 60);
    const double minutes = std::fmod(totalMinutes, 60);
    const double hours = (totalMinutes - minutes) / 60;
    return {twoDigits(seconds), twoDigits(minutes), twoDigits(hours)};
}

std::vector<SpoolRecord> LiveStreamSource::TakeRecords() { return SpoolDefs::TakeRecords(); }

bool LiveStreamSource::MessageArrived() const { return SpoolDefs::SpoolMessageArrived; }

// nowMs must come from the same clock as the later ticks. The source is not touched here, so
// records already waiting in it are taken by the first Tick.
void LiveRun::Start(double totalCount, qint64 nowMs) {
    running_ = true;
    totalCount_ = totalCount;
    startMs_ = nowMs;
    previousCount_ = 0;
    emptyTicks_ = 0;
    ticksBeforeData_ = 0;
}

TickResult LiveRun::Tick(qint64 nowMs, RecordSource& source) {
    TickResult r;
    if (!running_) return r;
    const double elapsed = double(nowMs - startMs_) / 1000;
    if (elapsed < RunSeconds()) r.remaining = RemainingTimeTexts(RunSeconds() - elapsed);

    const std::vector<SpoolRecord> records = source.TakeRecords();
    for (const SpoolRecord& record : records) {
        TakenRecord& taken = r.records.emplace_back(TakenRecord{record});
        const double c = StatusDisplay::SpoolCount(record);
        // Counters start at 1, so the first record passes against a previous count of 0; a 5 after
        // a 3 is marked as missed, a repeated or lower count is not.
        if (c - 1 > previousCount_) {
            taken.missed = true;
            taken.missedLog = QStringLiteral("PreviousCount: %1   GetDoubleSpoolDatTime: %2").arg(previousCount_).arg(c);
        }
        // Updated only after the log text, which needs the old count.
        previousCount_ = c;
        if (c >= totalCount_) {
            r.end = RunEnd::Completed;
            // The records behind this one have already left the source and are dropped with the
            // local list.
            break;
        }
    }
    if (!records.empty()) {
        // Silence is counted in consecutive ticks, so one record starts the count afresh.
        emptyTicks_ = 0;
    } else if (source.MessageArrived()) {
        if (++emptyTicks_ > kSilentTicks) r.end = RunEnd::Silence;
    } else if (++ticksBeforeData_ > kStartTimeoutTicks) {
        // The actuator took the request but never sent: the page must not stay busy for ever.
        r.end = RunEnd::NoData;
    }
    // Later ticks return an empty result, so the end is reported once; the counts stay readable
    // until the next Start.
    if (r.end != RunEnd::None) running_ = false;
    return r;
}

}  // namespace SpoolRun
