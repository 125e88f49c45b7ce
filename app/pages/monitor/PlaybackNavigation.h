#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/common/SpoolDefs.h"

// How the event monitor moves through a loaded file: the step buttons and the replay tick, the
// jump signal's state in a record, the search for the next or previous change of that signal,
// the zero mark, and the kind of file a name denotes. Plain rules; the page reads its controls,
// calls these and shows the record they land on.
namespace PlaybackNavigation {

// --- Stepping ---

enum class Move {
    Back,          // "<": one record back
    Next,          // ">": one record on
    JumpBack,      // "<<": ten records back
    JumpForwards,  // ">>": ten records on
    ReplayTick,    // the replay timer: one record on, after the last the first again
};
struct Step {
    long long index = 1;
    bool beep = false;  // the move ran into an end of the file
    bool operator==(const Step&) const = default;
};
// Where a move from `index` lands in a file of `last` records (records counted from 1).
Step StepIndex(Move move, long long index, long long last);

// --- File kind ---

// 1 for a name ending ".spl" or ".SPL", 2 for ".dfg" or ".DFG", 0 for anything else (mixed
// letter cases included).
std::int16_t FileKindOf(const QString& fileName);

// --- The jump signal ---

inline constexpr int kNoJumpBit = 999;

// The state of status signal `jumpBit` (0-39) in a record: bit jumpBit mod 8 of status byte
// jumpBit div 8 (A, B, C, relays, E). An invalid value gives no state and the message that says
// why; 999 stands for "no signal chosen".
struct SignalState {
    bool set = false;
    std::optional<QString> fault;  // the message for an invalid jumpBit
};
SignalState JumpSignalState(const SpoolRecord& record, int jumpBit);

// A click on label `clicked` of the signal list: the chosen signal becomes that one, or none
// (999) when it was the one chosen already.
int ToggleJumpSelection(int jumpBit, int clicked);

// --- Searching for a change ---

enum class Direction { Forwards, Backwards };
// The signal's state in record i; no value when the record cannot be read (the search ends).
using StateAt = std::function<std::optional<bool>(long long i)>;
struct SearchResult {
    std::optional<long long> found;  // the record where the state changes
    bool failed = false;             // a record could not be read
};
// The first record after (Forwards, up to `last`) or before (Backwards, down to 1) `index` whose
// state differs from `current`. Each record is looked at once, in order, so a caller that loads
// records as it goes ends holding the last one examined.
SearchResult FindChange(bool current, long long index, long long last, Direction direction, const StateAt& stateAt);
// "No later changes in state of Local found in file log.dfg" (or "No previous changes ...").
QString NoChangeMessage(Direction direction, const QString& signalName, const QString& fileName);

// --- Zero mark ---

// The mark set on the record shown: its counter in a spool file (fileKind 1), the whole seconds
// of the event's time in a data log (fileKind 2, as the time label computes them); no value
// when no file is loaded (fileKind 0).
std::optional<double> MarkTimeOf(int fileKind, const SpoolRecord& record, int softwareType);

}  // namespace PlaybackNavigation
