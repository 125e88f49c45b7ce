#include "layers/Timebase.h"

namespace irda {

namespace Timebase {
std::atomic<std::uint32_t> tick{0};

void reset() { ResetTick(); }
}  // namespace Timebase

void OnTick() { Timebase::tick.fetch_add(1, std::memory_order_relaxed); }

std::uint32_t GetTickMs() { return Timebase::tick.load(std::memory_order_relaxed); }

std::uint32_t ReadTickCounter() { return GetTickMs(); }

void ResetTick() { Timebase::tick.store(0, std::memory_order_relaxed); }

void AdvanceTick(std::uint32_t ms) { Timebase::tick.fetch_add(ms, std::memory_order_relaxed); }

std::uint32_t ElapsedSince(std::uint32_t start) { return GetTickMs() - start; }

}  // namespace irda
