// Requests to the option cards (channels 3 and 5) and the part-turn drive.
#include <optional>

#include "app/common/CommDef.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/Frames.h"
#include "app/common/OptionDefs.h"
#include "app/common/UtilityFuncs.h"

namespace CommFuncs {

namespace {

constexpr Byte kOption1BytePeek = 0x31;
constexpr Byte kOption3BytePeek = 0x32;
constexpr Byte kOption1BytePoke = 0x33;
constexpr Byte kOptEepromTwoBytePeek = 0x37;
constexpr Byte kOptEepromTwoBytePoke = 0x38;
constexpr Byte kOptParamBlockAccess = 0x3C;
constexpr Byte kZrtMonitor = 0x59;
constexpr Byte kZrtStatus = 0x5A;

// Channel 5 answers to the channel-3 code + 0x20.
constexpr int kChannel5Offset = 0x20;

// The code for the channel: 5 selects channel 5, every other slot channel 3.
Byte onChannel(int channel3Code, Integer slot) {
    return static_cast<Byte>(channel3Code + (slot == 5 ? kChannel5Offset : 0));
}

// The option-card EEPROM requests exist only on channels 3 and 5; no code for any other slot.
std::optional<Byte> onEepromChannel(Byte channel3Code, Byte slot) {
    if (slot == 3) return channel3Code;
    if (slot == 5) return static_cast<Byte>(channel3Code + kChannel5Offset);
    return std::nullopt;
}

}  // namespace

bool PokeOption(Byte reg, Byte value, Integer function, Integer slot) {
    FuncRequest r = MakeRequest(onChannel(function, slot), reg, value);
    if (!ZRfunc(r)) return false;
    return CommDef::ReplyData[0] == value;
}

bool PeekOption3Bytes(Byte reg, Byte& b0, Byte& b1, Byte& b2, Integer slot) {
    FuncRequest r = MakeRequest(onChannel(kOption3BytePeek, slot), reg);
    if (!ZRfunc(r)) return false;
    b0 = CommDef::ReplyData[0];
    b1 = CommDef::ReplyData[1];
    b2 = CommDef::ReplyData[2];
    return true;
}

bool PeekOption1Byte(Byte reg, Byte& value, Integer slot) {
    FuncRequest r = MakeRequest(onChannel(kOption1BytePeek, slot), reg);
    if (!ZRfunc(r)) return false;
    value = CommDef::ReplyData[0];
    return true;
}

bool PeekOptionEepromWord(Byte slot, Byte address, Byte& b0, Byte& b1) {
    const auto function = onEepromChannel(kOptEepromTwoBytePeek, slot);
    if (!function) return false;
    FuncRequest r = MakeRequest(*function, address);
    if (!ZRfunc(r)) return false;
    b0 = CommDef::ReplyData[0];
    b1 = CommDef::ReplyData[1];
    return true;
}

bool PokeOptionEepromWord(Byte slot, Byte address, Byte b0, Byte b1) {
    const auto function = onEepromChannel(kOptEepromTwoBytePoke, slot);
    if (!function) return false;
    FuncRequest r = MakeRequest(*function, address, b0, b1);
    return ZRfunc(r);
}

bool AccessOptionParamBlock(Integer parameter, Integer& value) {
    FuncRequest r = MakeRequest(kOptParamBlockAccess, UtilityFuncs::HiByte(parameter), UtilityFuncs::LoByte(parameter),
                                UtilityFuncs::HiByte(value), UtilityFuncs::LoByte(value));
    if (!ZRfunc(r)) return false;
    // The value comes back low byte first (reply bytes 9, 10). It is the 16-bit pattern of a
    // signed value: a high byte of 0x80 or more is a negative value, not an overflow.
    const auto bits = static_cast<std::uint16_t>(CommDef::ReplyData[1] | (CommDef::ReplyData[2] << 8));
    value = static_cast<Integer>(bits);
    return true;
}

bool SetOptionBit(Byte reg, Integer bit, bool set, Integer slot) {
    Byte value = 0;
    if (!PeekOption1Byte(reg, value, slot)) return false;
    if (set)
        UtilityFuncs::SetByteBit(value, bit);
    else
        UtilityFuncs::ClearByteBit(value, bit);
    return PokeOption(reg, value, kOption1BytePoke, slot);
}

bool QueryZrtMonitor() {
    FuncRequest r = MakeRequest(kZrtMonitor);
    if (!ZRfunc(r)) return false;
    OptionDefs::ZRTMonSpeed = CommDef::ReplyBytes[2];
    OptionDefs::ZRTMonCurrent = CommDef::ReplyBytes[3];
    OptionDefs::ZRTMonTemperature = CommDef::ReplyBytes[4];
    return true;
}

bool QueryZrtStatus() {
    FuncRequest r = MakeRequest(kZrtStatus);
    if (!ZRfunc(r)) return false;
    OptionDefs::ZRTStatusLow = CommDef::ReplyBytes[2];
    OptionDefs::ZRTStatusHigh = CommDef::ReplyBytes[3];
    return true;
}

}  // namespace CommFuncs
