// The rules all option-card pages share, by tables: the channel rule, the auxiliary-input byte,
// the Get Settings texts, the value labels and the address boxes.
#include <gtest/gtest.h>

#include <QLocale>

#include "app/common/OptionDefs.h"
#include "app/pages/options/OptionPageRules.h"

namespace R = OptionPageRules;

namespace {

TEST(OptionChannelRule, PagesWriteOnFiveWhenItHasTheCardAndTheFetchReadsThreeFirst) {
    constexpr auto DN = OptionTypeBits::DeviceNet;
    constexpr auto MB = OptionTypeBits::ModbusType;
    const struct {
        std::int32_t bit, slot3, slot5;
        int write, read;
    } cases[] = {
        {DN, DN, 0, 3, 3},        {DN, 0, DN, 5, 5},  {DN, DN, DN, 5, 3},  // both: read 3, write 5
        {DN, 0, 0, 3, 5},         {MB, MB, 0, 3, 3},  {MB, 0, MB, 5, 5},
        {MB, OptionTypeBits::Profibus, OptionTypeBits::DeviceNet, 3, 5},  // another card's bit counts for nothing
        {DN, 0, DN | OptionTypeBits::ZRT, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bit << " " << c.slot3 << "/" << c.slot5);
        EXPECT_EQ(R::WriteChannel(c.bit, c.slot3, c.slot5), c.write);
        EXPECT_EQ(R::ReadChannel(c.bit, c.slot3, c.slot5), c.read);
    }
}

TEST(AuxInputs, ListItemsNameEachInputsFunction) {
    const char* functions[] = {"Open", "Close", "Stop", "ESD"};
    for (int n = 1; n <= 4; ++n) {
        const QString f = QString::fromLatin1(functions[n - 1]);
        EXPECT_EQ(R::AuxInputItems(n), QStringList({"Report 1 for o/c", "Report 1 for s/c", f + " on opening contact",
                                                    f + " on closing contact"}));
    }
}

TEST(AuxInputs, ListIndexIsSenseBitPlusTwiceFunctionBit) {
    const struct {
        std::uint8_t mask;
        int indexes[4];
    } cases[] = {
        {0xFF, {3, 3, 3, 3}}, {0x00, {0, 0, 0, 0}}, {0x0F, {1, 1, 1, 1}}, {0xF0, {2, 2, 2, 2}},
        {0xDF, {3, 1, 3, 3}},  // input 2's function bit (5) clear
        {0x41, {1, 0, 2, 0}},  // input 1 sense, input 3 function
        {0x88, {0, 0, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(R::AuxListIndex(c.mask, n), c.indexes[n - 1]) << "input " << n;
    }
}

TEST(AuxInputs, ChoosingAnItemSetsOnlyThatInputsTwoBits) {
    const struct {
        std::uint8_t before;
        int input, index;
        std::uint8_t after;
    } cases[] = {
        {0xFF, 2, 1, 0xDF},  // "Report 1 for s/c" on input 2 clears bit 5 only
        {0xFF, 3, 2, 0xFB},  // "Stop on opening contact": bit 2 cleared, bit 6 set
        {0x00, 3, 2, 0x40},
        {0x00, 1, 3, 0x11},
        {0x00, 4, 1, 0x08},
        {0xFF, 4, 0, 0x77},
        {0x5A, 1, 0, 0x4A},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.before) << " input " << c.input << " index " << c.index);
        EXPECT_EQ(R::AuxMaskWithIndex(c.before, c.input, c.index), c.after);
        EXPECT_EQ(R::AuxListIndex(c.after, c.input), c.index);
    }
}

TEST(GetSettingsTexts, EachFetchResultHasItsAlert) {
    EXPECT_EQ(R::GetSettingsAlert(0), QStringLiteral("ZR Data Retrieved Successfully"));
    EXPECT_EQ(R::GetSettingsAlert(1), QStringLiteral("Error: 0"));
    EXPECT_EQ(R::GetSettingsAlert(2), QStringLiteral("Comms Error!"));
    EXPECT_EQ(R::NotFittedAlert(), QStringLiteral("Option card not fitted - no settings read"));
}

TEST(GetSettingsTexts, ACardIsFittedWhenEitherChannelReportsIt) {
    const struct {
        std::int32_t bit, slot3, slot5;
        bool fitted;
    } cases[] = {
        {0x10, 0x10, 0, true}, {0x10, 0, 0x10, true}, {0x10, 0x04, 0x04, false}, {0x10, 0, 0, false}, {0x10, 0x14, 0, true},
    };
    for (const auto& c : cases) EXPECT_EQ(R::CardFitted(c.bit, c.slot3, c.slot5), c.fitted) << c.bit << " " << c.slot3 << " " << c.slot5;
}

TEST(ValueLabels, TenthsOfAPercent) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const struct {
        int tenths;
        const char* fixed;
        const char* general;
    } cases[] = {{57, "5.7%", "5.7%"}, {0, "0.0%", "0%"}, {250, "25.0%", "25%"}, {1000, "100.0%", "100%"},
                 {575, "57.5%", "57.5%"}, {5, "0.5%", "0.5%"}};
    for (const auto& c : cases) {
        EXPECT_EQ(R::TenthsPercentText(c.tenths), QLatin1String(c.fixed));
        EXPECT_EQ(R::TenthsPercentGeneralText(c.tenths), QLatin1String(c.general));
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(R::TenthsPercentText(57), QStringLiteral("5,7%")) << "the user's decimal separator";
    QLocale::setDefault(QLocale::c());
}

TEST(AddressBoxes, DecimalEntryClampsWithABeepAndRoundsHalfToEven) {
    const struct {
        const char* text;
        int min, max, value, beeps;
    } cases[] = {
        {"300", 1, 247, 247, 1}, {"", 1, 247, 1, 1},    {"abc", 1, 247, 1, 1}, {"0", 1, 247, 1, 1},
        {"07", 1, 247, 7, 0},    {" 17", 1, 247, 17, 0}, {"12x", 1, 247, 12, 0}, {"2.5", 1, 247, 2, 0},
        {"3.5", 1, 247, 4, 0},   {"-4", 1, 247, 1, 1},  {"70", 0, 63, 63, 1},   {"", 0, 63, 0, 0},
        {"-1", 0, 63, 0, 1},     {"63", 0, 63, 63, 0},  {"247", 1, 247, 247, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto entry = R::DecimalAddressEntry(QString::fromLatin1(c.text), c.min, c.max);
        EXPECT_EQ(entry.value, c.value);
        EXPECT_EQ(entry.beeps, c.beeps);
    }
    EXPECT_EQ(R::AddressDecimalText(7), QStringLiteral(" 7"));
}

TEST(AddressBoxes, HexEntryTakesTheLastTwoCharacters) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"00F7", 247}, {"FF", 247}, {"0", 1}, {"", 1}, {"1A", 26}, {"a", 10},
                 {"3G", 3},     {"G3", 1},   {"x0C", 12}, {"F8", 247}, {"01", 1}};
    for (const auto& c : cases) EXPECT_EQ(R::HexAddressEntry(QString::fromLatin1(c.text), 1, 247), c.value) << c.text;
}

}  // namespace
