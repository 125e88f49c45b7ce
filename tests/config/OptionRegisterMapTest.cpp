// The option-card register map: block order, channel choice, request codes, and which answer byte
// lands in which setting. A simulated card whose registers hold their own numbers is read through
// the map; the settings must then give the same file values as the hand-made samples.
#include <gtest/gtest.h>

#include <string>

#include "app/config/OptionCardLines.h"
#include "app/config/OptionRegisterMap.h"
#include "tests/config/OptionCardSamples.h"

using namespace OptionRegisterMap;

namespace {

const CardBlock& block(const std::string& name) {
    for (const CardBlock& b : CardBlocks()) {
        if (name == b.name) return b;
    }
    throw std::runtime_error("no card block " + name);
}

// The answer of a card whose register r holds r, whose EEPROM word w holds w in its low byte and
// 0x80 + w in its high byte, in front of an actuator whose memory address a holds a.
std::array<std::uint8_t, 3> answer(const RegisterRead& read) {
    const auto b = [](int v) { return static_cast<std::uint8_t>(v & 0xFF); };
    const int r = read.registerOrAddress;
    switch (read.request) {
    case OptionRequest::Peek3Bytes:
    case OptionRequest::UserRam3Bytes:
        return {b(r), b(r + 1), b(r + 2)};
    case OptionRequest::Peek1Byte:
        return {b(r), 0, 0};
    case OptionRequest::EepromWord:
        return {b(r), b(0x80 + r), 0};
    }
    return {};
}

OptionCardSettings readThroughMap(const CardBlock& cardBlock) {
    OptionCardSettings s;
    for (const RegisterRead& read : cardBlock.reads) {
        const auto bytes = answer(read);
        for (std::size_t i = 0; i < 3; ++i) read.bytes[i].write(s, bytes[i]);
    }
    return s;
}

std::vector<int> registersOf(const CardBlock& cardBlock) {
    std::vector<int> out;
    for (const RegisterRead& read : cardBlock.reads) out.push_back(read.registerOrAddress);
    return out;
}

TEST(OptionRegisterMapTest, BlocksComeInFetchOrder) {
    std::vector<std::string> names;
    for (const CardBlock& b : CardBlocks()) names.emplace_back(b.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"Corvasc", "Trevolant", "Profibus", "ZRT", "Modbus", "Vesk", "DeviceNet"}));
}

