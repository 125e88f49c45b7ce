// Requests to the actuator's RAM, control registers and EEPROM, and the software version.
#include "app/comms/CommFuncs.h"

#include <QByteArray>
#include <QStringList>

#include "app/common/CommDef.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/Frames.h"
#include "app/comms/LinkState.h"
#include "app/common/SoftwareVersion.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/UtilityFuncs.h"
#include "platform/AnsiText.h"
#include "platform/MsgBox.h"

namespace CommFuncs {

namespace {

constexpr Byte kUserRam3BytePeek = 0xA0;
constexpr Byte kUserRam3BytePoke = 0xB0;
constexpr Byte kUserRam1BytePokeLow = 0xC0;   // addresses below 0x800
constexpr Byte kUserRam1BytePokeHigh = 0xC8;  // addresses from 0x800
constexpr Integer kUserRam1BytePokeSplit = 0x800;
constexpr Byte kPeekContReg = 0x01;
constexpr Byte kEepromTwoBytePoke = 0x80;
constexpr Byte kGetSoftwareVersion = 0x0B;

// Addresses are 16-bit; the request carries bits 0-7 in byte 6 and, by function, some of the
// higher bits in the function code's low nibble.
std::uint16_t bitsOf(Integer address) { return static_cast<std::uint16_t>(address); }
// Keeps bits 0-7 for byte 6: address 0x0923 gives 0x23. The remaining bits reach the actuator only
// as far as the function code carries them.
Byte addressLow(Integer address) { return static_cast<Byte>(bitsOf(address) & 0xFFu); }
// Adds bits 8-11 to a function code whose low nibble is 0, so the sum cannot carry into the high
// nibble: 0xA0 with address 0x0923 gives 0xA9. Bits 12-15 are dropped.
Byte withAddressBits8to11(Byte function, Integer address) {
    return static_cast<Byte>(function + ((bitsOf(address) >> 8) & 0x0Fu));
}
// Carries one more address bit than byte 6, so the reach is 0 to 0x1FF: 0x80 with address 0x01A4
// gives 0x81, with 0xA4 in byte 6. Higher bits are dropped without an error.
Byte withAddressBit8(Byte function, Integer address) {
    return static_cast<Byte>(function + ((bitsOf(address) >> 8) & 0x01u));
}

}  // namespace

namespace detail {
// The length is passed explicitly, so a zero byte inside the span does not cut the array short.
QString charsOf(std::span<const std::uint8_t> bytes) {
    return platform::fromAnsi(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}
}  // namespace detail

bool PeekUserRam3Bytes(Integer address, Byte& b0, Byte& b1, Byte& b2) {
    FuncRequest r = MakeRequest(withAddressBits8to11(kUserRam3BytePeek, address), addressLow(address));
    if (!ZRfunc(r)) return false;
    // The reply buffer is shared by these requests, so its bytes are copied out before another
    // exchange can replace them; on the failure path above the caller's variables are untouched.
    b0 = CommDef::ReplyData[0];
    b1 = CommDef::ReplyData[1];
    b2 = CommDef::ReplyData[2];
    return true;
}

bool PokeUserRam3Bytes(Integer address, Byte b0, Byte b1, Byte b2) {
    FuncRequest r = MakeRequest(withAddressBits8to11(kUserRam3BytePoke, address), addressLow(address), b0, b1, b2);
    if (!ZRfunc(r)) return false;
    // The actuator answers with the bytes it now holds.
    return CommDef::ReplyData == std::array<Byte, 3>{b0, b1, b2};
}

bool PokeUserRam1Byte(Integer address, Byte value) {
    // The comparison is signed and 0x800 itself takes the high code: 0x07FF goes out as 0xC0 with
    // 0xFF, 0x0800 as 0xC8 with 0x00. The result tells only that a reply came; the echoed byte is
    // not compared.
    const Byte function = address < kUserRam1BytePokeSplit ? kUserRam1BytePokeLow : kUserRam1BytePokeHigh;
    FuncRequest r = MakeRequest(function, addressLow(address), value);
    return ZRfunc(r);
}

bool PeekContRegWord(Byte reg, Long& value) {
    FuncRequest r = MakeRequest(kPeekContReg, reg);
    if (!ZRfunc(r)) return false;
    value = CommDef::ReplyWord;
    return true;
}

bool PokeContRegWord(Byte reg, Byte low, Byte high, Integer function) {
    FuncRequest r = MakeRequest(static_cast<Byte>(function), reg, low, high);
    if (!ZRfunc(r)) return false;
    // The reply is compared with the bytes sent, whichever function the caller chose, and its
    // third byte must be 0.
    return CommDef::ReplyData == std::array<Byte, 3>{low, high, 0};
}

bool SendSimpleCommand(Byte function) {
    FuncRequest r = MakeRequest(function);
    return ZRfunc(r);
}

void ProtectEeprom() {
    if (!LinkState::Lost()) SendSimpleCommand(0x11);
}

bool PokeEepromTwoBytes(Integer address, Byte b0, Byte b1) {
    FuncRequest r = MakeRequest(withAddressBit8(kEepromTwoBytePoke, address), addressLow(address), b0, b1);
    if (!ZRfunc(r)) return false;
    // Only two bytes were sent, so the third reply byte is left out of the comparison.
    return CommDef::ReplyData[0] == b0 && CommDef::ReplyData[1] == b1;
}

bool GetSoftwareVersion() {
    using namespace GlobalsAndDefs;
    FuncRequest r = MakeRequest(kGetSoftwareVersion);
    if (!ZRfunc(r)) {
        // An unrecognised version also leaves 0 here, so only the return value tells silence from
        // an unknown answer.
        MainSoftwareType = 0;
        return false;
    }
    const QString version = detail::charsOf(CommDef::ReplyData4);
    MainSoftwareType = SoftwareGeneration(version);
    // Only generation 4 replaces MainSoftwareVersion; for other generations it keeps its earlier
    // text, while ActuatorSoftwareVersion below takes every answer.
    if (MainSoftwareType == 4) MainSoftwareVersion = version;
    if (MainSoftwareType == 0) platform::MsgBox(QStringLiteral("Warning - Software Version") + version);
    ActuatorSoftwareVersion = version;
    return true;
}

// Works on a whole byte because the poke cannot address a bit: b0 is read, changed and written
// back, so setting bit 3 of 0x41 writes 0x49. b1 and b2 are only there to satisfy the three-byte
// read and are not written.
bool SetUserRamBit(Integer address, Integer bit, bool set) {
    Byte b0 = 0, b1 = 0, b2 = 0;
    if (!PeekUserRam3Bytes(address, b0, b1, b2)) return false;
    if (set)
        UtilityFuncs::SetByteBit(b0, bit);
    else
        UtilityFuncs::ClearByteBit(b0, bit);
    return PokeUserRam1Byte(address, b0);
}

}  // namespace CommFuncs
