/*
 * Checks the small shared helpers of the program: a timed wait, the gate that stops work while off
 * line, the busy marker of a window, text and byte conversions, bit operations and a code mapping.
 * Most tests walk a table of inputs and expected results, chosen around limits, signs and
 * malformed text. Some helpers act on state that belongs to the whole process, namely global
 * variables, the stack of override cursors and message boxes. Tests that touch such state set it
 * up first and put it back or check that it is clean at the end, because a later test would
 * otherwise inherit it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "app/common/CommDef.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/UtilityFuncs.h"
#include "platform/FormBusy.h"
#include "tests/support/MsgBoxRecorder.h"

using namespace UtilityFuncs;

namespace {

// --- Timed wait ---

struct WaitCase {
    std::int32_t ms;
    bool noEvents;
    bool eventsRun;  // both a posted event and a timer that fires during the wait
};

class WaitMsTest : public ::testing::TestWithParam<WaitCase> {};

// Two probes wait in the event loop while WaitMs runs, one posted before the wait and one timer
// that falls due during it. Whether they ran shows whether the wait processed events.
TEST_P(WaitMsTest, WaitsAtLeastMsAndRunsEventsOnlyWhenAllowed) {
    const auto& c = GetParam();
    bool postedRan = false;
    bool timerRan = false;
    // The event and the timer go with this object: a wait that ran neither leaves nothing queued
    // for a later test to run against this test's finished frame.
    QObject receiver;
    // The queued connection keeps the lambda from running here; it runs only once events are
    // processed.
    QMetaObject::invokeMethod(&receiver, [&] { postedRan = true; }, Qt::QueuedConnection);
    // A wait of 5 ms or less could end before the timer is due, so the timer is started, and later
    // checked, only for longer waits.
    if (c.ms > 5) QTimer::singleShot(5, &receiver, [&] { timerRan = true; });

    QElapsedTimer clock;
    clock.start();
    WaitMs(c.ms, c.noEvents);
    const qint64 elapsed = clock.elapsed();

    // A negative wait counts as 0, since elapsed time cannot be below it. Only the lower bound is
    // checked, because a loaded machine may take longer.
    EXPECT_GE(elapsed, std::max(c.ms, 0));
    EXPECT_EQ(postedRan, c.eventsRun);
    if (c.ms > 5) {
        EXPECT_EQ(timerRan, c.eventsRun);
    }
}

INSTANTIATE_TEST_SUITE_P(UtilityFuncs, WaitMsTest,
                         ::testing::Values(WaitCase{0, false, false},   // returns at once, runs nothing
                                           WaitCase{-5, false, false},  // likewise
                                           WaitCase{20, false, true},   // lets pending and new events run
                                           WaitCase{20, true, false}));  // blocks: nothing runs

// --- On-line gate ---

class CheckOnlineTest : public ::testing::Test {
protected:
    // The gate depends on global state, so the globals are reset both before and after each test.
    void SetUp() override { GlobalsAndDefs::reset(); }
    void TearDown() override { GlobalsAndDefs::reset(); }
    MsgBoxRecorder boxes;
};

TEST_F(CheckOnlineTest, OfflineShowsTheStopMessageOncePerCall) {
    // 0 stands for no connection; the next test shows that 1, 2 and 3 all pass.
    CommDef::ConnectMode = 0;
    EXPECT_FALSE(CheckOnline());
    ASSERT_EQ(boxes.messages.size(), 1u);
    const auto& m = boxes.messages[0];
    EXPECT_EQ(m.text, "Kestrix is in Offline Edit Mode - communication with an actuator is not possible.");
    EXPECT_EQ(m.title, "Not Connected....");
    EXPECT_EQ(m.icon, platform::MsgIcon::Critical);
    EXPECT_EQ(m.buttons, platform::MsgButtons::Ok);

    // The gate does not remember that it has already complained: a second call shows a second box.
    EXPECT_FALSE(CheckOnline());
    EXPECT_EQ(boxes.messages.size(), 2u);
}

TEST_F(CheckOnlineTest, AnyChosenConnectionPassesSilently) {
    for (std::int16_t mode : {1, 2, 3}) {
        CommDef::ConnectMode = mode;
        EXPECT_TRUE(CheckOnline()) << "ConnectMode " << mode;
    }
    EXPECT_TRUE(boxes.messages.empty());
}

// --- Busy marker ---

TEST(SetFormBusy, DisablesTheWindowAndShowsOneHourglass) {
    // Override cursors form one stack for the whole application, so the test has to leave it
    // empty.
    QWidget form;
    platform::SetFormBusy(true, &form);
    platform::SetFormBusy(true, &form);  // a busy handler calling another busy handler
    EXPECT_FALSE(form.isEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // If the second call had pushed another cursor, one would remain after this single pop and the
    // next check would fail.
    QApplication::restoreOverrideCursor();  // one pop is enough: the second call stacked nothing
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(SetFormBusy, NotBusyRestoresTheNormalPointerWhateverWasStacked) {
    QWidget form;
    // Two cursors are stacked before the form becomes busy. Ending the busy state must remove them
    // too, not just pop the last one.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    platform::SetFormBusy(true, &form);
    platform::SetFormBusy(false, &form);
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// --- Text and byte helpers ---

struct ByteTextCase {
    // One byte with both of its texts. The widths are fixed: two upper-case hex digits and eight
    // binary digits, highest bit first, so 5 is "05" and "00000101".
    std::uint8_t b;
    const char* hex;
    const char* binary;
};

class ByteTextTest : public ::testing::TestWithParam<ByteTextCase> {};

TEST_P(ByteTextTest, FormatsHexAndBinary) {
    const auto& c = GetParam();
    EXPECT_EQ(FormatHexByte(c.b), c.hex);
    EXPECT_EQ(ByteToBinary(c.b), c.binary);
}

INSTANTIATE_TEST_SUITE_P(UtilityFuncs, ByteTextTest,
                         ::testing::Values(ByteTextCase{0, "00", "00000000"}, ByteTextCase{1, "01", "00000001"},
                                           ByteTextCase{5, "05", "00000101"}, ByteTextCase{15, "0F", "00001111"},
                                           ByteTextCase{16, "10", "00010000"}, ByteTextCase{128, "80", "10000000"},
                                           ByteTextCase{171, "AB", "10101011"}, ByteTextCase{255, "FF", "11111111"}));

// The text is cut into pairs and each pair is read by itself, so a bad digit spoils only its own
// pair. In "4X42" the pair "4X" stops at X and gives 4, while "42" still gives "B".
TEST(HexToChars, OneCharacterPerPairOfDigits) {
    struct Case {
        QString hex;
        QString chars;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"4142", "AB"},
        {"6a6B", "jk"},                          // either case of digit
        {"414", QStringLiteral("A") + QChar(4)},  // odd length: the last byte from one digit
        {"4X42", QString(QChar(4)) + "B"},       // reading stops at the first non-hex character
        {"XX41", QString(QChar(0)) + "A"},       // no digit at all gives 0
        {"80E9", QString(QChar(0x20AC)) + QChar(0xE9)},  // code page 1252: euro sign, e acute
    };
    for (const auto& c : cases) EXPECT_EQ(HexToChars(c.hex), c.chars) << qPrintable(c.hex);
}

// The checksum is the sum of all bytes before it, header included, modulo 256. "HHC02" sums to 72
// + 72 + 67 + 48 + 50 = 309, which leaves 53, or hex 35, for an empty command. With 2B (43) and
// four 0 bytes the sum is 352, which leaves 96, or hex 60.
TEST(BuildHexCommand, HeaderCallerBytesAndAdditiveChecksum) {
    struct Case {
        QString hex;
        QByteArray frame;  // in hex: "HHC02", the bytes, the checksum
    };
    const std::vector<Case> cases = {
        {"", "484843303235"},                      // 309 mod 256
        {"2BXXXXXXXX", "48484330322b0000000060"},  // don't-care digits give 0 bytes
        {"0E01FFFFXX", "48484330320e01ffff0042"},  // checksum wraps: 834 mod 256
        {"2B1", "48484330322b0161"},              // odd length: the last byte from one digit
    };
    // toHex writes lower-case digits, so the expected frames have to be lower case as well.
    for (const auto& c : cases)
        EXPECT_EQ(BuildHexCommand(c.hex).toHex(), c.frame) << qPrintable(c.hex);
}

// Blanks and "~" stay, while 127 and everything above it become dots. A character stored as two
// UTF-16 units gives one dot, so the result can be shorter than the text.
TEST(Printable, ReplacesEveryCharacterOutsidePrintableAscii) {
    struct Case {
        QString text;
        QString printable;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"A\tB\rC D", "A.B.C D"},
        {QStringLiteral("~") + QChar(127) + QChar(0) + "!", "~..!"},
        {QString(QChar(0xE9)) + QChar(0x20AC), ".."},
        {QString::fromUtf8("a\xF0\x9F\x98\x80z"), "a.z"},  // one character, two UTF-16 units
    };
    for (const auto& c : cases) EXPECT_EQ(Printable(c.text), c.printable) << qPrintable(c.text);
}

TEST(Printable, ConvertsTextsOfAnyLengthWithoutComplaint) {
    MsgBoxRecorder boxes;
    // 40000 is more than a signed 16-bit counter can hold (32767), so a length or index of that
    // size would fail here.
    const QString longText = QString(40000, QChar('\n')) + "end";
    const QString out = Printable(longText);
    EXPECT_EQ(out, QString(40000, QChar('.')) + "end");
    EXPECT_TRUE(boxes.messages.empty());
}

// --- Range and byte split ---

TEST(InRange, BothBoundsIncludedSignedComparison) {
    struct Case {
        std::int32_t value, high, low;
        bool inRange;
    };
    const std::vector<Case> cases = {
        {5, 5, 5, true}, {6, 5, 1, false}, {0, 5, 1, false}, {1, 5, 1, true}, {-3, -1, -5, true}, {-6, -1, -5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InRange(c.value, c.high, c.low), c.inRange) << c.value << " in " << c.low << ".." << c.high;
}

// Negative values are split by their two's complement bits: -256 is FF00 in its low 16 bits, so
// the high byte is FF and the low byte 00. For 0x12345 the leading 1 lies above bit 15 and is
// dropped.
TEST(HiByteLoByte, SplitsSixteenBitValuesSignedOrNot) {
    struct Case {
        std::int32_t v;
        std::uint8_t hi, lo;
    };
    const std::vector<Case> cases = {
        {0x1234, 0x12, 0x34}, {0, 0, 0},           {65535, 0xFF, 0xFF}, {-1, 0xFF, 0xFF},
        {-32768, 0x80, 0x00}, {-256, 0xFF, 0x00}, {-32767, 0x80, 0x01},
        {0x12345, 0x23, 0x45},  // above 16 bits (a caller error): still bits 8..15, no fault
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HiByte(c.v), c.hi) << c.v;
        EXPECT_EQ(LoByte(c.v), c.lo) << c.v;
    }
}

// --- Bit helpers ---

struct ByteBitCase {
    // A byte, a bit number, the byte after setting and after clearing that bit, and whether the
    // bit was set at the start.
    std::uint8_t b;
    std::int16_t n;
    std::uint8_t set, cleared;
    bool isSet;
};

class ByteBitTest : public ::testing::TestWithParam<ByteBitCase> {};

// The module's updating helpers and the option pages' returning helpers are one rule.
TEST_P(ByteBitTest, BothFamiliesAgree) {
    const auto& c = GetParam();
    std::uint8_t b = c.b;
    SetByteBit(b, c.n);
    EXPECT_EQ(b, c.set);
    // SetByteBit has changed b in place, so b is loaded again; clearing must start from the
    // original byte.
    b = c.b;
    ClearByteBit(b, c.n);
    EXPECT_EQ(b, c.cleared);
    EXPECT_EQ(TestByteBit(c.b, c.n), c.isSet);

    // These take the byte by value and return the result, so c.b can be passed directly.
    EXPECT_EQ(SetBit(c.b, c.n), c.set);
    EXPECT_EQ(ClearBit(c.b, c.n), c.cleared);
    EXPECT_EQ(IsByteBitSet(c.b, c.n), c.isSet);
}

INSTANTIATE_TEST_SUITE_P(UtilityFuncs, ByteBitTest,
                         ::testing::Values(ByteBitCase{0x00, 0, 0x01, 0x00, false},
                                           ByteBitCase{0xFF, 0, 0xFF, 0xFE, true},
                                           ByteBitCase{0x10, 4, 0x10, 0x00, true},
                                           ByteBitCase{0x7F, 7, 0xFF, 0x7F, false},
                                           ByteBitCase{0xFF, 7, 0xFF, 0x7F, true},
                                           // bit numbers beyond the byte touch nothing and test false
                                           ByteBitCase{0xFF, 8, 0xFF, 0xFF, false},
                                           ByteBitCase{0xA5, 31, 0xA5, 0xA5, false},
                                           ByteBitCase{0xFF, -1, 0xFF, 0xFF, false}));

// The same layout for 32-bit values. They are signed, so setting or clearing bit 31 changes the
// sign.
struct LongBitCase {
    std::int32_t v;
    std::int16_t n;
    std::int32_t set, cleared;
    bool isSet;
};

class LongBitTest : public ::testing::TestWithParam<LongBitCase> {};

TEST_P(LongBitTest, SetsClearsAssignsAndTestsOneBit) {
    const auto& c = GetParam();
    std::int32_t v = c.v;
    SetLongBit(v, c.n);
    EXPECT_EQ(v, c.set);
    v = c.v;
    ClearLongBit(v, c.n);
    EXPECT_EQ(v, c.cleared);
    v = c.v;
    // Assigning true must match setting and assigning false must match clearing, for bit numbers
    // out of range too.
    AssignLongBit(v, c.n, true);
    EXPECT_EQ(v, c.set);
    v = c.v;
    AssignLongBit(v, c.n, false);
    EXPECT_EQ(v, c.cleared);
    EXPECT_EQ(TestLongBit(c.v, c.n), c.isSet);
    // TestBitValue must give the same answer as TestLongBit.
    EXPECT_EQ(TestBitValue(c.v, c.n), c.isSet);
}

// -1 has all 32 bits set, so clearing bit 23 subtracts its weight, 0x800000, and clearing bit 31
// leaves 0x7FFFFFFF.
INSTANTIATE_TEST_SUITE_P(
    UtilityFuncs, LongBitTest,
    ::testing::Values(LongBitCase{0, 0, 1, 0, false}, LongBitCase{0x7FFF, 14, 0x7FFF, 0x3FFF, true},
                      LongBitCase{0x5, 1, 0x7, 0x5, false},
                      // Clearing one bit leaves bits 24..31 alone.
                      LongBitCase{0x1FFFFFF, 0, 0x1FFFFFF, 0x1FFFFFE, true},
                      LongBitCase{-1, 23, -1, -1 - 0x800000, true},
                      LongBitCase{0, 30, 0x40000000, 0, false},
                      // Bit 31 is the sign bit; numbers beyond it address no bit.
                      LongBitCase{-1, 31, -1, 0x7FFFFFFF, true},
                      LongBitCase{0x1234, 32, 0x1234, 0x1234, false},
                      LongBitCase{-1, -1, -1, -1, false}));

// Widened to 32 bits, -32768 becomes FFFF8000: bits 15 to 31 are set and bit 14 is not, which is
// why bit 30 tests true. 0x7FFF is positive and widens with zeros, so its bit 16 is clear.
TEST(IsBitSet, WidensTheSixteenBitValueWithItsSign) {
    struct Case {
        std::int16_t v, n;
        bool isSet;
    };
    const std::vector<Case> cases = {
        {1, 0, true},       {1, 1, false},       {0x4000, 14, true}, {0x4000, 15, false},
        {-32768, 15, true}, {-32768, 14, false}, {-32768, 30, true}, {-1, 31, true},
        {0x7FFF, 16, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsBitSet(c.v, c.n), c.isSet) << c.v << " bit " << c.n;
}

// --- Trip-on mapping ---

TEST(RemapTripOnIndex, LaterSoftwareNamesThreeCodesElsewhere) {
    struct Case {
        std::int16_t softwareType, code, index;
    };
    std::vector<Case> cases;
    // For software types 2, 3 and 4 the codes 22, 25 and 27 move to 32, 33 and 31. Codes 21 and 0
    // show that others keep their own number.
    for (std::int16_t type : {2, 3, 4}) {
        cases.insert(cases.end(), {{type, 22, 32}, {type, 25, 33}, {type, 27, 31}, {type, 21, 21}, {type, 0, 0}});
    }
    // Types on either side of that group leave the same three codes unchanged.
    for (std::int16_t type : {0, 1, 5}) {
        cases.insert(cases.end(), {{type, 22, 22}, {type, 25, 25}, {type, 27, 27}});
    }
    for (const auto& c : cases) {
        // RemapTripOnIndex takes only the code and reads the software type from this global, so it
        // has to be set before each call.
        GlobalsAndDefs::MainSoftwareType = c.softwareType;
        EXPECT_EQ(RemapTripOnIndex(c.code), c.index) << "type " << c.softwareType << " code " << c.code;
    }
    // There is no fixture to tidy up, so the test itself resets the global for those that follow.
    GlobalsAndDefs::reset();
}

}  // namespace
