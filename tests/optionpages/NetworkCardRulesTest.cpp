// The two-wire network and Profibus cards' rules by tables: value labels, the fill's range
// checks, what collecting the controls stores, the address boxes, the loss-of-comms codes, the
// clamp, the write orders, the monitors' bars and lamps, and the test commands' texts.
#include <gtest/gtest.h>

#include <QLocale>

#include "app/common/OptionDefs.h"
#include "app/pages/options/CorvascRules.h"
#include "app/pages/options/MonitorRules.h"
#include "app/pages/options/ProfibusRules.h"
#include "tests/support/CLocaleFixture.h"

namespace {

// Drops everything but the register numbers and keeps their sequence, so the send tests of both
// cards compare the order of writing as well as the set of registers. A sorted or deduplicated
// result would hide a changed order.
std::vector<int> networkRegistersOf(const std::vector<OptionCardWrites::WriteStep>& steps) {
    std::vector<int> out;
    for (const auto& s : steps) out.push_back(s.reg);
    return out;
}


// --- Two-wire network card ---

using CorvascLabels = CLocale;
TEST_F(CorvascLabels, SliderLabelsShowTheirUnitsAndInhibitRanges) {
    using namespace CorvascRules;
    // Position deviation counts in 255ths: 51 / 255 gives 20.0%, and 5 / 255 = 1.96% is rounded to
    // 2.0%. Torque deviation counts in tenths, so the same 5 reads 0.5%. The neighbouring pairs
    // 4/5 and 9/10 hold the exact place where "Inhibit" ends; the collecting test below expects
    // zero to be stored on the same side of those limits.
    const struct {
        QString (*format)(int);
        int value;
        const char* text;
    } cases[] = {
        {PositionDeviationText, 51, "20.0%"},  {PositionDeviationText, 4, "Inhibit"},
        {PositionDeviationText, 5, "2.0%"},    {PositionDeviationText, 255, "100.0%"},
        {TorqueFilterText, 0, "None"},         {TorqueFilterText, 1, "1"},
        {TorqueFilterText, 254, "254"},        {TorqueFilterText, 255, "Max"},
        {TorqueUpdateText, 4, "Inhibit"},      {TorqueUpdateText, 5, "5min"},
        {PositionUpdateText, 9, "Inhibit"},    {PositionUpdateText, 10, "10s"},
        {TorqueDeviationText, 4, "Inhibit"},   {TorqueDeviationText, 5, "0.5%"},
        {TenthsText, 255, "25.5%"},            {TenthsText, 0, "0.0%"},
        {MotionInhibitText, 150, "150s"},      {TravelTimeText, 1000, "1000s"},
        {LowHighText, 100, "100%"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.format(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(CorvascShowChecks, RefusedValuesGiveTheirNumberedBoxes) {
    using CorvascRules::Field;
    // Most fields are tried on both sides of a limit, such as 100/101, 240/241 and 255/256. The
    // travel time needs two checks: a high byte of 3 still allows up to 3 * 256 + 255 = 1023, so
    // the joined value is tested against 1000 as well, while a high byte of 4 already means at
    // least 1024.
    const struct {
        Field field;
        int value;
        const char* box;  // nullptr: shown
    } cases[] = {
        {Field::LowSetPoint, 100, nullptr},
        {Field::LowSetPoint, 101, "Error 2231 - Invalid Lower Set Point (> 100%)"},
        {Field::HighSetPoint, 101, "Error 2232 - Invalid Upper Set Point (> 100%)"},
        {Field::MotionInhibit, 1, "Error 2233 - Invalid Motion Inhibit Time (< 2s or > 99 s)"},
        {Field::MotionInhibit, 0, "Error 2233 - Invalid Motion Inhibit Time (< 2s or > 99 s)"},
        {Field::MotionInhibit, 150, nullptr},
        {Field::Address, 240, nullptr},
        {Field::Address, 241, "Error 2234 - Invalid Network Address (> 240)"},
        {Field::BaudCode, 4, nullptr},
        {Field::BaudCode, 7, "Error 2235 - Invalid Baud Rate"},
        {Field::TorqueFilter, 255, nullptr},
        {Field::TorqueFilter, 256, "Error 2238 - Invalid Torque filter value: 256"},
        {Field::PositionUpdateTime, 300, "Error 22391 - Invalid position update value: 300"},
        {Field::TravelTimeHighByte, 3, nullptr},
        {Field::TravelTimeHighByte, 4, "Error 22394 - Invalid Valve Travel Timer value: "},
        {Field::TravelTime, 1000, nullptr},
        {Field::TravelTime, 1001, "Error 2236 - Invalid Valve Travel Time (>1000s)"},
    };
    for (const auto& c : cases) {
        const auto box = CorvascRules::ShowError(c.field, c.value);
        // A missing box is compared as an empty text, so a value wrongly accepted fails the row
        // with a readable difference instead of reading an empty optional.
        if (c.box)
            EXPECT_EQ(box.value_or(QString()), QString::fromLatin1(c.box)) << c.value;
        else
            EXPECT_FALSE(box.has_value()) << c.value;
    }
}

// What each slider position stores when the page collects the controls.
TEST(CorvascCollect, InhibitPositionsStoreZeroAndTheTravelTimeSplits) {
    // The first row sits just under the limits: deviation 3 and update time 9 store 0. The second
    // has the lowest positions that are stored as they stand, 5 and 10. The travel time is split
    // into bytes: 1000 = 3 * 256 + 232, so high 0x03 and low 0xE8, while 256 gives 0x01 and 0x00,
    // which shows the carry into the high byte.
    const struct {
        int posDev, posUptime, torDev, torUptime, travel;
        std::uint8_t wantPosDev, wantPosUptime, wantTorDev, wantTorUptime, high, low;
    } cases[] = {
        {3, 9, 4, 1, 1000, 0, 0, 0, 0, 0x03, 0xE8},
        {5, 10, 5, 5, 0, 5, 10, 5, 5, 0, 0},
        {0, 0, 0, 0, 256, 0, 0, 0, 0, 0x01, 0x00},
        {255, 255, 255, 255, 30, 255, 255, 255, 255, 0, 30},
    };
    for (const auto& c : cases) {
        CorvascRules::Controls controls;
        controls.positionDeviation = c.posDev;
        controls.positionUpdate = c.posUptime;
        controls.torqueDeviation = c.torDev;
        controls.torqueUpdate = c.torUptime;
        controls.travelTime = c.travel;
        controls.address = 44;
        controls.baudIndex = 2;
        OptionCardSettings s;
        // Set before collecting, with a pattern of mixed bits, so that either clearing or filling
        // the byte would show in the check below.
        s.CorvascAuxInputMask = 0x5A;
        CorvascRules::Collect(controls, s);
        EXPECT_EQ(s.CorvascPositionDeviation, c.wantPosDev) << c.posDev;
        EXPECT_EQ(s.CorvascPositionUpdateTime, c.wantPosUptime) << c.posUptime;
        EXPECT_EQ(s.CorvascTorqueDeviation, c.wantTorDev) << c.torDev;
        EXPECT_EQ(s.CorvascTorqueUpdateTime, c.wantTorUptime) << c.torUptime;
        // Index 1 of the pair is the high byte and index 0 the low one. Swapping them would turn
        // 1000 (0x03E8) into 0xE803, far past the 1000 s limit.
        EXPECT_EQ(s.CorvascTravelTimeBytes[1], c.high) << c.travel;
        EXPECT_EQ(s.CorvascTravelTimeBytes[0], c.low) << c.travel;
        EXPECT_EQ(s.CorvascAddress, 44);
        EXPECT_EQ(s.CorvascBaudCode, 2);
        EXPECT_EQ(s.CorvascAuxInputMask, 0x5A) << "the aux lists keep their own byte";
        // Joining must undo the split for each row, since the page shows again what it stored:
        // 0x03 * 256 + 0xE8 = 1000.
        EXPECT_EQ(CorvascRules::JoinTravelTime(s.CorvascTravelTimeBytes[1], s.CorvascTravelTimeBytes[0]), c.travel);
    }
}

// An address box takes 0-240 whole; every other text is refused, never cut to its low byte,
// rounded or read up to its first letter.
TEST(CorvascAddress, BoxesTakeOnlyAWholeAddressUpTo240) {
    // Refused rows include those that a careless conversion would turn into a valid address: 300
    // cut to a byte is 44, hexadecimal 100 is 256 and would become 0, and "12.5" would round or
    // stop at 12. The twenty-digit number is too large for a 64-bit integer. A leading space and
    // lower-case hexadecimal digits are accepted.
    const struct {
        const char* text;
        bool hex;
        int address;  // -1: refused
    } cases[] = {
        {"240", false, 240}, {" 7", false, 7},  {"0", false, 0},    {"300", false, -1}, {"241", false, -1},
        {"", false, -1},     {"abc", false, -1}, {"12.5", false, -1}, {"-3", false, -1}, {" 7x", false, -1},
        {"10^23", false, -1}, {"99999999999999999999", false, -1},
        {"F0", true, 240},   {"0C", true, 12},  {"1e", true, 30},   {"F1", true, -1},   {"100", true, -1},
        {"zz", true, -1},    {"", true, -1},
    };
    for (const auto& c : cases) {
        const auto reading =
            NumberEntry::Read(QString::fromLatin1(c.text), c.hex ? CorvascRules::AddressHexRule() : CorvascRules::AddressRule());
        // -1 stands for a refusal because 0 is a valid address here; reading a refused box as 0
        // would make the two cases look alike.
        EXPECT_EQ(reading ? int(reading.whole()) : -1, c.address) << c.text;
    }
}

TEST(CorvascSend, FifteenRegistersInOrderTakingTheirSettings) {
    // The numbers have gaps, and the order is part of the expectation: the vector comparison fails
    // on a swapped pair as well as on a missing or extra register.
    EXPECT_EQ(networkRegistersOf(CorvascRules::SendSteps()),
              (std::vector<int>{50, 51, 52, 53, 54, 55, 56, 67, 68, 112, 113, 117, 118, 158, 159}));
    OptionCardSettings s;
    s.CorvascLowSetPoint = 1;
    s.CorvascAuxInputMask = 0xDF;
    s.CorvascTorqueUpdateTime = 7;
    s.CorvascTravelTimeBytes = {0xE8, 0x03};
    // The travel time goes out high byte first, 158 from index 1 and 159 from index 0, the reverse
    // of its order in the settings. With 0x03 and 0xE8 different, a swap cannot pass unnoticed.
    const std::pair<int, int> expected[] = {{50, 1}, {56, 0xDF}, {118, 7}, {158, 0x03}, {159, 0xE8}};
    for (const auto& [reg, value] : expected)
        EXPECT_EQ(OptionCardWrites::RegisterValue(OptionTypeBits::CorvascDigital, reg, s), value) << reg;
}

// --- Monitors ---

using MonitorBars = CLocale;
TEST_F(MonitorBars, ValueTextFillAndPointerCentredOnTheEnd) {
    // The fill is rounded to the nearest unit: 128 / 255 * 2000 = 1003.9 becomes 1004, where
    // cutting would give 1003. In the torque row the text shows the value itself, 60.0%, while the
    // fill follows its share of the full scale, 60 / 120 of 2000 = 1000.
    const struct {
        double x, fullScale;
        const char* text;
        int fill, pointerLeft;
    } cases[] = {
        {MonitorRules::ScaledByte(255, 100), 100, "100.0%", 2000, 100 + 2000 - 30},
        {MonitorRules::ScaledByte(0, 100), 100, "0.0%", 0, 100 - 30},
        {MonitorRules::ScaledByte(128, 100), 100, "50.2%", 1004, 100 + 1004 - 30},
        {60, 120, "60.0%", 1000, 100 + 1000 - 30},       // torque: half of its track
        {MonitorRules::ScaledByte(-5, 100), 100, "0.0%", 0, 70},   // held to 0-255
        {MonitorRules::ScaledByte(300, 100), 100, "100.0%", 2000, 2070},
    };
    for (const auto& c : cases) {
        // The last three arguments are the track's left edge, its width and the pointer's width.
        // The pointer's left edge is therefore 100 + fill - 60 / 2, which puts it at 70, left of
        // the track, when the bar is empty.
        const auto bar = MonitorRules::PercentBar(c.x, c.fullScale, 100, 2000, 60);
        EXPECT_EQ(bar.text, QString::fromLatin1(c.text)) << c.x;
        EXPECT_EQ(bar.fillWidth, c.fill) << c.x;
        EXPECT_EQ(bar.pointerLeft, c.pointerLeft) << c.x;
    }
}

TEST(MonitorLamps, CorvascLampNamesAndOrder) {
    EXPECT_EQ(CorvascRules::AlarmLampName(15), QStringLiteral("Motor running at EOT"));
    EXPECT_EQ(CorvascRules::StatusLampName(10), QStringLiteral("Loopback ON"));
    EXPECT_EQ(CorvascRules::StatusLampName(13), QStringLiteral("Battery"));
    // The order table turns a place on the page into a lamp number, and the two part company here:
    // place 10 holds lamp 10 but place 11 holds lamp 13. A lamp's name must be looked up by its
    // number, not by its place.
    EXPECT_EQ(CorvascRules::kStatusLampOrder[10], 10) << "Loopback ON, then Battery";
    EXPECT_EQ(CorvascRules::kStatusLampOrder[11], 13);
    EXPECT_EQ(MonitorRules::BitLamp(true).text, QStringLiteral("Active"));
    EXPECT_EQ(MonitorRules::BitLamp(true).colour, MonitorRules::kLampRed);
    EXPECT_EQ(MonitorRules::BitLamp(false).text, QStringLiteral("OK"));
    EXPECT_EQ(MonitorRules::BitLamp(false).colour, MonitorRules::kLampGreen);
}

TEST(MonitorLamps, ProfibusWarningLampsByBit) {
    using MonitorRules::kLampGreen;
    using MonitorRules::kLampRed;
    // A set bit gives red and a clear one green, except for bit 6: it tells "1" from "2", neither
    // of which is a warning, so both states are green. The wording also depends on the bit, which
    // is why several pairs are listed.
    const struct {
        int k;
        bool set;
        const char* text;
        QColor colour;
    } cases[] = {
        {0, true, "Fitted", kLampRed},    {0, false, "Not Fitted", kLampGreen}, {1, false, "Not Fitted", kLampGreen},
        {2, true, "Yes", kLampRed},       {3, false, "No", kLampGreen},         {4, true, "Yes", kLampRed},
        {5, true, "Active", kLampRed},    {5, false, "Off", kLampGreen},        {6, true, "2", kLampGreen},
        {6, false, "1", kLampGreen},      {7, true, "Enabled", kLampRed},       {7, false, "Disabled", kLampGreen},
    };
    for (const auto& c : cases) {
        const auto lamp = ProfibusRules::WarningLamp(c.k, c.set);
        EXPECT_EQ(lamp.text, QString::fromLatin1(c.text)) << c.k << c.set;
        EXPECT_EQ(lamp.colour, c.colour) << c.k << c.set;
    }
    EXPECT_EQ(ProfibusRules::StatusLampName(23), QStringLiteral("Aux ESD Input"));
    for (int k : {14, 16, 17, 18, 19}) EXPECT_FALSE(ProfibusRules::StatusLampShown(k)) << k;
    // Lamp 15 is shown although 14 and 16 to 19 are hidden, so one continuous range of hidden
    // lamps would not do.
    for (int k : {0, 13, 15, 20, 23}) EXPECT_TRUE(ProfibusRules::StatusLampShown(k)) << k;
}

// --- Profibus card ---

TEST(ProfibusLoss, CodesDecodeToItemsAndItemsToCodes) {
    const struct {
        std::uint8_t code;
        int index;
    } decode[] = {{0, 0}, {6, 0}, {0xFE, 0}, {1, 3}, {3, 2}, {5, 1}, {7, 4}, {0x0F, 4}, {0x09, 3}};
    for (const auto& c : decode) EXPECT_EQ(ProfibusRules::LossIndexForCode(c.code), c.index) << int(c.code);
    // Codes in list order, which is not numeric order. The round trip holds from item to code and
    // back, but not the other way: code 6 shows item 0, whose code is 0.
    const std::uint8_t codes[] = {0, 5, 3, 1, 7};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ProfibusRules::LossCodeForIndex(i), codes[i]);
        EXPECT_EQ(ProfibusRules::LossIndexForCode(codes[i]), i) << "each item's code shows that item";
    }
    EXPECT_EQ(ProfibusRules::LossItems()[1], QStringLiteral("Stay Put on loss of Set-Point Signal"));
}

TEST(ProfibusSend, RegisterOrder) {
    // The sequence is neither ascending nor descending: 58 and 57 go first and 49 last, so sorting
    // the steps would break it.
    EXPECT_EQ(networkRegistersOf(ProfibusRules::SendSteps()), (std::vector<int>{58, 57, 53, 50, 51, 52, 56, 49}));
}

using ProfibusCommands = CLocale;
TEST_F(ProfibusCommands, TextsCodesAndTheDemandPercentage) {
    // The byte is scaled over 255: 127 * 100 / 255 = 49.80, shown as 49.8. The text has no percent
    // sign, because the command texts put one after it themselves.
    EXPECT_EQ(ProfibusRules::DemandText(127), QStringLiteral("49.8"));
    EXPECT_EQ(ProfibusRules::DemandText(255), QStringLiteral("100.0"));
    using ProfibusRules::TestCommand;
    const struct {
        TestCommand command;
        std::uint8_t code;
        const char* title;
        const char* success;
    } cases[] = {
        {TestCommand::Stop, 0, "STOP Actuator?", "ZR Stop Commanded"},
        {TestCommand::Close, 1, "CLOSE Actuator?", "ZR CLOSE Commanded"},
        {TestCommand::Open, 2, "OPEN Actuator?", "ZR OPEN Commanded"},
        {TestCommand::Esd, 3, "ESD Actuator?", "ZR ESD Commanded"},
        {TestCommand::Position, 4, "Position Actuator?", "ZR Position of 49.8% Demanded"},
    };
    for (const auto& c : cases) {
        // The demand is handed to each command, but only the position command's expected texts
        // contain it; the others must stay free of it.
        const auto text = ProfibusRules::CommandText(c.command, QStringLiteral("49.8"));
        EXPECT_EQ(ProfibusRules::CommandCode(c.command), c.code);
        EXPECT_EQ(text.title, QString::fromLatin1(c.title));
        EXPECT_EQ(text.success, QString::fromLatin1(c.success));
    }
    EXPECT_EQ(ProfibusRules::CommandText(TestCommand::Position, QStringLiteral("49.8")).firstLine,
              QStringLiteral("You are about to demand a POSITION of 49.8%"));
}

}  // namespace
