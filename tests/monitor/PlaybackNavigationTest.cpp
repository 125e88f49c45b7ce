// The playback's rules without a window: where each step lands and when it beeps, the file kind
// of a name, the jump signal's state and its invalid values, the search for a change in both
// directions, the zero mark, the event numbering of wrapped and unwrapped logs and the slider's
// large step.
#include <gtest/gtest.h>

#include <map>

#include "app/pages/monitor/PlaybackNavigation.h"
#include "app/pages/monitor/PlaybackRules.h"

namespace {

using namespace PlaybackNavigation;

// Indexes count from 1, and a step that would leave the range is held at its end and beeps.
// ReplayTick is the exception: from the last record it goes round to 1 silently, so a replay can
// loop.
TEST(PlaybackSteps, EachMoveLandsAndBeepsAtTheEnds) {
    struct Case {
        Move move;
        long long index, last;
        Step expected;
    };
    // The two jumps of ten differ at the ends. JumpForwards from 5 of 15 lands exactly on 15 and
    // still beeps, while JumpBack from 11 lands exactly on 1 without a beep and beeps only from 10
    // or lower.
    const Case cases[] = {
        {Move::Back, 1, 15, {1, true}},           {Move::Back, 2, 15, {1, false}},
        {Move::Back, 0, 15, {0, true}},           {Move::Next, 14, 15, {15, false}},
        {Move::Next, 15, 15, {15, true}},         {Move::JumpBack, 10, 15, {1, true}},
        {Move::JumpBack, 11, 15, {1, false}},     {Move::JumpBack, 1, 15, {1, true}},
        {Move::JumpBack, 25, 30, {15, false}},    {Move::JumpForwards, 5, 15, {15, true}},
        {Move::JumpForwards, 4, 15, {14, false}}, {Move::JumpForwards, 15, 15, {15, true}},
        {Move::ReplayTick, 14, 15, {15, false}},  {Move::ReplayTick, 15, 15, {1, false}},
        {Move::ReplayTick, 1, 1, {1, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepIndex(c.move, c.index, c.last), c.expected) << int(c.move) << " from " << c.index << " of " << c.last;
}

// The kind is 1 for .spl, 2 for .dfg and 0 for anything else. An extension counts in all lower or
// all upper case, so "run.Spl" gives 0, as does "spl" without its dot.
TEST(PlaybackFileKind, OnlyTheTwoExtensionsInOneCaseEach) {
    const std::map<QString, int> cases{
        {"/data/run.spl", 1}, {"/data/RUN.SPL", 1}, {"/data/run.Spl", 0}, {"log.dfg", 2},   {"LOG.DFG", 2},
        {"log.Dfg", 0},       {"log.csv", 0},       {"No File Selected", 0}, {"", 0},       {"spl", 0},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(FileKindOf(name), kind) << name.toStdString();
}

// A signal number selects byte number / 8 and bit number % 8, with the bytes in the order StatusA,
// StatusB, StatusC, RelayStatus, StatusE. Number 28 is byte 3, bit 4, hence RelayStatus 0x10.
TEST(PlaybackJumpSignal, BitsOfTheFiveStatusBytesAndInvalidChoices) {
    SpoolRecord r{};
    r.StatusA = 0x01;
    r.StatusB = 0x80;
    r.StatusC = 0x04;
    r.RelayStatus = 0x10;
    r.StatusE = 0x20;
    for (int bit : {0, 15, 18, 28, 37}) EXPECT_TRUE(JumpSignalState(r, bit).set) << bit;
    // These are clear bits in each of the five bytes, up to 39, the highest valid number. A clear
    // signal must carry no fault, or a search would take it for an invalid choice.
    for (int bit : {1, 8, 16, 24, 32, 39}) {
        EXPECT_FALSE(JumpSignalState(r, bit).set) << bit;
        EXPECT_FALSE(JumpSignalState(r, bit).fault) << bit;
    }
    // 999 stands for no choice and has its own message, apart from the one for numbers out of
    // range.
    const SignalState none = JumpSignalState(r, 999);
    EXPECT_FALSE(none.set);
    EXPECT_EQ(none.fault, QStringLiteral("Unexpected Jumpbit value (NOBITSET) - Error 983274"));
    // With every bit of StatusA set, a lookup that let -1 fall into this byte would report the
    // signal as set.
    r.StatusA = 0xFF;
    EXPECT_EQ(JumpSignalState(r, 40).fault, QStringLiteral("Unexpected Jumpbit value - Error 98237 Value:40"));
    EXPECT_EQ(JumpSignalState(r, -1).fault, QStringLiteral("Unexpected Jumpbit value - Error 98237 Value:-1"));
    EXPECT_FALSE(JumpSignalState(r, -1).set);
}

// The first argument is the stored choice, the second the clicked signal. A stored value that
// names no signal, such as 50, is simply replaced by the click.
TEST(PlaybackJumpSignal, AClickChoosesASignalAndASecondClickChoosesNone) {
    EXPECT_EQ(ToggleJumpSelection(999, 5), 5);
    EXPECT_EQ(ToggleJumpSelection(5, 7), 7);
    EXPECT_EQ(ToggleJumpSelection(7, 7), 999);
    EXPECT_EQ(ToggleJumpSelection(50, 0), 0);
}

// States of records 1..n as a string of 0s and 1s; the search records what it examined.
struct Records {
    std::string states;
    std::vector<long long> examined;
    // Record numbers start at 1, so -1 leaves every record readable.
    long long unreadable = -1;
    // The returned function holds a pointer to this object, so the object must stay alive and in
    // place while a search uses it.
    StateAt at() {
        return [this](long long i) -> std::optional<bool> {
            // Noted before the readability check, so a record that fails to read is listed too.
            examined.push_back(i);
            if (i == unreadable) return std::nullopt;
            // at() throws for a record outside 1..n, so a search that runs past either end fails
            // the test instead of reading stray memory.
            return states.at(std::size_t(i - 1)) == '1';
        };
    }
};

TEST(PlaybackSearch, FindsTheFirstChangeInEitherDirection) {
    struct Case {
        const char* states;
        long long index;
        Direction direction;
        std::optional<long long> found;
        std::vector<long long> examined;
    };
    const Case cases[] = {
        {"00001", 1, Direction::Forwards, 5, {2, 3, 4, 5}},  // a change at the last record is found
        {"10000", 5, Direction::Backwards, 1, {4, 3, 2, 1}},  // and at the first going back
        {"00000", 2, Direction::Forwards, std::nullopt, {3, 4, 5}},
        {"00000", 2, Direction::Backwards, std::nullopt, {1}},  // from 2 only record 1 is examined
        {"00000", 5, Direction::Forwards, std::nullopt, {}},
        {"00000", 1, Direction::Backwards, std::nullopt, {}},
        {"01101", 3, Direction::Forwards, 4, {4}},
        {"01101", 3, Direction::Backwards, 1, {2, 1}},
    };
    for (const Case& c : cases) {
        Records records;
        records.states = c.states;
        // The caller supplies the state of the starting record. The search therefore begins at its
        // neighbour, and the start never appears in the examined list.
        const bool current = c.states[std::size_t(c.index - 1)] == '1';
        const SearchResult result = FindChange(current, c.index, static_cast<long long>(records.states.size()), c.direction, records.at());
        EXPECT_EQ(result.found, c.found) << c.states << " from " << c.index;
        EXPECT_FALSE(result.failed);
        // Comparing the whole list also proves the order and that the search stops at the first
        // change.
        EXPECT_EQ(records.examined, c.examined) << c.states << " from " << c.index;
    }
}

// The change at record 5 lies beyond the unreadable record 3 and must not be reached. The failed
// flag is what tells this result from a search that found no change.
TEST(PlaybackSearch, AnUnreadableRecordEndsTheSearchAsAFailure) {
    Records records;
    records.states = "00001";
    records.unreadable = 3;
    const SearchResult result = FindChange(false, 1, 5, Direction::Forwards, records.at());
    EXPECT_TRUE(result.failed);
    EXPECT_FALSE(result.found);
    EXPECT_EQ(records.examined, (std::vector<long long>{2, 3}));
}

TEST(PlaybackSearch, NoChangeMessagesNameSignalAndFile) {
    EXPECT_EQ(NoChangeMessage(Direction::Forwards, QStringLiteral("Local"), QStringLiteral("/d/run.spl")),
              QStringLiteral("No later changes in state of Local found in file /d/run.spl"));
    EXPECT_EQ(NoChangeMessage(Direction::Backwards, QStringLiteral("ESD"), QStringLiteral("log.dfg")),
              QStringLiteral("No previous changes in state of ESD found in file log.dfg"));
}

TEST(PlaybackMark, SpoolCounterOrEventSecondsByFileKind) {
    SpoolRecord r{};
    r.ClockCount0 = 0xA0;  // 4000
    r.ClockCount1 = 0x0F;
    EXPECT_EQ(MarkTimeOf(1, r, 4), 4000.0) << "a spool record's counter";
    EXPECT_EQ(MarkTimeOf(2, r, 4), 1000.0) << "generation 4: count / 4";
    // Earlier generations divide by 4.096: 4000 / 4.096 = 976.56, and the fraction is dropped, not
    // rounded.
    EXPECT_EQ(MarkTimeOf(2, r, 3), 976.0) << "earlier generations: 976.56 s, whole seconds";
    r.ClockCount0 = 0x07;  // 7 / 4 = 1.75 s
    r.ClockCount1 = 0;
    EXPECT_EQ(MarkTimeOf(2, r, 4), 1.0);
    r.ClockCount0 = 0x04;
    // For data-log events this byte is the third of the count and adds 65536 for each unit.
    r.LcdIcons = 0x01;  // 65540: 16385 s exactly
    EXPECT_EQ(MarkTimeOf(2, r, 4), 16385.0) << "the upper count bytes count";
    EXPECT_EQ(MarkTimeOf(0, r, 4), std::nullopt);
}

// The number is (index + events before the oldest) modulo 1024. With 26 before it, index 997 gives
// 1023 and 998 gives 0.
TEST(PlaybackEventNumbers, WrappedLogsStartAfterTheNewestEvent) {
    const std::array<std::uint8_t, 3> wrapped{32, 3, 1};  // 32 / 16 + 8 x 3 = 26 events before the oldest
    const std::map<long long, int> cases{{1, 27}, {997, 1023}, {998, 0}, {999, 1}, {1024, 26}, {1025, 27}};
    for (const auto& [index, number] : cases) EXPECT_EQ(PlaybackRules::EventIndexToNumber(index, wrapped), number) << index;
    // The third byte is the wrapped flag. When it is 0 the offset is not added, and the first two
    // bytes give only the number of events stored.
    const std::array<std::uint8_t, 3> unwrapped{32, 3, 0};
    for (const auto& [index, number] : std::map<long long, int>{{1, 1}, {5, 5}, {1023, 1023}, {1024, 0}, {1030, 6}})
        EXPECT_EQ(PlaybackRules::EventIndexToNumber(index, unwrapped), number) << index;
    // A wrapped log is full, so all 1024 events can be played whatever the pointer says.
    EXPECT_EQ(PlaybackRules::DatalogPlaybackLast(wrapped), 1024);
    EXPECT_EQ(PlaybackRules::DatalogPlaybackLast(unwrapped), 26);
    EXPECT_EQ(PlaybackRules::DatalogPlaybackLast({16, 0, 0}), 1);
}

// The cases sit on both sides of each threshold, for example 49 and 50. A negative count matches
// none of the ranges and gets the largest step, 500.
TEST(PlaybackSlider, LargeStepByRecordCount) {
    const std::map<long long, int> cases{{0, 1},     {9, 1},      {10, 2},     {49, 2},     {50, 5},    {99, 5},
                                         {100, 10},  {499, 10},   {500, 20},   {999, 20},   {1000, 50}, {4999, 50},
                                         {5000, 100}, {9999, 100}, {10000, 500}, {-1, 500}};
    for (const auto& [last, step] : cases) EXPECT_EQ(PlaybackRules::SliderLargeStep(last), step) << last;
}

}  // namespace
