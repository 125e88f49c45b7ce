#pragma once
#include <cstdint>

#include "app/comms/Frames.h"

// Function 0xEA: sets the actuator's own modem mode (0 off, the infrared port an IrDA
// secondary; 1 auto dial and 2 auto answer, the port the IrDA primary).
namespace ModemModeRequest {

inline constexpr std::uint8_t kFunction = 0xEA;

// The request before ZRfunc adds header and checksum: function 0xEA, byte 6 the mode, bytes 7
// to 9 zero.
FuncRequest Make(std::uint8_t mode);

// Sends the mode through ZRfunc (its retries and time-out, its own messages for a closed port or
// a pending reply). True when the actuator accepted it; the reply's data is not used.
bool Send(std::uint8_t mode);

}  // namespace ModemModeRequest
