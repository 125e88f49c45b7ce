// The captions and value rules that the configuration page's handlers apply, without a window.
#include <gtest/gtest.h>

#include <QLocale>

#include "app/pages/configuration/ConfigureCaptions.h"

namespace Cap = ConfigureCaptions;
using Cap::StartMode;

namespace {

// The locales are passed in explicitly, so the expected texts do not depend on the language of the
// machine that runs the tests.
const QLocale kUk(QLocale::English, QLocale::UnitedKingdom);
const QLocale kGerman(QLocale::German, QLocale::Germany);

TEST(ConfigureCaptionsTest, TorqueShowsTheFullTextFromOneHundred) {
    const QString full = QStringLiteral("Max");
    EXPECT_EQ(Cap::torqueCaption(40, full), QStringLiteral("40%"));
    EXPECT_EQ(Cap::torqueCaption(99, full), QStringLiteral("99%"));
    // The switch is at exactly 100: 99 still shows as a number. `percentCaption` takes no full
    // text and shows the plain percentage.
    EXPECT_EQ(Cap::torqueCaption(100, full), full);
    EXPECT_EQ(Cap::percentCaption(5), QStringLiteral("5%"));
}

TEST(ConfigureCaptionsTest, PositionWordsAtTheEndsFollowTheStartMode) {
    struct Case {
        int value;
        StartMode mode;
        const char* caption;
    };
    // The end where the stroke has nothing left to pulse reads "Off", and which end that is swaps
    // with the mode: 0 for StartCloseStopOpen, 100 for StartOpenStopClose. 1 and 99 are the
    // nearest values still shown as numbers, with a blank before the sign that the torque captions
    // lack.
    const Case cases[] = {
        {0, StartMode::StartCloseStopOpen, "Off"},   {0, StartMode::StartOpenStopClose, "Closed"},
        {100, StartMode::StartCloseStopOpen, "Open"}, {100, StartMode::StartOpenStopClose, "Off"},
        {37, StartMode::StartCloseStopOpen, "37 %"},  {37, StartMode::StartOpenStopClose, "37 %"},
        {1, StartMode::StartCloseStopOpen, "1 %"},    {99, StartMode::StartOpenStopClose, "99 %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cap::positionCaption(c.value, c.mode), QLatin1String(c.caption)) << c.value << int(c.mode);

    // Start and Stop trade places between the two titles with the mode; the closing and opening
    // parts stay where they are.
    const Cap::PositionTitles startClose = Cap::positionTitles(StartMode::StartCloseStopOpen);
    EXPECT_EQ(startClose.closing, QStringLiteral("Start Closing Position"));
    EXPECT_EQ(startClose.opening, QStringLiteral("Stop Opening Position"));
    const Cap::PositionTitles startOpen = Cap::positionTitles(StartMode::StartOpenStopClose);
    EXPECT_EQ(startOpen.closing, QStringLiteral("Stop Closing Position"));
    EXPECT_EQ(startOpen.opening, QStringLiteral("Start Opening Position"));
}

TEST(ConfigureCaptionsTest, TimesInTheLocalesGeneralFormatWithoutTrailingZeros) {
    struct Case {
        int prescale;
        int count;
        const char* uk;
        const char* german;
    };
    // Seconds are prescale x count / 4: 255 x 1 / 4 = 63.75 and 255 x 255 / 4 = 16256.25. Whole
    // results lose the decimals, so 2 x 20 / 4 shows as "10 s".
    const Case cases[] = {
        {2, 1, "0.5 s", "0,5 s"},         {255, 1, "63.75 s", "63,75 s"}, {2, 20, "10 s", "10 s"},
        {3, 1, "0.75 s", "0,75 s"},       {4, 1, "1 s", "1 s"},           {255, 255, "16256.25 s", "16256,25 s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cap::secondsCaption(c.prescale, c.count, kUk), QLatin1String(c.uk)) << c.prescale << 'x' << c.count;
        EXPECT_EQ(Cap::secondsCaption(c.prescale, c.count, kGerman), QLatin1String(c.german));
    }
    // The range runs from count 1 to count 255 at the given prescale: 2 x 1 / 4 = 0.5 and 2 x 255
    // / 4 = 127.5.
    EXPECT_EQ(Cap::onTimeRangeCaption(2, kUk), QStringLiteral("On Time (0.5 to 127.5 s)"));
    EXPECT_EQ(Cap::offTimeRangeCaption(2, kUk), QStringLiteral("Off Time (0.5 to 127.5 s)"));
    // No group separator in the largest range.
    EXPECT_EQ(Cap::onTimeRangeCaption(255, kUk), QStringLiteral("On Time (63.75 to 16256.25 s)"));
    EXPECT_EQ(Cap::offTimeRangeCaption(1, kGerman), QStringLiteral("Off Time (0,25 to 63,75 s)"));
}

TEST(ConfigureCaptionsTest, EffectiveSpeedHasOneDecimalWithHalvesToEven) {
    struct Case {
        int on;
        int off;
        const char* text;
    };
    // The speed is 100 x on / (on + off). The third row holds exact ties: 1 / 16 is 6.25 and goes
    // down to 6.2, while 3 / 16 is 18.75 and goes up to 18.8, each to the even digit. Rounding
    // halves up would give 6.3 and 1.3.
    const Case cases[] = {
        {20, 20, "50"},  {1, 2, "33.3"},  {2, 1, "66.7"},   {1, 7, "12.5"},   // no rounding needed
        {1, 15, "6.2"},  {3, 13, "18.8"}, {1, 79, "1.2"},   {7, 9, "43.8"},   // 6.25, 18.75, 1.25, 43.75
        {255, 1, "99.6"}, {1, 255, "0.4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cap::effectiveSpeedText(c.on, c.off, kUk), QLatin1String(c.text)) << c.on << '/' << c.off;
    EXPECT_EQ(Cap::effectiveSpeedText(1, 2, kGerman), QStringLiteral("33,3"));

    // One computed number feeds all three texts, but the spacing differs: a blank before the
    // percent sign in the rated value, none in the two key texts.
    const Cap::EffectiveSpeedCaptions speed = Cap::effectiveSpeedCaptions(1, 2, kUk);
    EXPECT_EQ(speed.percentRated, QStringLiteral("33.3 %"));
    EXPECT_EQ(speed.closingKey, QStringLiteral("Closing - 33.3% Rated Speed"));
    EXPECT_EQ(speed.openingKey, QStringLiteral("Opening - 33.3% Rated Speed"));
}

TEST(ConfigureCaptionsTest, FaultTimeoutSettlesOnMultiplesOfTenWithHalvesToEven) {
    // A tie goes to the even multiple: 15 / 10 = 1.5 becomes 2 and gives 20, and 25 / 10 = 2.5
    // also becomes 2 and gives 20. Likewise 32745 goes down to 32740 but 32755 up to 32760.
    const std::pair<int, int> cases[] = {{0, 0},     {5, 0},     {6, 10},    {14, 10},       {15, 20},
                                         {16, 20},   {25, 20},   {35, 40},   {45, 40},       {300, 300},
                                         {32745, 32740}, {32755, 32760}, {32760, 32760}};
    for (const auto& [value, rounded] : cases) EXPECT_EQ(Cap::faultTimeoutRounded(value), rounded) << value;
}

TEST(ConfigureCaptionsTest, EndPositionRangeForEachStartOption) {
    struct Case {
        bool startsOpen;
        int value;
        int minimum;
        int maximum;
        int settled;
    };
    // An actuator that starts open may end at 0 to 97, one that does not at 3 to 100, which keeps
    // the end at least 3 away from the start. A value outside is moved to the nearest limit: 2
    // becomes 3, and 98 becomes 97 only when starting open.
    const Case cases[] = {
        {false, 0, 3, 100, 3}, {false, 1, 3, 100, 3},  {false, 2, 3, 100, 3},  {false, 3, 3, 100, 3},
        {false, 98, 3, 100, 98}, {true, 98, 0, 97, 97}, {true, 100, 0, 97, 97}, {true, 97, 0, 97, 97},
        {true, 0, 0, 97, 0},
    };
    for (const Case& c : cases) {
        const Cap::EndPositionRange r = Cap::endPositionRange(c.startsOpen, c.value);
        EXPECT_EQ(r.minimum, c.minimum) << c.startsOpen << ' ' << c.value;
        EXPECT_EQ(r.maximum, c.maximum) << c.startsOpen << ' ' << c.value;
        EXPECT_EQ(r.value, c.settled) << c.startsOpen << ' ' << c.value;
    }
}

TEST(ConfigureCaptionsTest, StrokeBarsAreFlushWithTheBottomOrTheTop) {
    // The pair is top and height, so this bar reaches down to 600 + 1800 = 2400.
    const Cap::BarTwips closingFull{600, 1800};
    const Cap::BarTwips openingFull{700, 1795};  // an odd height shows the single-precision sums
    struct Case {
        StartMode mode;
        int c;
        int o;
        float closingTop, closingHeight, openingTop, openingHeight;
    };
    // Held as a float so that the expected sums are worked out in single precision; double
    // arithmetic could differ in the last digits.
    const float h3 = 1795.0f;
    // In StartCloseStopOpen the height is the position's share and the bottom stays fixed: 50 % of
    // 1800 is 900, so the top is 2400 - 900 = 1500. In StartOpenStopClose the top stays fixed and
    // the height is the remainder, so position 25 gives 75 % and position 100 gives no bar.
    const Case cases[] = {
        {StartMode::StartCloseStopOpen, 50, 25, 1500, 900, 700 + h3 - 25 * h3 / 100.0f, 25 * h3 / 100.0f},
        {StartMode::StartCloseStopOpen, 0, 100, 2400, 0, 700, h3},
        {StartMode::StartCloseStopOpen, 33, 33, 600 + 1800 - 594, 594, 700 + h3 - 33 * h3 / 100.0f,
         33 * h3 / 100.0f},
        {StartMode::StartOpenStopClose, 50, 25, 600, 900, 700, 75 * h3 / 100.0f},
        {StartMode::StartOpenStopClose, 0, 100, 600, 1800, 700, 0},
    };
    for (const Case& c : cases) {
        const Cap::StrokeBars bars = Cap::strokeBars(c.mode, c.c, c.o, closingFull, openingFull);
        EXPECT_FLOAT_EQ(bars.closing.top, c.closingTop) << c.c;
        EXPECT_FLOAT_EQ(bars.closing.height, c.closingHeight) << c.c;
        EXPECT_FLOAT_EQ(bars.opening.top, c.openingTop) << c.o;
        EXPECT_FLOAT_EQ(bars.opening.height, c.openingHeight) << c.o;
    }
}

TEST(ConfigureCaptionsTest, TravelTextBetweenTurnsAndDegrees) {
    using Cap::TravelUnit;
    struct Case {
        const char* text;
        TravelUnit to;
        const char* converted;
    };
    // One turn is 360 degrees and results have three decimals: 1.5 x 360 = "540.000". "1e306" is a
    // readable number, but times 360 it exceeds the largest double, so the text is kept; "1e400"
    // is already too large to read. A leading blank is accepted.
    const Case cases[] = {
        {"1.5", TravelUnit::Degrees, "540.000"},   {"540", TravelUnit::Turns, "1.500"},
        // A comma is no decimal point here either: "90,000" may be ninety thousand.
        {"1,5", TravelUnit::Degrees, "1,5"},       {"90,000", TravelUnit::Turns, "90,000"},
        {"????", TravelUnit::Degrees, "????"},     {"????", TravelUnit::Turns, "????"},
        {"-0.5", TravelUnit::Degrees, "-180.000"}, {" 2", TravelUnit::Degrees, "720.000"},
        // A text that is no number stays as it was: it never becomes 0.
        {"12 deg", TravelUnit::Turns, "12 deg"},   {"abc", TravelUnit::Degrees, "abc"},
        {"", TravelUnit::Turns, ""},               {"1e306", TravelUnit::Degrees, "1e306"},
        {"1e400", TravelUnit::Turns, "1e400"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cap::convertTravelText(QLatin1String(c.text), c.to), QLatin1String(c.converted))
            << c.text << ' ' << int(c.to);
}

}  // namespace
