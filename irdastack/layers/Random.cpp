/*
 * Steps one shared seed and joins two successive draws into a device address, so the address
 * depends on how many draws came before.
 */
#include "layers/Random.h"

#include "layers/IrLapContext.h"

namespace irda {

namespace Random {
std::uint16_t seed = 0;

void reset() { seed = 0; }
}  // namespace Random

std::uint16_t NextRandom() {
    Random::seed = std::uint16_t(std::uint32_t(Random::seed) * 25173u + 13849u);
    return Random::seed;
}

void NewDeviceAddress() {
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    do {
        low = NextRandom();
        high = NextRandom();
    } while (low == high && (low == 0x0000 || low == 0xFFFF));
    // From seed 0 the draws 0x3619 and 0xBE66 give 0xBE663619.
    IrLap::lap.deviceAddress = std::uint32_t(low) | (std::uint32_t(high) << 16);
}

}  // namespace irda