// Reading a card through the map and writing its file line gives the line of the hand-made
// sample: the map and the line agree on every setting, and both agree with the register tables.
TEST(OptionRegisterMapTest, RegisterCardsReadIntoTheSettingsTheirLinesCarry) {
    struct Case {
        const char* block;
        QString (*format)(const OptionCardSettings&);
        const char* value;
    };
    const Case cases[] = {
        {"Corvasc", OptionCardLines::FormatCorvascLine, "323334353637384344717075769E9F"},
        {"Trevolant", OptionCardLines::FormatTrevolantLine, "303132333435"},
        {"Profibus", OptionCardLines::FormatProfibusLine, "3132333435363738393A"},
        {"Modbus", OptionCardLines::FormatModbusLine, "3132333435363738393A3B3C3D3E3F4142444345"},
        {"DeviceNet", OptionCardLines::FormatDeviceNetLine, "3132333435363738393A3B3C3D3E3F4041424344"},
        // The module's ident comes from the probe, not from the register reads.
        {"ZRT", OptionCardLines::FormatZRTLine, "00000000373639383A3B3C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        EXPECT_EQ(c.format(readThroughMap(block(c.block))), QLatin1String(c.value));
    }

    // The settings that only the fetch fills.
    EXPECT_EQ(readThroughMap(block("Trevolant")).TrevolantMainBytes, (std::array<std::uint8_t, 3>{61, 62, 63}));
    EXPECT_EQ(readThroughMap(block("Profibus")).ProfibusExtraRegisters, (std::array<std::uint8_t, 2>{72, 73}));
    EXPECT_EQ(readThroughMap(block("DeviceNet")).DeviceNetSerialNumber, (std::array<std::uint8_t, 4>{21, 22, 23, 24}));
}

TEST(OptionRegisterMapTest, VeskWordsFillTheVeskSettings) {
    OptionCardSettings expected = OptionCardSamples::vesk();
    expected.ModbusSettingsType = 0;            // the probe sets the version, not the reads
    expected.VeskBusSlowModeRange = 0x000C;     // only the low byte of word 12 is kept
    expected.VeskBusRawRegisters.at(0) = 0x8000;  // word 0: both bytes
    EXPECT_EQ(readThroughMap(block("Vesk")), expected);
}

TEST(OptionRegisterMapTest, RequestsAndTheirOrder) {
    const CardBlock& zrt = block("ZRT");
    EXPECT_EQ(registersOf(zrt), (std::vector<int>{55, 54, 57, 56, 58, 59, 60}));
    for (const RegisterRead& r : zrt.reads) EXPECT_EQ(r.request, OptionRequest::Peek1Byte);
    EXPECT_TRUE(zrt.thenZrtQueries);
    EXPECT_FALSE(block("Modbus").thenZrtQueries);

    // Register 64 is not read.
    EXPECT_EQ(registersOf(block("Modbus")), (std::vector<int>{49, 52, 55, 58, 61, 65, 68}));

    std::vector<int> veskWords;
    for (int w = 1; w <= 63; ++w) {
        if (w != 13 && w != 16 && w != 20) veskWords.push_back(w);
    }
    veskWords.push_back(0);
    EXPECT_EQ(registersOf(block("Vesk")), veskWords);
    EXPECT_EQ(veskWords.size(), 61u);
    for (const RegisterRead& r : block("Vesk").reads) EXPECT_EQ(r.request, OptionRequest::EepromWord);

    const CardBlock& deviceNet = block("DeviceNet");
    EXPECT_EQ(registersOf(deviceNet), (std::vector<int>{49, 52, 55, 58, 61, 64, 67, 21, 22, 23, 24}));
    EXPECT_EQ(deviceNet.reads.back().request, OptionRequest::EepromWord);

    EXPECT_EQ(block("Trevolant").reads.front().request, OptionRequest::UserRam3Bytes);
    EXPECT_EQ(block("Corvasc").reads.at(2).request, OptionRequest::Peek1Byte);  // register 56
    EXPECT_EQ(block("Profibus").reads.at(3).request, OptionRequest::Peek1Byte);  // register 58
}

TEST(OptionRegisterMapTest, FunctionCodes) {
    EXPECT_EQ(FunctionCode(OptionRequest::Peek3Bytes, 3, 48), 0x32);
    EXPECT_EQ(FunctionCode(OptionRequest::Peek3Bytes, 5, 48), 0x52);
    EXPECT_EQ(FunctionCode(OptionRequest::Peek1Byte, 3, 55), 0x31);
    EXPECT_EQ(FunctionCode(OptionRequest::Peek1Byte, 5, 55), 0x51);
    EXPECT_EQ(FunctionCode(OptionRequest::EepromWord, 3, 1), 0x37);
    EXPECT_EQ(FunctionCode(OptionRequest::EepromWord, 5, 1), 0x57);
    // Actuator memory: the same on either channel, address bits 8-11 in the code.
    EXPECT_EQ(FunctionCode(OptionRequest::UserRam3Bytes, 5, 61), 0xA0);
    EXPECT_EQ(FunctionCode(OptionRequest::UserRam3Bytes, 3, 0x2FD), 0xA2);
}

TEST(OptionRegisterMapTest, ChannelRule) {
    struct Case {
        std::int32_t slot3;
        std::int32_t slot5;
        std::int16_t modbusType;  // the card version on both channels, unless version5 is given
        const char* block;
        std::vector<int> channels;
        std::int16_t version5 = -1;
    };
    const std::vector<Case> cases{
        {16, 16, 0, "Corvasc", {3}},
        {0, 16, 0, "Corvasc", {5}},
        {0, 1, 0, "Trevolant", {5}},
        {512, 0, 0, "ZRT", {}},  // never on channel 3
        {0, 512, 0, "ZRT", {5}},
        {4, 4, 2, "Modbus", {3}},
        {4, 4, 2, "Vesk", {}},  // a second-version Modbus card has no Vesk words
        {4, 4, 3, "Vesk", {3, 5}},
        {0, 4, 3, "Modbus", {5}},
        {0, 4, 3, "Vesk", {5}},
        {4 | 8, 0, 1, "Profibus", {3}},
        {4 | 8, 0, 1, "Modbus", {3}},
        {0, 256, 0, "DeviceNet", {5}},
        // A Modbus card and a Vesk module side by side: each block reads its own card's channel.
        {4, 4, 2, "Modbus", {3}, 3},
        {4, 4, 2, "Vesk", {5}, 3},
        {4, 4, 3, "Modbus", {5}, 1},
        {4, 4, 3, "Vesk", {3}, 1},
    };
    for (const Case& c : cases) {
        const std::int16_t version5 = c.version5 < 0 ? c.modbusType : c.version5;
        SCOPED_TRACE(testing::Message() << c.block << " " << c.slot3 << "/" << c.slot5 << " type " << c.modbusType << "/"
                                        << version5);
        EXPECT_EQ(ChannelsForBlock(block(c.block), {c.slot3, c.slot5, c.modbusType, version5}), c.channels);
    }

    // The analogue two-wire network card, the data logger and a silent actuator read no register.
    for (const auto& [slot3, slot5] : {std::pair{32, 0}, std::pair{2, 2}, std::pair{128, 128}, std::pair{64, 64}}) {
        for (const CardBlock& b : CardBlocks()) {
            EXPECT_TRUE(ChannelsForBlock(b, {slot3, slot5, 3, 3}).empty()) << b.name << " " << slot3;
        }
    }
}

}  // namespace
