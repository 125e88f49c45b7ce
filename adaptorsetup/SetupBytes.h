#pragma once
#include <array>
#include <cstdint>
#include <optional>

// The adaptor's set-up protocol on the wire: its command bytes, its acknowledge byte, and the
// layout of its three setting bytes (H-Byte: host side, D-Byte: IrDA discovery, P-Byte: primary
// protocol). Composing and decoding live here and nowhere else, so the window only deals in
// choices.
namespace adaptor {

namespace command {
inline constexpr std::uint8_t kProbe = 0xAC;
inline constexpr std::uint8_t kReadSettings = 0xAD;
inline constexpr std::uint8_t kWriteHByte = 0xAE;
inline constexpr std::uint8_t kWriteDByte = 0xAA;
inline constexpr std::uint8_t kWritePByte = 0xAB;
inline constexpr std::uint8_t kStore = 0xAF;
}  // namespace command

// Sent by the adaptor in answer to the probe, an accepted write and a completed store.
inline constexpr std::uint8_t kAcknowledge = 0xFA;

// H-Byte: bits 0-2 host bit rate index, bit 3 ignore DSR, bit 4 ignore CTS, bits 5-7 unused.
inline constexpr int kIgnoreDsrBit = 8;
inline constexpr int kIgnoreCtsBit = 16;
inline constexpr int kHostMask = 0x1F;
inline constexpr int kHostRateCount = 8;  // 1200 ... 115200 bit/s

// D-Byte: bit 0 secondary only, bit 1 one discovery slot, bit 2 unused, bits 3-7 time code.
inline constexpr int kSecondaryOnlyBit = 1;
inline constexpr int kOneSlotBit = 2;
inline constexpr int kDiscoveryMask = 0xFB;
inline constexpr int kTimeCodeMask = 0xF8;

// P-Byte: bits 0-1 protocol index (0 IrComm 9-wire, 1 IrLPT, 2 OBEX Transport, 3 IrSocket).
inline constexpr int kProtocolMask = 3;

// The discovery time codes (D-Byte AND 0xF8) for 1 to 5 seconds; element i is i+1 seconds.
inline constexpr std::array<int, 5> kDiscoveryTimeCodes{48, 96, 144, 200, 248};
// The choice a sender falls back to, and a read-back with an unknown code shows: 3 seconds.
inline constexpr int kDefaultTimeChoice = 2;

// The byte values to send, composed from each group's contribution as the window keeps them
// (a bit rate or protocol index, and each flag's bit value or 0).
std::uint8_t composeHostByte(int rateIndex, int dsrBit, int ctsBit);
// timeChoice: 0 (1 s) to 4 (5 s); anything else, or none, sends the 3 s code.
std::uint8_t composeDiscoveryByte(std::optional<int> timeChoice, int slotBit, int modeBit);
std::uint8_t composeProtocolByte(int protocolIndex);

struct HostSettings {
    int rateIndex = 0;
    bool ignoreDsr = false;
    bool ignoreCts = false;
};
struct DiscoverySettings {
    bool secondaryOnly = false;
    bool oneSlot = false;
    int timeChoice = kDefaultTimeChoice;  // 0 (1 s) to 4 (5 s)
};

HostSettings decodeHostByte(std::uint8_t h);
DiscoverySettings decodeDiscoveryByte(std::uint8_t d);
int decodeProtocolByte(std::uint8_t p);

}  // namespace adaptor
