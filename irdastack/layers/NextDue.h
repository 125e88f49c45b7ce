#pragma once
// How long the worker may wait for a received byte before the stack has work of its own: a
// software timer or IrLAP's timer coming due, or an expiry IrLAP has not handled yet. Waiting
// no longer than that keeps every timer on time while the line is silent, instead of letting
// it expire only when the worker's read wait runs out. The application channel's tick counts
// only while the channel acts on it (AppTickMatters).
#include <cstdint>

namespace irda {

// Milliseconds until the stack next has something to do, at most `limit`; 0 when it has
// something now.
std::uint32_t MsUntilStackDue(std::uint32_t limit);

}  // namespace irda
