#pragma once
#include "app/common/NumberEntry.h"
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/common/SpoolDefs.h"

// A live run of the event monitor without its window: the checks of the run-time boxes, the
// spool request, and the 125 ms tick that takes each record, finds missed ones and ends the run
// on completion, on silence after the records, or when no record comes at all. Time comes in as
// milliseconds of a monotonic clock and records from a source, so tests drive both.
namespace SpoolRun {

inline constexpr int kTickMs = SpoolDefs::kRunTickMs;
// Ticks without a record, once records have come, after which the run counts as stopped (5 s).
inline constexpr int kSilentTicks = SpoolDefs::kRunRecordWaitMs / kTickMs;
// Ticks after the start within which the first record must come (10 s).
inline constexpr int kStartTimeoutTicks = SpoolDefs::kRunFirstRecordWaitMs / kTickMs;
// The longest run the boxes allow: 4 h 33 min 3 s, in seconds.
inline constexpr int kLongestRunSeconds = 16383;

// --- The run-time boxes ---

enum class TimeBox { Seconds, Minutes, Hours };
// A refusal: an OK-only message with its title.
struct Refusal {
    QString text;
    QString title;
};
// A box's rule: a whole number 0-59 for seconds and minutes, 0-4 for hours; the boxes count a
// run down in whole seconds, and a fraction typed would not be the run's length.
NumberEntry::Rule TimeBoxRule(TimeBox box);
// One box's own range, with the box's own message when the box is left.
std::optional<Refusal> CheckTimeBox(TimeBox box, const QString& text);
// The three boxes together must not exceed the longest run.
std::optional<Refusal> CheckTotalTime(const QString& secs, const QString& mins, const QString& hours);

// --- The start request ---

// Function 0x29 with sub-code 2 (spooling with a time-out) and the record count.
struct StartRequest {
    std::array<std::uint8_t, 4> parameters{};  // request bytes 6-9
    double totalCount = 0;                      // records the run asks for; 0 for one record
};
// One-shot asks for a single record; otherwise (s + 60 m + 3600 h) x 4 records from the boxes'
// numbers. A refusal (nothing to send) for no run time or a count beyond 16 bits.
struct StartPlan {
    std::optional<StartRequest> request;
    QString refusal;  // titled "ZR-Kestrix"
};
StartPlan PlanStart(bool oneShot, const QString& secs, const QString& mins, const QString& hours);

// The remaining time of a run as the three boxes show it ("05", "01", "00": seconds, minutes,
// hours).
std::array<QString, 3> RemainingTimeTexts(double remainingSeconds);

// --- The tick ---

// Where the tick takes records: the live stream's queue and flags by default.
class RecordSource {
public:
    virtual ~RecordSource() = default;
    // Every record that waits, oldest first, taken (none waits afterwards); empty when none waits.
    virtual std::vector<SpoolRecord> TakeRecords() = 0;
    // A record has arrived since the run started.
    virtual bool MessageArrived() const = 0;
};
class LiveStreamSource : public RecordSource {
public:
    std::vector<SpoolRecord> TakeRecords() override;
    bool MessageArrived() const override;
};

enum class RunEnd {
    None,
    Completed,  // a record reached the requested count: "Spool Completed"
    Silence,    // the stream fell silent after its records: "Spool Stopped"
    NoData,     // no record came after the start
};

// A record of the run taken in a tick, with its counter check.
struct TakenRecord {
    SpoolRecord record;
    bool missed = false;  // records were skipped before it
    QString missedLog;    // the comms log's line about them
};

struct TickResult {
    // The boxes' remaining time, or (no value) their texts from the start put back.
    std::optional<std::array<QString, 3>> remaining;
    // The run's records taken in this tick, in the order they came: each is filed and counted,
    // and the display shows the last. Records behind the one that completes the run are not of
    // the run and are left out.
    std::vector<TakenRecord> records;
    RunEnd end = RunEnd::None;
};

class LiveRun {
public:
    void Start(double totalCount, qint64 nowMs);
    TickResult Tick(qint64 nowMs, RecordSource& source);
    void Stop() { running_ = false; }
    bool Running() const { return running_; }

    double RunTotalCount() const { return totalCount_; }
    double RunSeconds() const { return totalCount_ / 4; }
    double PreviousCount() const { return previousCount_; }
    int EmptyTicks() const { return emptyTicks_; }

private:
    bool running_ = false;
    double totalCount_ = 0;
    qint64 startMs_ = 0;
    double previousCount_ = 0;
    int emptyTicks_ = 0;
    int ticksBeforeData_ = 0;
};

}  // namespace SpoolRun
