#pragma once
// The stack's pseudo-random draws: a 16-bit linear congruential sequence that starts again from
// seed 0 at every stack start, and the station's 32-bit device address drawn from it.
#include <cstdint>

namespace irda {

namespace Random {
extern std::uint16_t seed;
void reset();  // seed := 0
}  // namespace Random

// seed := (seed x 25173 + 13849) mod 65536; returns the new seed.
std::uint16_t NextRandom();
// Draws the station's device address into IrLAP's context; never 0x00000000 or 0xFFFFFFFF.
void NewDeviceAddress();

}  // namespace irda
