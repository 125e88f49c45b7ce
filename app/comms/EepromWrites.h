#pragma once
#include <functional>

// Writes into the actuator's configuration memory go between the unprotect request (0x10) and the
// protect request (0x11). The protect request follows whatever the writes did, so a failed or
// refused write never leaves the memory open.
namespace EepromWrites {

// Sends 0x10, runs writes, sends 0x11, and returns what writes returned. The answers to 0x10 and
// 0x11 are not examined: a refused unprotect shows in the writes that follow.
bool WithEepromUnprotected(const std::function<bool()>& writes);

}  // namespace EepromWrites
