// The analogue positioner and Vesk option module pages' rules without a window: the monitor's
// percent pairs and status texts, the remembered values' stand-ins, the loss codes and register
// bits, the tag and Profibus ID packing, the words sent per type and the word model.
#include <gtest/gtest.h>

#include <QLocale>

#include "app/common/UserDefs.h"
#include "app/pages/options/TrevolantRules.h"
#include "app/pages/settingtool/VeskOptionRules.h"
#include "tests/support/CLocaleFixture.h"

namespace {

using namespace TrevolantRules;


TEST(TrevolantMonitor, TenthsPairsToPercent) {
    // The low byte comes first and the pair is read as signed tenths: 0xF4, 0x01 is 0x01F4 = 500,
    // so 50.0%. Results are held to 0-100: 0x03E9 = 1001 tenths gives 100.0, and so does 0x7FFF,
    // the largest positive pair. From 0x8000 the value is negative and gives 0.0 rather than a
    // full scale.
    const struct {
        std::uint8_t low, high;
        double percent;
    } cases[] = {{0xF4, 0x01, 50.0}, {0xDB, 0x01, 47.5}, {0xE8, 0x03, 100.0}, {0xE9, 0x03, 100.0},
                 {0xFF, 0x7F, 100.0}, {0x00, 0x80, 0.0}, {0xF4, 0x81, 0.0},   {0x00, 0x00, 0.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TenthsPairToPercent(c.low, c.high), c.percent) << int(c.low) << " " << int(c.high);
}

TEST_F(CLocale, TrevolantDifferenceTextHasOneDecimalAndItsSign) {
    EXPECT_EQ(DifferenceText(47.5 - 50.0), QStringLiteral("-2.5%"));
    EXPECT_EQ(DifferenceText(52.5 - 50.0), QStringLiteral("2.5%"));
    // The difference is -0.01, which rounds to zero at one decimal; the label must then drop the
    // minus sign instead of showing "-0.0%".
    EXPECT_EQ(DifferenceText(0.01 - 0.02), QStringLiteral("0.0%"));
}

TEST(TrevolantMonitor, StatusTexts) {
    // Each text has its own bits. Bit 0 gives Hand and bit 1 an active inhibit; bit 6 asks to
    // open, bit 7 to close, and both together (0xC8) are an error. The input is in range while the
    // second byte is 0. Once lost, bit 3 reads Hold and bit 5 alone High, while bits 4 and 5
    // together (0x30) read Low.
    const struct {
        std::uint8_t status, lost;
        const char *mode, *inhibit, *request, *input;
    } cases[] = {
        {0x00, 0, "Auto", "Inactive", "Hold", "In Range"},
        {0x41, 0, "Hand", "Inactive", "Open", "In Range"},
        {0x82, 1, "Auto", "Active", "Close", nullptr},
        {0xC8, 1, "Auto", "Inactive", "Error!", "Lost - Hold"},
        {0x30, 1, "Auto", "Inactive", "Hold", "Lost - Low"},
        {0x20, 3, "Auto", "Inactive", "Hold", "Lost - High"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.status));
        EXPECT_EQ(OperateModeText(c.status), QLatin1String(c.mode));
        EXPECT_EQ(MotionInhibitStatusText(c.status), QLatin1String(c.inhibit));
        EXPECT_EQ(RequestText(c.status), QLatin1String(c.request));
        // In the 0x82 row the signal is lost but none of bits 3 to 5 is set, so there is no text
        // to give. The empty result is a case of its own, not an empty string to be shown.
        const auto input = InputText(c.status, c.lost);
        if (c.input)
            EXPECT_EQ(input, QString::fromLatin1(c.input));
        else
            EXPECT_FALSE(input) << "the label keeps its text";
    }
}

TEST(TrevolantSession, InvalidFieldsTakeTheirStandIns) {
    TrevolantSession empty;
    ValidateTrevolantSession(empty);
    TrevolantSession want;
    want.feedbackSense = QStringLiteral("Closing");
    want.inputType = QStringLiteral("I");
    want.derivative = 500;  // 0 is below its range; every other zero is valid
    EXPECT_EQ(empty, want);

    TrevolantSession wild{QStringLiteral("Up"), QStringLiteral("mA"), 3, -1, 101, 256, 300, 9, 2, 1001, 10001, 0};
    ValidateTrevolantSession(wild);
    EXPECT_EQ(wild, (TrevolantSession{QStringLiteral("Closing"), QStringLiteral("I"), 2, 0, 100, 50, 5, 0, 0, 0, 500, 500}));

    // Several values here sit on the last valid step, next to the refused ones above: 255 against
    // 256, 10000 against 10001, and a derivative of 1 against 0. Checking must leave them
    // untouched.
    TrevolantSession kept{QStringLiteral("Opening"), QStringLiteral("V"), 1, 5, 95, 255, 99, 5, 1, -1000, 10000, 1};
    const TrevolantSession before = kept;
    ValidateTrevolantSession(kept);
    EXPECT_EQ(kept, before);
}

TEST(TrevolantSend, LossCodesRangesAndTheBitsWritten) {
    EXPECT_EQ(LossIndexForCode(1), 3);
    EXPECT_EQ(LossIndexForCode(3), 2);
    EXPECT_EQ(LossIndexForCode(5), 1);
    for (const int code : {0, 2, 4, 6, 7}) EXPECT_EQ(LossIndexForCode(std::uint8_t(code)), 0) << code;
    EXPECT_EQ(LossIndexForCode(0xF5), 1) << "bits 3-7 are not the code";
    // -1 is a list with nothing selected; it gives code 0, the same as the first item.
    EXPECT_EQ(LossCodeForIndex(-1), 0);
    // The range is in bits 1 and 2, and bit 0 is ignored: 0x03 gives 1, and 0xFD, with bit 1 clear
    // and bit 2 set, gives 2. Both bits set (0x07) would be 3, for which there is no range, so the
    // result is empty.
    EXPECT_EQ(RangeIndex(0x00), 0);
    EXPECT_EQ(RangeIndex(0x03), 1);
    EXPECT_EQ(RangeIndex(0xFD), 2);
    EXPECT_FALSE(RangeIndex(0x07));

    const SentBits bits = BitsToSend(true, 2, 2);  // voltage, 20 V, minimum set point (code 3)
    // Register 48 takes the voltage bit and then the range, low bit first: index 2 is clear, set.
    // Register 49 takes the loss code the same way: code 3 is set, set, clear.
    const bool want[] = {true, false, true, true, true, false};
    const int regs[] = {48, 48, 48, 49, 49, 49};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(bits.writes[k].reg, regs[k]);
        // Both registers are written from bit 0 upwards, three bits each, so the bit number starts
        // again at 0 with the fourth write.
        EXPECT_EQ(bits.writes[k].bit, k % 3);
        EXPECT_EQ(bits.writes[k].set, want[k]) << k;
    }
}

