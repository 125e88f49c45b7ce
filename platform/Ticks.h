#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since the system started, as a signed 32-bit count that wraps after about
// 24.8 days, the way the program's time stamps and packet timings have always counted.
std::int32_t GetTickCount();

}  // namespace platform
