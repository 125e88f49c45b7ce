/*
 * Works out where a playback move or a signal search lands, and reads the jump signal and the time
 * mark from a record. Nothing is stored here: the caller passes in the current index, record count
 * or jump bit and keeps what comes back. ToggleJumpSelection can yield kNoJumpBit, which
 * JumpSignalState answers with a message instead of a state.
 */
#include "app/pages/monitor/PlaybackNavigation.h"

#include "app/pages/monitor/StatusDisplay.h"

namespace PlaybackNavigation {

namespace {
constexpr long long kJumpSize = 10;
constexpr int kSignalCount = 40;
}  // namespace

// Reaching an end by a jump differs by direction: from 11 a jump back lands on 1 silently, while
// with 50 records a jump from 40 lands on 50 with a beep. The replay tick wraps to 1 and does not
// beep.
Step StepIndex(Move move, long long index, long long last) {
    switch (move) {
    case Move::Back:
        if (index <= 1) return {index, true};
        return {index - 1, false};
    case Move::Next:
        if (index < last) return {index + 1, false};
        return {index, true};
    case Move::JumpBack:
        if (index <= kJumpSize) return {1, true};
        return {index - kJumpSize, false};
    case Move::JumpForwards:
        if (index < last - kJumpSize) return {index + kJumpSize, false};
        return {last, true};
    case Move::ReplayTick:
        if (index < last) return {index + 1, false};
        return {1, false};
    }
    return {index, false};
}

std::int16_t FileKindOf(const QString& fileName) {
    const QString ext = fileName.right(4);
    if (ext == QLatin1String(".spl") || ext == QLatin1String(".SPL")) return 1;
    if (ext == QLatin1String(".dfg") || ext == QLatin1String(".DFG")) return 2;
    return 0;
}

SignalState JumpSignalState(const SpoolRecord& record, int jumpBit) {
    // Tested before the range check, which would otherwise catch 999 and give the general message.
    if (jumpBit == kNoJumpBit) return {false, QStringLiteral("Unexpected Jumpbit value (NOBITSET) - Error 983274")};
    if (jumpBit < 0 || jumpBit >= kSignalCount)
        return {false, QStringLiteral("Unexpected Jumpbit value - Error 98237 Value:") + QString::number(jumpBit)};
    return {StatusDisplay::StatusBit(record, jumpBit), std::nullopt};
}

int ToggleJumpSelection(int jumpBit, int clicked) { return clicked == jumpBit ? kNoJumpBit : clicked; }

SearchResult FindChange(bool current, long long index, long long last, Direction direction, const StateAt& stateAt) {
    const bool forwards = direction == Direction::Forwards;
    const long long step = forwards ? 1 : -1;
    // Starts beside index, so that record itself is not examined. If no record differs, the result
    // has neither found nor failed set.
    for (long long i = index + step; forwards ? i <= last : i >= 1; i += step) {
        const std::optional<bool> state = stateAt(i);
        if (!state) return {std::nullopt, true};
        if (*state != current) return {i, false};
    }
    return {};
}

QString NoChangeMessage(Direction direction, const QString& signalName, const QString& fileName) {
    const QString opening = direction == Direction::Forwards ? QStringLiteral("No later changes in state of ")
                                                             : QStringLiteral("No previous changes in state of ");
    return opening + signalName + QStringLiteral(" found in file ") + fileName;
}

std::optional<double> MarkTimeOf(int fileKind, const SpoolRecord& record, int softwareType) {
    switch (fileKind) {
    case 1: return StatusDisplay::SpoolCount(record);
    case 2: return StatusDisplay::DatalogEventSeconds(record, softwareType).whole;
    default: return std::nullopt;
    }
}

}  // namespace PlaybackNavigation
