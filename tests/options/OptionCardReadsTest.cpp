// The option-card reads: the exact requests for each combination of fitted cards, where the
// answers land, and a card that stops answering part-way.
#include "app/config/OptionCardReads.h"
#include "tests/options/OptionsBench.h"

namespace {

class CardReads : public OptionsBench {};

// The first digit of the function is the channel. Register 56 is read with function 31 where the
// others use 32, so the list has to be put together from three parts.
const QStringList kCorvasc3 = reads("32", {50, 53}) + reads("31", {56}) + reads("32", {67, 112, 117, 158});
const QStringList kModbus3 = reads("32", {49, 52, 55, 58, 61, 65, 68});
const QStringList kModbus5 = reads("52", {49, 52, 55, 58, 61, 65, 68});
// The registers are not in ascending order, and the lists are compared in order, so this sequence
// is part of what is tested.
const QStringList kZrt = reads("51", {55, 54, 57, 56, 58, 59, 60}) + QStringList{"59:0", "5A:0"};

// A slot value is a set of bits, for example 4 for Modbus, 8 for Profibus and 16 for the two-wire
// network. The kind of card decides the order before the channel does: with a positioner (1) on
// channel 3 and a two-wire network on channel 5, channel 5 is read first. Version 3 is the Vesk
// module, whose word reads follow the Modbus registers.
TEST_F(CardReads, EachCombinationOfCardsSendsItsReadsInOrder) {
    struct Case {
        const char* name;
        std::int32_t slot3, slot5;
        std::int16_t modbusType;  // the card version the probe found (on each channel)
        QStringList expected;
        std::int16_t version3 = 0, version5 = 0;  // each channel's own version, where recorded
    };
    const std::vector<Case> cases = {
        {"nothing fitted", 0, 0, 0, {}},
        {"actuator did not answer the probe", 128, 128, 0, {}},
        {"analogue two-wire card, data logger, unrecognised: no registers", 32, 2, 0, {}},
        {"unrecognised on both", 64, 64, 0, {}},
        {"two-wire network on both channels: channel 3 only", 16, 16, 0, kCorvasc3},
        {"two-wire network on 5", 0, 16, 0,
         reads("52", {50, 53}) + reads("51", {56}) + reads("52", {67, 112, 117, 158})},
        {"analogue positioner on 5", 0, 1, 0, reads("A0", {61}) + reads("52", {48, 51})},
        {"analogue positioner on 3", 1, 0, 0, reads("A0", {61}) + reads("32", {48, 51})},
        {"Profibus on 3", 8, 0, 0, reads("32", {49, 52, 55}) + reads("31", {58}) + reads("32", {72})},
        {"part-turn module on 5", 0, 512, 0, kZrt},
        {"part-turn bit on 3 reads nothing", 512, 0, 0, {}},
        {"Modbus first version", 4, 0, 1, kModbus3},
        {"Modbus second version", 4, 0, 2, kModbus3},
        {"Vesk card on 5", 0, 4, 3, kModbus5 + veskWordReads("57")},
        {"Vesk cards on both: Modbus registers on 3, words on 3 then 5", 4, 4, 3,
         kModbus3 + veskWordReads("37") + veskWordReads("57")},
        {"DeviceNet on 5", 0, 256, 0, reads("52", {49, 52, 55, 58, 61, 64, 67}) + reads("57", {21, 22, 23, 24})},
        {"Profibus on 3, part-turn module on 5", 8, 512, 0,
         reads("32", {49, 52, 55}) + reads("31", {58}) + reads("32", {72}) + kZrt},
        {"analogue positioner on 3, two-wire network on 5: card order, not channel order", 1, 16, 0,
         reads("52", {50, 53}) + reads("51", {56}) + reads("52", {67, 112, 117, 158}) + reads("A0", {61}) +
             reads("32", {48, 51})},
        {"part-turn module on 5 before Modbus on 3", 4, 512, 1, kZrt + kModbus3},
        {"Modbus on 3, DeviceNet on 5", 4, 256, 2,
         kModbus3 + reads("52", {49, 52, 55, 58, 61, 64, 67}) + reads("57", {21, 22, 23, 24})},
        // A Modbus card and a Vesk module: the Modbus registers of the Modbus card, the words of
        // the Vesk module, whichever was probed last.
        {"Modbus card on 3, Vesk module on 5", 4, 4, 3, kModbus3 + veskWordReads("57"), 2, 3},
        {"Vesk module on 3, Modbus card on 5", 4, 4, 2, kModbus5 + veskWordReads("37"), 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        sim.clearRequestLog();
        OptionDefs::OptionSlot3Types = c.slot3;
        OptionDefs::OptionSlot5Types = c.slot5;
        OptionDefs::ModbusInstalledType = c.modbusType;
        OptionDefs::OptionSlot3CardVersion = c.version3;
        OptionDefs::OptionSlot5CardVersion = c.version5;

        EXPECT_TRUE(OptionCardReads::ReadOptionCards());

        EXPECT_EQ(requests(), c.expected);
        EXPECT_TRUE(boxes.messages.empty());
    }
}

// Every card register of channel 3 holds its number, every register of channel 5 its number +
// 100; EEPROM words likewise (low byte) with 0x80 + number in the high byte.
class CardValues : public OptionsBench {
protected:
    // The values tell where an answer came from: 53 is register 53 of channel 3, 149 is register
    // 49 of channel 5. Word 46 of channel 5 is 0xAE92, high byte 0x80 + 46 and low byte 146. The
    // casts wrap at 256, so register 156 of channel 5 holds 0.
    void SetUp() override {
        OptionsBench::SetUp();
        for (int r = 0; r < 256; ++r) {
            sim.model().channel3.registers[std::size_t(r)] = std::uint8_t(r);
            sim.model().channel5.registers[std::size_t(r)] = std::uint8_t(r + 100);
            sim.model().channel3.eepromWords[std::size_t(r)] = std::uint16_t(((0x80 + r) & 0xFF) << 8 | r);
            sim.model().channel5.eepromWords[std::size_t(r)] = std::uint16_t(((0x80 + r) & 0xFF) << 8 | ((r + 100) & 0xFF));
        }
        // Actuator memory gets values of its own, so that the A0 read at address 61 can be told
        // from card register 61.
        sim.model().ram[61] = 0xA1, sim.model().ram[62] = 0xA2, sim.model().ram[63] = 0xA3;
    }
};

TEST_F(CardValues, AnswersLandInTheSettingsOfTheChannelRead) {
    sim.model().zrtSpeed = 71, sim.model().zrtCurrent = 72, sim.model().zrtTemperature = 73;
    sim.model().zrtStatus = 0x1234;
    OptionDefs::OptionSlot3Types = 1;           // analogue positioner
    OptionDefs::OptionSlot5Types = 8 | 512;     // Profibus and the part-turn module (as a test only)

    ASSERT_TRUE(OptionCardReads::ReadOptionCards());

    const OptionCardSettings& s = OptionDefs::Settings;
    EXPECT_EQ(s.TrevolantMainBytes, (std::array<std::uint8_t, 3>{0xA1, 0xA2, 0xA3})) << "actuator memory";
    EXPECT_EQ(s.TrevolantInputConfig, 48);
    EXPECT_EQ(s.TrevolantMotionInhibit, 53);
    EXPECT_EQ(s.ProfibusLossAction, 149);
    EXPECT_EQ(s.ProfibusCommsTimeout, 158);
    // One request brings several consecutive registers: the read at 72 also delivers register 73,
    // here 173, and the 53 above came with the read at 51.
    EXPECT_EQ(s.ProfibusExtraRegisters, (std::array<std::uint8_t, 2>{172, 173}));
    EXPECT_EQ(s.ZRTType, 155);
    EXPECT_EQ(s.ZRTPiIntegralTime, 160);
    EXPECT_EQ(OptionDefs::ZRTMonSpeed, 71);
    EXPECT_EQ(OptionDefs::ZRTMonTemperature, 73);
    EXPECT_EQ(OptionDefs::ZRTStatusLow, 0x34);
    EXPECT_EQ(OptionDefs::ZRTStatusHigh, 0x12);
}

// Channel 3 is read first and channel 5 overwrites the same word settings, so 101, word 1 of
// channel 5, replaces the 1 of channel 3. The Modbus registers are read from channel 3 alone and
// keep its values.
TEST_F(CardValues, VeskWordsOfBothChannelsGoToTheSameSettingsChannel5Last) {
    OptionDefs::OptionSlot3Types = 4;
    OptionDefs::OptionSlot5Types = 4;
    OptionDefs::ModbusInstalledType = 3;

    ASSERT_TRUE(OptionCardReads::ReadOptionCards());

    const OptionCardSettings& s = OptionDefs::Settings;
    EXPECT_EQ(s.ModbusLossAction, 49) << "Modbus registers from channel 3";
    // Built from two reads: register 60, the low byte, is the last one of the request at 58, and
    // register 61, the high byte, starts the next request.
    EXPECT_EQ(s.ModbusSlowModeRange, 61 << 8 | 60);
    // The loss action is the low byte alone; the whole word is 0x8165.
    EXPECT_EQ(s.VeskBusLossAction, 101) << "word 1 of channel 5";
    EXPECT_EQ(s.VeskBusActuatorType, (0x80 + 46) << 8 | 146);
    EXPECT_EQ(s.VeskBusRawRegisters[0], 0x80 << 8 | 100) << "word 0, read last";
}

// The request at 49 delivered registers 49 to 51 before the failure, and those stay in Settings:
// ReadOptionCards does not undo a partial read. Register 52 is tried twice, and then DeviceNet on
// channel 5 is not asked at all.
TEST_F(CardValues, CardThatStopsAnsweringEndsTheReads) {
    sim.model().channel3.silentRegisters = {52};
    OptionDefs::OptionSlot3Types = 8;      // Profibus: answers 49, not 52
    OptionDefs::OptionSlot5Types = 256;    // DeviceNet, never reached
    OptionDefs::Settings.ProfibusDeadband = 0x5A;

    EXPECT_FALSE(OptionCardReads::ReadOptionCards());

    EXPECT_EQ(requests(), (QStringList{"32:49", "32:52", "32:52"})) << "the silent read is retried, then nothing";
    EXPECT_EQ(OptionDefs::Settings.ProfibusLossAction, 49);
    EXPECT_EQ(OptionDefs::Settings.ProfibusHighSetPoint, 51);
    EXPECT_EQ(OptionDefs::Settings.ProfibusDeadband, 0x5A) << "registers after the silent one keep their values";
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(CardValues, SilentEepromWordEndsTheReadsToo) {
    sim.model().channel5.silentWords = {22};
    OptionDefs::OptionSlot5Types = 256;

    EXPECT_FALSE(OptionCardReads::ReadOptionCards());

    // Word 21 gave 121, its low byte 21 + 100; the other three places are still 0 because word 22
    // did not answer.
    EXPECT_EQ(OptionDefs::Settings.DeviceNetSerialNumber, (std::array<std::uint8_t, 4>{121, 0, 0, 0}));
    EXPECT_EQ(requests().last(), QStringLiteral("57:22"));
}

}  // namespace
