#include "app/common/UtilityFuncs.h"

namespace UtilityFuncs {
namespace {

// 2^n as a bit mask. Only bits 0..31 exist; any other n addresses no bit. Computed unsigned,
// so bit 31 and out-of-range numbers from a caller are well defined.
std::uint32_t bitMask(std::int32_t n) { return (n >= 0 && n <= 31) ? (std::uint32_t{1} << n) : 0u; }

// The byte helpers use the low 8 bits of 2^n only: bit numbers 8 and up touch nothing.
std::uint8_t byteMask(std::int32_t n) { return static_cast<std::uint8_t>(bitMask(n) & 0xFFu); }

std::uint32_t bits(std::int32_t v) { return static_cast<std::uint32_t>(v); }
std::int32_t fromBits(std::uint32_t u) { return static_cast<std::int32_t>(u); }

}  // namespace

bool InRange(std::int32_t value, std::int32_t high, std::int32_t low) { return low <= value && value <= high; }

std::uint8_t HiByte(std::int32_t v) {
    // Callers pass 16-bit values, signed or not; a negative one is a 16-bit two's-complement
    // number, so its high byte has bit 7 set. Above 65535 this still gives bits 8..15.
    if (v < 0) return static_cast<std::uint8_t>(((bits(v) & 0x7F00u) >> 8) + 128u);
    return static_cast<std::uint8_t>((bits(v) >> 8) & 0xFFu);
}

std::uint8_t LoByte(std::int32_t v) { return static_cast<std::uint8_t>(bits(v) & 0xFFu); }

void SetByteBit(std::uint8_t& b, std::int16_t n) { b = SetBit(b, n); }
void ClearByteBit(std::uint8_t& b, std::int16_t n) { b = ClearBit(b, n); }
bool TestByteBit(std::uint8_t b, std::int16_t n) { return IsByteBitSet(b, n); }

void SetLongBit(std::int32_t& v, std::int16_t n) { v = fromBits(bits(v) | bitMask(n)); }
void ClearLongBit(std::int32_t& v, std::int16_t n) { v = fromBits(bits(v) & ~bitMask(n)); }

void AssignLongBit(std::int32_t& v, std::int16_t n, bool set) {
    if (set)
        SetLongBit(v, n);
    else
        ClearLongBit(v, n);
}

bool TestLongBit(std::int32_t v, std::int16_t n) { return TestBitValue(v, n); }

bool TestBitValue(std::int32_t v, std::int32_t n) {
    const std::uint32_t mask = bitMask(n);
    return mask != 0 && (bits(v) & mask) == mask;
}

std::uint8_t SetBit(std::uint8_t b, std::int16_t n) { return static_cast<std::uint8_t>(b | byteMask(n)); }
std::uint8_t ClearBit(std::uint8_t b, std::int16_t n) { return static_cast<std::uint8_t>(b & ~byteMask(n)); }
bool IsByteBitSet(std::uint8_t b, std::int16_t n) { return (b & byteMask(n)) != 0; }

bool IsBitSet(std::int16_t v, std::int16_t n) {
    // Widening the int16_t to 32 bits copies its sign into bits 16..31.
    return (bits(std::int32_t{v}) & bitMask(n)) != 0;
}

void DoNothing() {}

}  // namespace UtilityFuncs