// What a Save files of the page: registers 48 and 49 take the bits Send writes and keep bits 3-7;
// a value the fill left out (empty) stays as read.
TEST(TrevolantSave, ShownValuesGoIntoTheCardsSettings) {
    // In the first row 0xA6 keeps 0xA0, then voltage adds bit 0 and range 1 adds bit 1, giving
    // 0xA3; 0x5E keeps 0x58 and takes code 3, giving 0x5B. With the range left out, bits 1 and 2
    // stay as read and only bit 0 changes: 0xA7. No selected loss action clears the code, 0x58.
    const struct {
        const char* name;
        ShownValues shown;
        std::uint8_t inputConfig, lossAction, low, high, deadband, inhibit;
    } rows[] = {
        {"everything shown: voltage, 10 V, minimum set point", {true, 1, 2, 20, 80, 30, 9}, 0xA3, 0x5B, 20, 80, 30, 9},
        {"current, 5 mA, no loss action selected", {false, 0, -1, 0, 100, 0, 0}, 0xA0, 0x58, 0, 100, 0, 0},
        {"the range and the set points left out", {true, std::nullopt, 1, std::nullopt, std::nullopt, 12, std::nullopt},
         0xA7, 0x5D, 150, 120, 12, 200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        OptionCardSettings s;
        s.TrevolantInputConfig = 0xA6;  // current, both range bits (no range), bits 5 and 7
        s.TrevolantLossAction = 0x5E;   // code 6, bits 3, 4 and 6
        // The starting set points of 150 and 120 lie above 100%, so the last row also shows that a
        // left-out value is kept as read and not brought into range on the way.
        s.TrevolantLowSetPoint = 150;
        s.TrevolantHighSetPoint = 120;
        s.TrevolantDeadband = 100;
        s.TrevolantMotionInhibit = 200;
        PutShown(row.shown, s);
        EXPECT_EQ(s.TrevolantInputConfig, row.inputConfig);
        EXPECT_EQ(s.TrevolantLossAction, row.lossAction);
        EXPECT_EQ(s.TrevolantLowSetPoint, row.low);
        EXPECT_EQ(s.TrevolantHighSetPoint, row.high);
        EXPECT_EQ(s.TrevolantDeadband, row.deadband);
        EXPECT_EQ(s.TrevolantMotionInhibit, row.inhibit);
    }
}

TEST_F(CLocale, TrevolantLabelsAndSetNowTexts) {
    EXPECT_EQ(SetPointText(0), QStringLiteral("Closed"));
    EXPECT_EQ(SetPointText(35), QStringLiteral("35%"));
    EXPECT_EQ(SetPointText(100), QStringLiteral("Open"));
    EXPECT_EQ(DeadbandText(25), QStringLiteral("2.5%"));
    // The scales differ between the sliders: proportional and integral count in tenths (-125 is
    // -12.5, 5000 is 500.0 s), derivative in hundredths (1 is 0.01%). Zero reads "Off" for the
    // integral and the derivative.
    EXPECT_EQ(ProportionalText(-125), QStringLiteral("-12.5"));
    EXPECT_EQ(IntegralText(0), QStringLiteral("Off"));
    EXPECT_EQ(IntegralText(5000), QStringLiteral("500.0 s"));
    EXPECT_EQ(DerivativeText(1), QStringLiteral("0.01%"));
    EXPECT_EQ(DerivativeText(0), QStringLiteral("Off"));
    const SetNowTexts high = SetNowQuestion(true, 35);
    EXPECT_EQ(high.question,
              QStringLiteral("You are about to program the Trevolant Option so that a High/Maximum Set Point of "
                             "'35% Open' will correspond to the currently applied signal!\r\n\r\n"
                             "Are you sure you want to do this?"));
    EXPECT_EQ(high.title, QStringLiteral("Program New Trevolant High-Point?"));
    EXPECT_TRUE(high.failure.endsWith(QLatin1String("(Error 76239)")));
    // The first argument picks the high or the low point. A position of 0 is worded "Fully Closed"
    // in the question, unlike the slider's "Closed", so the two texts are not interchangeable.
    EXPECT_TRUE(SetNowQuestion(false, 0).question.contains(QLatin1String("Low/Minimum Set Point of 'Fully Closed'")));
}

// --- Vesk option module ---

TEST(VeskWords, WordModelOverTheSettingsVariables) {
    OptionCardSettings s;
    // Each word gets its own number as high byte and that number plus one as low byte: word 49
    // becomes 0x3132. A swapped byte or a setting tied to the wrong word therefore gives a value
    // that points to its source.
    for (int w = 0; w < VeskOptionRules::kWords; ++w) VeskOptionRules::SetWord(s, w, std::uint16_t(0x0100 * w + w + 1));
    EXPECT_EQ(s.VeskBusAddress, 7) << "word 6, low byte";
    EXPECT_EQ(s.VeskBusPartialStrokeTimer, 0x3132);
    EXPECT_EQ(s.VeskBusTagBytes[0], 0x17) << "word 22's low byte first";
    // The stored tag bytes are low byte first, although a tag's first character travels in the
    // high byte of its word. Code that reads the byte array directly has to swap each pair.
    EXPECT_EQ(s.VeskBusTagBytes[1], 0x16);
    EXPECT_EQ(s.VeskBusRawRegisters[50], 0x3233);
    EXPECT_EQ(VeskOptionRules::Word(s, 13), 0) << "words 13, 16 and 20 hold nothing";
    EXPECT_EQ(VeskOptionRules::Word(s, 6), 7) << "a one-byte setting keeps no high byte";
    EXPECT_EQ(VeskOptionRules::Word(s, 12), 0x0C0D);
    EXPECT_EQ(VeskOptionRules::SentWord(s, 12), 0x0D) << "the slow mode range goes with high byte 0";
    for (const int w : {19, 22, 27, 46, 47, 48, 49, 51, 54})
        EXPECT_EQ(VeskOptionRules::SentWord(s, w), VeskOptionRules::Word(s, w)) << w;
}

TEST(VeskWords, SetsSentByTypeAndUserType) {
    using VeskOptionRules::SendWords;
    // Counts instead of merely searching, so a word listed twice, and thus sent twice, fails too.
    const auto count = [](const std::vector<int>& words, int w) { return std::count(words.begin(), words.end(), w); };
    for (const char* user : {UserDefs::kMakerUser, UserDefs::kServiceUser, UserDefs::kWizardType})
        EXPECT_EQ(count(SendWords(QStringLiteral("Profibus"), QLatin1String(user)), 54), 1) << user;
    for (const char* user : {UserDefs::kCommissioning, UserDefs::kEndUser})
        EXPECT_EQ(count(SendWords(QStringLiteral("Profibus"), QLatin1String(user)), 54), 0) << user;
    EXPECT_EQ(SendWords(QStringLiteral("Modbus"), QString()).size(), 28u);
    EXPECT_EQ(SendWords(QStringLiteral("Foundation"), QString()).size(), 24u);
    for (const char* type : {"Unknown", "Devicenet", "Undefined", ""})
        EXPECT_TRUE(SendWords(QLatin1String(type), QLatin1String(UserDefs::kMakerUser)).empty()) << type;
    for (const char* type : {"Modbus", "Profibus", "Foundation"}) {
        const auto words = SendWords(QLatin1String(type), QLatin1String(UserDefs::kWizardType));
        // Words 13, 16 and 20 have no setting behind them and read as 0; sending them would write
        // zeros that nobody entered.
        for (const int never : {0, 13, 16, 20}) EXPECT_EQ(count(words, never), 0) << type << " " << never;
    }
}

TEST(VeskTexts, TagPacking) {
    // Two characters go into each word, the first in the high byte: "AB" is 0x4142. The tag is
    // filled up to twelve characters with spaces (0x20), so an odd length ends in a half-filled
    // word such as 0x4320, and anything past the twelfth character is cut, here "MN".
    const struct {
        const char* text;
        std::uint16_t words[6];
    } cases[] = {
        {"AB", {0x4142, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020}},
        {"", {0x2020, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020}},
        {"ABC", {0x4142, 0x4320, 0x2020, 0x2020, 0x2020, 0x2020}},
        {"ABCDEFGHIJKLMN", {0x4142, 0x4344, 0x4546, 0x4748, 0x494A, 0x4B4C}},
    };
    for (const auto& c : cases) {
        OptionCardSettings s;
        VeskOptionRules::StoreTag(s, QLatin1String(c.text));
        for (int k = 0; k < 6; ++k) EXPECT_EQ(VeskOptionRules::Word(s, 22 + k), c.words[k]) << c.text << " " << k;
    }
    OptionCardSettings s;
    VeskOptionRules::SetWord(s, 22, 0x4142);
    VeskOptionRules::SetWord(s, 23, 0x4300);
    // Text placed after the zero byte of word 23: reading must stop there and not skip the zero
    // and go on to "DE".
    VeskOptionRules::SetWord(s, 24, 0x4445);
    EXPECT_EQ(VeskOptionRules::WordsText(s, 22), QStringLiteral("ABC")) << "up to the first zero byte";
    EXPECT_EQ(VeskOptionRules::PnicText(s, QStringLiteral("Modbus")), QStringLiteral("N/a"));
    // The fresh settings hold zeros for this text, so Profibus gives an empty one, while Modbus
    // gives "N/a" without regard to the contents.
    EXPECT_EQ(VeskOptionRules::PnicText(s, QStringLiteral("Profibus")), QString());
}

TEST(VeskTexts, ProfibusIdPacking) {
    // One to four hexadecimal digits of either case are read as one number, so an odd count is
    // filled from the left: "A05" is 0x0A05, not 0xA050.
    const struct {
        const char* text;
        std::optional<std::uint16_t> id;
    } cases[] = {{"A5", 0x00A5}, {"5", 0x0005},  {"1A05", 0x1A05}, {"A05", 0x0A05}, {"ffff", 0xFFFF},
                 // No ID at all: never 0 for an empty box, never the old ID for a longer number.
                 {"", std::nullopt}, {"12345", std::nullopt}, {"G5", std::nullopt}, {"1G05", std::nullopt},
                 {"A 5", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(VeskOptionRules::ProfibusIdFromText(QLatin1String(c.text)), c.id) << c.text;
    // Four digits are written back, leading zero included, which gives a text that reads as the
    // same ID.
    EXPECT_EQ(VeskOptionRules::ProfibusIdText(0x0A05), QStringLiteral("0A05"));
    EXPECT_EQ(VeskOptionRules::ProfibusIdText(0xBEEF), QStringLiteral("BEEF"));
}

TEST(VeskLists, LossBaudActuatorTypeAndBits) {
    using namespace VeskOptionRules;
    // Unlike the other two cards' loss codes, the whole value counts here: 9 gives no item, where
    // keeping only its low three bits would give 1 and show item 3.
    const std::pair<int, std::optional<int>> loss[] = {{0, 0}, {2, 0}, {5, 1}, {3, 2}, {1, 3}, {7, 4}, {9, std::nullopt}};
    for (const auto& [code, index] : loss) EXPECT_EQ(LossIndexForCode(code), index) << code;
    EXPECT_FALSE(LossCodeForIndex(4, true)) << "Modbus takes no defined position";
    EXPECT_EQ(LossCodeForIndex(4, false), 7);
    EXPECT_EQ(LossRefusalText(4, true), QStringLiteral("Kestrix Error 0189746 Index:4"));
    EXPECT_EQ(LossRefusalText(5, false), QStringLiteral("Kestrix Error 0189747 Index:5"));
    // The list index is the code less one, so 6 gives 5 and 10 gives 9. Codes outside 1-10 select
    // the first entry, which keeps the index inside the list.
    for (const auto& [code, index] : {std::pair{0, 0}, {1, 0}, {6, 5}, {10, 9}, {11, 0}}) EXPECT_EQ(BaudIndexForCode(code), index) << code;
    EXPECT_EQ(ActuatorTypeIndex(8), 2);
    EXPECT_FALSE(ActuatorTypeIndex(7));
    // The top bit is kept from the old word and the lower 15 bits are replaced, not merged: 0x0005
    // with 10 gives 0x000A, where an OR would give 0x000F. The largest time, 32767, fills all 15
    // bits and leaves the top bit as it was.
    EXPECT_EQ(PartialTimerWord(0x8000, 10), 0x800A);
    EXPECT_EQ(PartialTimerWord(0x0005, 10), 0x000A);
    EXPECT_EQ(PartialTimerWord(0x8000, 32767), 0xFFFF);
    EXPECT_EQ(WithBit(0x02, 0, true), 0x03) << "the datalogger bit stays";
    EXPECT_EQ(WithBit(0x03, 0, false), 0x02);
}

TEST(VeskLayout, EachTypesFrames) {
    using VeskOptionRules::LayoutFor;
    const auto profibus = LayoutFor(QStringLiteral("Profibus"));
    EXPECT_EQ(profibus.networkHeight, 1275);
    EXPECT_FALSE(profibus.baudShown);
    EXPECT_TRUE(profibus.profibusShown);
    EXPECT_EQ(profibus.responseTop, 3420);
    const auto foundation = LayoutFor(QStringLiteral("Foundation"));
    EXPECT_FALSE(foundation.networkShown);
    EXPECT_FALSE(foundation.analogueShown);
    EXPECT_EQ(foundation.responseTop, 345);
    // The Modbus frame is also the fallback: unknown types and an empty one get the same heights
    // and the baud list.
    for (const char* other : {"Modbus", "Unknown", "Devicenet", "Undefined", ""}) {
        const auto layout = LayoutFor(QLatin1String(other));
        EXPECT_EQ(layout.networkHeight, 2200) << other;
        EXPECT_TRUE(layout.baudShown) << other;
        EXPECT_FALSE(layout.profibusShown) << other;
        EXPECT_EQ(layout.responseTop, 2595) << other;
    }
    // The ID box is unlocked for the types above the end user and the wizard, never for a type no
    // page knows.
    for (const char* type : {"End User", "", "end user", "End Uses"})
        EXPECT_TRUE(VeskOptionRules::IdBoxFor(QLatin1String(type)).lock) << type;
    // Unlocking needs a recognised type; the misspelt and empty ones above end up locked like the
    // end user.
    for (const char* type : {"Commissioning", "Tazmek Service", "Tazmek", "Wizard"})
        EXPECT_FALSE(VeskOptionRules::IdBoxFor(QLatin1String(type)).lock) << type;
}

}  // namespace
