// The Modbus and DeviceNet cards' rules by tables: lists and codes, line format, what Send
// writes in which order with which byte, the version check, the hysteresis check and the
// serial-number boxes.
#include <gtest/gtest.h>

#include "app/common/OptionDefs.h"
#include "app/common/UserDefs.h"
#include "app/pages/options/DeviceNetRules.h"
#include "app/pages/options/ModbusRules.h"
#include "app/pages/options/OptionCardWrites.h"

namespace {

using OptionCardWrites::WriteStep;

// Flattens the steps into one list so that a single comparison checks registers, order and pauses
// together. A pause becomes its negative length in milliseconds, which keeps it apart from the
// positive register numbers.
std::vector<int> registersOf(const std::vector<WriteStep>& steps) {
    std::vector<int> out;
    for (const auto& s : steps) out.push_back(s.isPause() ? -s.pauseMs : s.reg);
    return out;
}

// --- Modbus ---

TEST(ModbusBaud, ListsAndCodesByVersion) {
    EXPECT_EQ(ModbusRules::BaudItems(1),
              QStringList({"110", "300", "600", "1200", "2400", "4800", "9600", "19K2", "38K4"}));
    // Versions other than 1 lose "110" at the front and gain two faster rates at the end, so the
    // same rate sits one index lower than in the first list.
    const QStringList second{"300", "600", "1200", "2400", "4800", "9600", "19K2", "38K4", "57K6", "115K2"};
    for (std::int16_t v : {0, 2, 3}) EXPECT_EQ(ModbusRules::BaudItems(v), second) << v;
    // Checked by text because the index differs: "9600" is item 6 of the first list and item 5 of
    // the second.
    EXPECT_EQ(ModbusRules::BaudItems(1)[ModbusRules::BaudDefaultIndex(1)], QStringLiteral("9600"));
    EXPECT_EQ(ModbusRules::BaudItems(2)[ModbusRules::BaudDefaultIndex(2)], QStringLiteral("9600"));

    const struct {
        std::int16_t version;
        int code, index;
    } fill[] = {
        {2, 10, 9}, {2, 9, 8}, {2, 1, 0}, {2, 0, 0}, {2, 11, 0}, {2, 6, 5},  // second: code - 1, else the first item
        {1, 0, 0},  {1, 8, 8}, {1, 9, -1}, {1, 10, -1}, {1, 11, 0}, {1, 200, 0},  // first: code; 9, 10 have no item
        {0, 9, 9},  {0, 10, -1}, {3, 4, 4},  // none known and Vesk: first-version rule, second-version list
    };
    // An index of -1 means that the code has no item in the list, which is different from the
    // codes that fall back to item 0.
    for (const auto& c : fill)
        EXPECT_EQ(ModbusRules::BaudIndexForCode(c.code, c.version), c.index) << c.version << " code " << c.code;

    // The way back from list to card: version 1 sends the index itself, while version 2 sends
    // index + 1. Its last item, index 9, therefore gives code 10, which the table above turns into
    // 9 again.
    EXPECT_EQ(ModbusRules::BaudCodeForIndex(6, 1), 6);
    for (std::int16_t v : {0, 2, 3}) EXPECT_EQ(ModbusRules::BaudCodeForIndex(0, v), 1) << v;
    EXPECT_EQ(ModbusRules::BaudCodeForIndex(9, 2), 10);
}

TEST(ModbusLossAction, CodesAndListIndexes) {
    EXPECT_EQ(ModbusRules::LossItems(1).size(), 4);
    EXPECT_EQ(ModbusRules::LossItems(2).last(), QStringLiteral("Move Valve to Defined position"));
    // The codes do not follow the list's order: 0, 5, 3, 1 and 7 are items 0 to 4. Some other
    // codes fall back to item 0 (2 on version 2, 8 on version 1), and others have no item. Code 7
    // depends on the version: item 4 on version 2, none on version 1.
    const struct {
        std::int16_t version;
        int code, index;
    } cases[] = {{2, 0, 0}, {2, 5, 1}, {2, 3, 2}, {2, 1, 3}, {2, 7, 4}, {2, 2, 0}, {2, 9, -1},
                 {1, 7, -1}, {1, 5, 1}, {1, 8, 0}, {1, 11, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ModbusRules::LossIndexForCode(c.code, c.version), c.index) << c.version << " code " << c.code;
    EXPECT_EQ(ModbusRules::LossCodeForIndex(4, 2), std::optional<std::uint8_t>(7));
    // Version 1 has four items, so index 4 is one past its end and yields no code rather than a
    // default one.
    EXPECT_EQ(ModbusRules::LossCodeForIndex(4, 1), std::nullopt);
    EXPECT_EQ(ModbusRules::LossCodeForIndex(1, 1), std::optional<std::uint8_t>(5));
}

// Stop bits take the lowest bit and parity the bits above it: stop 1 with parity 2 gives 1 + 2 * 2
// = 5, and 5 splits back into 5 % 2 = 1 and 5 / 2 = 2.
TEST(ModbusLineFormat, StopBitsPlusTwiceParity) {
    const struct {
        int stop, parity;
        std::uint8_t format;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}, {0, 2, 4}, {1, 2, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(ModbusRules::LineFormat(c.stop, c.parity), c.format);
        EXPECT_EQ(ModbusRules::StopBitIndex(c.format), c.stop);
        EXPECT_EQ(ModbusRules::ParityIndex(c.format), c.parity);
    }
    // 6 / 2 = 3 is one past the last parity index, 2; the result is passed on without being
    // clamped.
    EXPECT_EQ(ModbusRules::ParityIndex(6), 3) << "no item: the list keeps its own";
    EXPECT_EQ(ModbusRules::StopBitIndex(7), 1);
}

TEST(ModbusSend, RegistersByVersion) {
    // The order is part of the check: 68, the low byte of the analogue input mask, goes before 67,
    // its high byte.
    const std::vector<int> first{49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 68, 67};
    std::vector<int> second = first;
    // Version 2 sends the whole first list and then these eight. Register 64 is left out, in line
    // with RegisterValue, which has no byte for it on this card.
    for (int r : {59, 60, 61, 62, 63, 65, 66, 69}) second.push_back(r);
    EXPECT_EQ(registersOf(ModbusRules::SendSteps(1)), first);
    EXPECT_EQ(registersOf(ModbusRules::SendSteps(0)), first);
    EXPECT_EQ(registersOf(ModbusRules::SendSteps(2)), second);
}

TEST(ModbusSend, RefusedOnAVersionMismatchAndForTheVeskModule) {
    // Equal versions are not enough: 3/3 is refused as well. Its null message means that only the
    // title and the alert are compared for that row.
    const struct {
        std::int16_t installed, settings;
        bool refused;
        const char* message;
    } cases[] = {
        {1, 2, true, "ModBus Installed is Type 1 but Kestrix settings are for ModBus Type 2 - update not possible"},
        {2, 1, true, "ModBus Installed is Type 2 but Kestrix settings are for ModBus Type 1 - update not possible"},
        {0, 2, true, "ModBus Installed is Type 0 but Kestrix settings are for ModBus Type 2 - update not possible"},
        {3, 3, true, nullptr},
        {1, 1, false, nullptr},
        {2, 2, false, nullptr},
        {0, 0, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.installed << "/" << c.settings);
        const auto refusal = ModbusRules::CheckSendAllowed(c.installed, c.settings);
        // ASSERT ends the test on a mismatch, so the lines below read the refusal only where one
        // was expected and exists.
        ASSERT_EQ(refusal.has_value(), c.refused);
        if (!refusal) continue;
        EXPECT_EQ(refusal->title, QStringLiteral("ModBus Version Mismatch - not updated!"));
        EXPECT_EQ(refusal->alert, QStringLiteral("ModBus Version Mismatch - not updated"));
        if (c.message) {
            EXPECT_EQ(refusal->message, QLatin1String(c.message));
        }
    }
}

TEST(ModbusSend, SlowModeRangeRegistersFromTheSlider) {
    EXPECT_EQ(ModbusRules::SlowModeRangeFromSlider(100), 100);
    EXPECT_EQ(ModbusRules::SlowModeRangeFromSlider(0), 0);
    // The high byte is the rounded quotient and the low byte the remainder: 300 gives 1 and 300 -
    // 256 = 44 (0x2C). For 400 the quotient 1.56 rounds up to 2, and the remainder is 144 (0x90).
    EXPECT_EQ(ModbusRules::SlowModeRangeFromSlider(300), 0x012C);  // 300 / 256 rounds to 1
    EXPECT_EQ(ModbusRules::SlowModeRangeFromSlider(400), 0x0290);  // 400 / 256 rounds to 2
}

// Every register Send writes takes the byte the fetch reads it into: the analogue pair 67/68
// gives back what was fetched, the 16-bit values split high and low as the card keeps them.
TEST(RegisterValues, EachRegisterCarriesItsVariable) {
    // Within each card the bytes checked below all differ, so a swapped pair or a register tied to
    // the wrong field cannot pass by chance.
    OptionCardSettings s;
    s.ModbusLossAction = 5;
    s.ModbusAddress = 17;
    s.ModbusSlowModeRange = 0x0A0B;
    s.ModbusAnalogInputMask = 0x03E8;
    s.ModbusHysteresis = 9;
    s.ModbusEsdMode = 1;
    s.DeviceNetSlowModeRange = 0x0102;
    s.DeviceNetMoveDetector = 0x0304;
    s.DeviceNetAnalogInputMask = 0x0506;
    s.DeviceNetHysteresis = 7;
    s.DeviceNetWatchdog = 8;
    // The halves of a 16-bit value do not sit the same way round everywhere: Modbus registers 60
    // and 61 hold low then high, while 67 and 68, like the DeviceNet pairs, hold high then low.
    // The card bit matters too: 64 is the watchdog on DeviceNet but has no value on Modbus, and 69
    // is the reverse.
    const struct {
        std::int32_t bit;
        int reg;
        std::optional<std::uint8_t> value;
    } cases[] = {
        {OptionTypeBits::ModbusType, 49, 5},    {OptionTypeBits::ModbusType, 54, 17},
        {OptionTypeBits::ModbusType, 60, 0x0B}, {OptionTypeBits::ModbusType, 61, 0x0A},
        {OptionTypeBits::ModbusType, 67, 0x03}, {OptionTypeBits::ModbusType, 68, 0xE8},
        {OptionTypeBits::ModbusType, 66, 1},    {OptionTypeBits::ModbusType, 69, 9},
        {OptionTypeBits::ModbusType, 64, std::nullopt},  // neither read nor written
        {OptionTypeBits::ModbusType, 70, std::nullopt},
        {OptionTypeBits::DeviceNet, 59, 0x01},  {OptionTypeBits::DeviceNet, 60, 0x02},
        {OptionTypeBits::DeviceNet, 62, 0x03},  {OptionTypeBits::DeviceNet, 63, 0x04},
        {OptionTypeBits::DeviceNet, 66, 0x05},  {OptionTypeBits::DeviceNet, 67, 0x06},
        {OptionTypeBits::DeviceNet, 64, 8},     {OptionTypeBits::DeviceNet, 68, 7},
        {OptionTypeBits::DeviceNet, 69, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OptionCardWrites::RegisterValue(c.bit, c.reg, s), c.value) << c.bit << " register " << c.reg;
}

// --- DeviceNet ---

TEST(DeviceNetLists, BaudAndLossAction) {
    EXPECT_EQ(DeviceNetRules::BaudItems(), QStringList({"125K", "250K", "500K"}));
    EXPECT_EQ(DeviceNetRules::BaudItems()[DeviceNetRules::kBaudDefaultIndex], QStringLiteral("250K"));
    // Codes 2 and 100 share item 0 with code 0, so reading a code and sending the item's code back
    // can change it. Code 7 is item 5 here, not item 4 as on Modbus.
    const struct {
        int code, index;
    } cases[] = {{0, 0}, {2, 0}, {100, 0}, {5, 1}, {3, 2}, {1, 3}, {9, 4}, {7, 5}, {11, -1}, {255, -1}};
    for (const auto& c : cases) EXPECT_EQ(DeviceNetRules::LossIndexForCode(c.code), c.index) << c.code;
    // Going from index to code and back must return the same index for all six items. The optional
    // is dereferenced unchecked, so the loop has to stop before index 6, which has no code.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(DeviceNetRules::LossIndexForCode(*DeviceNetRules::LossCodeForIndex(i)), i);
    EXPECT_EQ(DeviceNetRules::LossCodeForIndex(6), std::nullopt);
}

TEST(DeviceNetSend, HysteresisNoGreaterThanTheDeadband) {
    // The limit is inclusive: 25 against 25 passes and 26 against 25 does not. With a deadband of
    // 0, only a hysteresis of 0 is left.
    const struct {
        int hysteresis, deadband;
        bool allowed;
    } cases[] = {{25, 25, true}, {26, 25, false}, {0, 0, true}, {0, 250, true}, {250, 249, false}, {1, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(DeviceNetRules::HysteresisAllowed(c.hysteresis, c.deadband), c.allowed) << c.hysteresis << "/" << c.deadband;
}

TEST(DeviceNetSend, OrderWithThePauseAfterTheAddress) {
    // The -1000 is a pause of one second between registers 54 and 55. The order is not numeric: 63
    // goes before 62, the low byte of the move detector first, and the slow mode range in 59 and
    // 60 comes last.
    EXPECT_EQ(registersOf(DeviceNetRules::SendSteps()),
              std::vector<int>({49, 50, 51, 52, 53, 54, -1000, 55, 56, 58, 57, 61, 63, 62, 64, 65, 68, 59, 60}));
}

TEST(DeviceNetSerialNumber, HexBoxes) {
    // The two functions judge separately. The check gives 255 only for exactly two hex digits, yet
    // "1" still converts to 1 and "123" to its low byte, 0x23. Text that cannot be converted gives
    // 0, so the byte alone does not tell whether the entry was valid.
    const struct {
        const char* text;
        int check;
        std::uint8_t byte;
    } cases[] = {{"12", 255, 0x12}, {"aF", 255, 0xAF}, {"??", 0, 0}, {"1", 0, 1}, {"123", 0, 0x23},
                 {"", 0, 0},        {"G1", 0, 0},      {" 1", 0, 0}, {"0x", 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceNetRules::CheckHexStr(QString::fromLatin1(c.text)), c.check) << c.text;
        EXPECT_EQ(DeviceNetRules::HexStrToByte(QString::fromLatin1(c.text)), c.byte) << c.text;
    }
}

TEST(DeviceNetSerialNumber, OnlyTheMakersStaffMayChangeIt) {
    // An empty user type counts as not entitled, so the boxes stay locked when no type is given.
    const struct {
        const char* type;
        bool editable;
    } cases[] = {{UserDefs::kWizardType, true},  {UserDefs::kMakerUser, true}, {UserDefs::kServiceUser, false},
                 {UserDefs::kCommissioning, false}, {UserDefs::kEndUser, false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(DeviceNetRules::SerialNumberEditable(QString::fromLatin1(c.type)), c.editable) << c.type;
}

}  // namespace
