/*
 * Describes, as data, which requests fetch each option card's settings and where every answer byte
 * goes. CardBlocks gives the blocks in sending order; for each one ChannelsForBlock picks the
 * channels from the cards found, and the reader sends the block's reads there and writes the
 * answers through their SettingByte targets. FunctionCode turns a request kind and channel into
 * the function byte. The functions here send nothing and store no setting themselves.
 */
#include "app/config/OptionRegisterMap.h"

#include <utility>

namespace OptionRegisterMap {
namespace {

using S = OptionCardSettings;
using namespace SettingBytes;

// Target for an answer byte that no setting takes. Each read carries three targets and the reader
// writes all three, so an unused position needs this one.
constexpr SettingByte kDiscarded = discarded();

// Covers three consecutive registers starting at r: peek3(50, ...) fills its targets from 50, 51
// and 52, so the next read starts at 53.
RegisterRead peek3(int r, SettingByte b1, SettingByte b2, SettingByte b3) {
    return {OptionRequest::Peek3Bytes, r, {b1, b2, b3}};
}
// The answer fills the first byte only; the other two stay 0 in the reader's buffer and must not
// reach a setting.
RegisterRead peek1(int r, SettingByte b1) { return {OptionRequest::Peek1Byte, r, {b1, kDiscarded, kDiscarded}}; }

// Two-wire network card, digital. The travel time is kept high byte first: register 158 goes to
// element 1, register 159 to element 0.
CardBlock corvascBlock() {
    // The fields are the name, the card's bit, the channel rule, the card version required (0
    // accepts any), the reads in sending order, and whether the part-turn monitor and status
    // queries follow.
    return {"Corvasc",
            OptionTypeBits::CorvascDigital,
            ChannelRule::FirstFitted,
            0,
            {
                peek3(50, byteOf<&S::CorvascLowSetPoint>(), byteOf<&S::CorvascHighSetPoint>(),
                      byteOf<&S::CorvascDeadband>()),
                peek3(53, byteOf<&S::CorvascMotionInhibit>(), byteOf<&S::CorvascAddress>(),
                      byteOf<&S::CorvascBaudCode>()),
                peek1(56, byteOf<&S::CorvascAuxInputMask>()),
                peek3(67, byteOf<&S::CorvascTorqueFilter>(), byteOf<&S::CorvascHysteresis>(), kDiscarded),
                peek3(112, byteOf<&S::CorvascPositionDeviation>(), byteOf<&S::CorvascPositionUpdateTime>(),
                      kDiscarded),
                peek3(117, byteOf<&S::CorvascTorqueDeviation>(), byteOf<&S::CorvascTorqueUpdateTime>(), kDiscarded),
                peek3(158, elementOf<&S::CorvascTravelTimeBytes>(1), elementOf<&S::CorvascTravelTimeBytes>(0),
                      kDiscarded),
            },
            false};
}

CardBlock trevolantBlock() {
    // The first read takes actuator memory at 61 to 63, not card registers, so the card's channel
    // plays no part in it. The card's own registers are 48 to 53.
    return {"Trevolant",
            OptionTypeBits::Trevolant,
            ChannelRule::FirstFitted,
            0,
            {
                {OptionRequest::UserRam3Bytes,
                 61,
                 {elementOf<&S::TrevolantMainBytes>(0), elementOf<&S::TrevolantMainBytes>(1),
                  elementOf<&S::TrevolantMainBytes>(2)}},
                peek3(48, byteOf<&S::TrevolantInputConfig>(), byteOf<&S::TrevolantLossAction>(),
                      byteOf<&S::TrevolantLowSetPoint>()),
                peek3(51, byteOf<&S::TrevolantHighSetPoint>(), byteOf<&S::TrevolantDeadband>(),
                      byteOf<&S::TrevolantMotionInhibit>()),
            },
            false};
}

CardBlock profibusBlock() {
    // Registers 49 to 58 are taken without a gap, the last one singly. The read at 72 also returns
    // register 74, which is dropped.
    return {"Profibus",
            OptionTypeBits::Profibus,
            ChannelRule::FirstFitted,
            0,
            {
                peek3(49, byteOf<&S::ProfibusLossAction>(), byteOf<&S::ProfibusLowSetPoint>(),
                      byteOf<&S::ProfibusHighSetPoint>()),
                peek3(52, byteOf<&S::ProfibusDeadband>(), byteOf<&S::ProfibusMotionInhibit>(),
                      byteOf<&S::ProfibusAddress>()),
                peek3(55, byteOf<&S::ProfibusChannelFlags>(), byteOf<&S::ProfibusAuxInputMask>(),
                      byteOf<&S::ProfibusLossPosition>()),
                peek1(58, byteOf<&S::ProfibusCommsTimeout>()),
                peek3(72, elementOf<&S::ProfibusExtraRegisters>(0), elementOf<&S::ProfibusExtraRegisters>(1),
                      kDiscarded),
            },
            false};
}

// The part-turn module, in the module's own order (type first), then its monitor and status.
CardBlock zrtBlock() {
    // The registers are not in ascending order, so each is read singly. The closing true makes the
    // reader send the monitor and status queries after these reads, and a query without an answer
    // fails the block.
    return {"ZRT",
            OptionTypeBits::ZRT,
            ChannelRule::Channel5Only,
            0,
            {
                peek1(55, byteOf<&S::ZRTType>()),
                peek1(54, byteOf<&S::ZRTSpeed>()),
                peek1(57, byteOf<&S::ZRTSlowSpeed>()),
                peek1(56, byteOf<&S::ZRTRamp>()),
                peek1(58, byteOf<&S::ZRTSlowRamp>()),
                peek1(59, byteOf<&S::ZRTPiGain>()),
                peek1(60, byteOf<&S::ZRTPiIntegralTime>()),
            },
            true};
}

// Every bit-4 card, Vesk option card included. Register 64 is not read; the analogue input mask
// comes high byte (67) before low byte (68).
CardBlock modbusBlock() {
    // Two 16-bit settings straddle reads: the slow mode range has its low byte in register 60 and
    // its high byte in 61, so 0x2C and 0x01 give 0x012C, or 300. The analogue input mask is split
    // between the reads at 65 and 68.
    return {"Modbus",
            OptionTypeBits::ModbusType,
            ChannelRule::FirstFitted,
            0,
            {
                peek3(49, byteOf<&S::ModbusLossAction>(), byteOf<&S::ModbusLowSetPoint>(),
                      byteOf<&S::ModbusHighSetPoint>()),
                peek3(52, byteOf<&S::ModbusDeadband>(), byteOf<&S::ModbusMotionInhibit>(),
                      byteOf<&S::ModbusAddress>()),
                peek3(55, byteOf<&S::ModbusBaudCode>(), byteOf<&S::ModbusAuxInputMask>(),
                      byteOf<&S::ModbusLineFormat>()),
                peek3(58, byteOf<&S::ModbusCommsTimeout>(), byteOf<&S::ModbusLossPosition>(),
                      lowOf<&S::ModbusSlowModeRange>()),
                peek3(61, highOf<&S::ModbusSlowModeRange>(), byteOf<&S::ModbusJamTimer>(),
                      byteOf<&S::ModbusMoveDetector>()),
                peek3(65, byteOf<&S::ModbusWatchdog>(), byteOf<&S::ModbusEsdMode>(),
                      highOf<&S::ModbusAnalogInputMask>()),
                peek3(68, lowOf<&S::ModbusAnalogInputMask>(), byteOf<&S::ModbusHysteresis>(), kDiscarded),
            },
            false};
}

// Words 13, 16 and 20 are not read; word 0 comes last. Word 12's high byte is not kept by the
// read (only the variable's low byte is filled), though the file carries both bytes.
CardBlock veskBlock() {
    // Gives 61 reads: words 1 to 63 less the three left out, then word 0.
    std::vector<int> words;
    for (int w = 1; w <= 63; ++w) {
        if (w != 13 && w != 16 && w != 20) words.push_back(w);
    }
    words.push_back(0);

    // Both this block and the Modbus block apply to a Vesk module; the required version keeps
    // these EEPROM reads away from the other cards with the same bit.
    CardBlock block{"Vesk", OptionTypeBits::ModbusType, ChannelRule::EachFitted, ModbusCardVersion::Vesk, {}, false};
    for (const int w : words) {
        const WordBytes b = VeskWordBytes(w);
        // An EEPROM answer has two bytes, low byte first, so the third target is always discarded.
        block.reads.push_back({OptionRequest::EepromWord, w, {b.low, w == 12 ? kDiscarded : b.high, kDiscarded}});
    }
    return block;
}

// The serial number is the low byte of words 21 to 24; the 16-bit settings come high byte first.
CardBlock deviceNetBlock() {
    // The slow mode range is high byte first here (59, then 60), the reverse of the Modbus block,
    // so entries cannot be copied between the two.
    CardBlock block{
        "DeviceNet",
        OptionTypeBits::DeviceNet,
        ChannelRule::FirstFitted,
        0,
        {
            peek3(49, byteOf<&S::DeviceNetLossAction>(), byteOf<&S::DeviceNetLowSetPoint>(),
                  byteOf<&S::DeviceNetHighSetPoint>()),
            peek3(52, byteOf<&S::DeviceNetDeadband>(), byteOf<&S::DeviceNetMotionInhibit>(),
                  byteOf<&S::DeviceNetAddress>()),
            peek3(55, byteOf<&S::DeviceNetBaudCode>(), byteOf<&S::DeviceNetAuxInputMask>(),
                  byteOf<&S::DeviceNetLossPosition>()),
            peek3(58, byteOf<&S::DeviceNetCommsTimeout>(), highOf<&S::DeviceNetSlowModeRange>(),
                  lowOf<&S::DeviceNetSlowModeRange>()),
            peek3(61, byteOf<&S::DeviceNetJamTimer>(), highOf<&S::DeviceNetMoveDetector>(),
                  lowOf<&S::DeviceNetMoveDetector>()),
            peek3(64, byteOf<&S::DeviceNetWatchdog>(), byteOf<&S::DeviceNetEsdMode>(),
                  highOf<&S::DeviceNetAnalogInputMask>()),
            peek3(67, lowOf<&S::DeviceNetAnalogInputMask>(), byteOf<&S::DeviceNetHysteresis>(), kDiscarded),
        },
        false};
    // One word per element: i = 2 reads word 23 into element 2 and drops its high byte.
    for (int i = 0; i < 4; ++i) {
        block.reads.push_back(
            {OptionRequest::EepromWord, 21 + i, {elementOf<&S::DeviceNetSerialNumber>(i), kDiscarded, kDiscarded}});
    }
    return block;
}

// A slot word may hold several card bits, so the test is for this bit among them, not for
// equality: word 6 has bit 4.
bool hasBit(std::int32_t word, std::int32_t bit) { return (word & bit) == bit; }

}  // namespace

// Channel 5 codes lie 0x20 above those of channel 3, so a three-byte peek is 0x32 or 0x52. A
// channel other than 5 gets the channel 3 code.
std::uint8_t FunctionCode(OptionRequest request, int channel, int registerOrAddress) {
    const std::uint8_t channelOffset = channel == 5 ? 0x20 : 0x00;
    switch (request) {
    case OptionRequest::Peek3Bytes:
        return static_cast<std::uint8_t>(0x32 + channelOffset);
    case OptionRequest::Peek1Byte:
        return static_cast<std::uint8_t>(0x31 + channelOffset);
    case OptionRequest::EepromWord:
        return static_cast<std::uint8_t>(0x37 + channelOffset);
    case OptionRequest::UserRam3Bytes:
        // Address bits 8 to 11 go into the low half of the code: address 61 gives 0xA0, 0x13D
        // gives 0xA1. Higher address bits are masked off, and the channel offset is not added.
        return static_cast<std::uint8_t>(0xA0 + ((registerOrAddress >> 8) & 0x0F));
    }
    return 0;
}

// Gives the places where a word's two bytes are stored, not their values. Each word from 0 to 63
// belongs to exactly one group below, or to the three that are discarded.
WordBytes VeskWordBytes(int w) {
    // Words whose low byte is a byte setting; their high byte means nothing.
    static constexpr std::array<std::pair<int, SettingByte>, 16> kByteWords{{
        {1, byteOf<&S::VeskBusLossAction>()},
        {2, byteOf<&S::VeskBusLowSetPoint>()},
        {3, byteOf<&S::VeskBusHighSetPoint>()},
        {4, byteOf<&S::VeskBusDeadband>()},
        {5, byteOf<&S::VeskBusMotionInhibit>()},
        {6, byteOf<&S::VeskBusAddress>()},
        {7, byteOf<&S::VeskBusBaudCode>()},
        {8, byteOf<&S::VeskBusAuxInputMask>()},
        {9, byteOf<&S::VeskBusLineFormat>()},
        {10, byteOf<&S::VeskBusCommsTimeout>()},
        {11, byteOf<&S::VeskBusLossPosition>()},
        {14, byteOf<&S::VeskBusJamTimer>()},
        {15, byteOf<&S::VeskBusMoveDetector>()},
        {17, byteOf<&S::VeskBusWatchdog>()},
        {18, byteOf<&S::VeskBusFlags>()},
        {21, byteOf<&S::VeskBusHysteresis>()},
    }};
    // The array's size is written out, so a further byte word needs the size raised with it.
    for (const auto& [word, setting] : kByteWords) {
        if (word == w) return {setting, kDiscarded};
    }

    // Settings that fill a whole word, low byte in the low half.
    switch (w) {
    case 12: return {lowOf<&S::VeskBusSlowModeRange>(), highOf<&S::VeskBusSlowModeRange>()};
    case 19: return {lowOf<&S::VeskBusRegister19>(), highOf<&S::VeskBusRegister19>()};
    case 46: return {lowOf<&S::VeskBusActuatorType>(), highOf<&S::VeskBusActuatorType>()};
    case 47: return {lowOf<&S::VeskBusFieldbusType>(), highOf<&S::VeskBusFieldbusType>()};
    case 48: return {lowOf<&S::VeskBusPartialStrokePosition>(), highOf<&S::VeskBusPartialStrokePosition>()};
    case 49: return {lowOf<&S::VeskBusPartialStrokeTimer>(), highOf<&S::VeskBusPartialStrokeTimer>()};
    case 51: return {lowOf<&S::VeskBusGsdFlags>(), highOf<&S::VeskBusGsdFlags>()};
    case 54: return {lowOf<&S::VeskBusProfibusId>(), highOf<&S::VeskBusProfibusId>()};
    default: break;
    }
    // Six words carry twelve tag bytes, two per word with the low byte first: word 22 fills
    // elements 0 and 1, word 27 fills 10 and 11.
    if (w >= 22 && w <= 27) {
        const int i = 2 * (w - 22);
        return {elementOf<&S::VeskBusTagBytes>(i), elementOf<&S::VeskBusTagBytes>(i + 1)};
    }
    // Same packing as the tag: word 36 gives i = 4 and fills elements 4 and 5.
    if (w >= 34 && w <= 39) {
        const int i = 2 * (w - 34);
        return {elementOf<&S::VeskBusPnicVersionBytes>(i), elementOf<&S::VeskBusPnicVersionBytes>(i + 1)};
    }
    // Words without a named setting are kept whole under their own word number, so word 63 uses
    // index 63. A word that gains a named setting above no longer reaches this line.
    const bool raw = w == 0 || (w >= 28 && w <= 33) || (w >= 40 && w <= 45) || w == 50 || w == 52 || w == 53 ||
                     (w >= 55 && w <= 63);
    if (raw) return {wordLowOf<&S::VeskBusRawRegisters>(w), wordHighOf<&S::VeskBusRawRegisters>(w)};
    return {kDiscarded, kDiscarded};  // words 13, 16, 20 and anything out of range
}

// Built on the first call and kept, so the reference stays valid. The order is the sending order:
// a Vesk module's registers come with the Modbus block, before its words.
const std::vector<CardBlock>& CardBlocks() {
    static const std::vector<CardBlock> blocks{corvascBlock(), trevolantBlock(), profibusBlock(), zrtBlock(),
                                               modbusBlock(),  veskBlock(),      deviceNetBlock()};
    return blocks;
}

// The channels come back in the order in which they are to be read; an empty list means that the
// block is skipped.
std::vector<int> ChannelsForBlock(const CardBlock& block, const OptionCards::Slots& cards) {
    // The version is checked on the same channel as the bit, so a Vesk module on one channel does
    // not qualify a Modbus card on the other.
    const auto on = [&](int channel) {
        return hasBit(cards.typesOn(channel), block.typeBit) &&
               (block.requiredModbusSettingsType == 0 || cards.versionOn(channel) == block.requiredModbusSettingsType);
    };
    const bool on3 = on(3);
    const bool on5 = on(5);
    switch (block.rule) {
    case ChannelRule::FirstFitted:
        // With a Vesk module on channel 3 and a Modbus card on channel 5, the plain rule below
        // would choose 3 and the Modbus card's registers would not be read. The Vesk module still
        // gets its own block.
        if (block.typeBit == OptionTypeBits::ModbusType && !cards.holds(OptionCards::Kind::Modbus, 3) &&
            cards.holds(OptionCards::Kind::Modbus, 5))
            return {5};
        // With a matching card on both channels only channel 3 is read, as both would fill the
        // same settings.
        if (on3) return {3};
        if (on5) return {5};
        return {};
    case ChannelRule::Channel5Only:
        // The bit on channel 3 is ignored, even when it is set there.
        return on5 ? std::vector<int>{5} : std::vector<int>{};
    // Both channels can be read, 3 before 5. They write to the same settings, so values from
    // channel 5 replace those from channel 3.
    case ChannelRule::EachFitted: {
        std::vector<int> channels;
        if (on3) channels.push_back(3);
        if (on5) channels.push_back(5);
        return channels;
    }
    }
    return {};
}

}  // namespace OptionRegisterMap
