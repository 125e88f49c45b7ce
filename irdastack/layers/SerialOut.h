#pragma once
// The serial out buffer: the framer appends a whole frame to it within one worker pass, and the
// worker writes what it holds to the port after the pass (then empties it).
#include <array>
#include <cstdint>

namespace irda {

namespace SerialOut {
inline constexpr int kSize = 256;
extern std::array<std::uint8_t, kSize> buffer;
extern std::uint16_t writePosition;  // where the next byte goes
// Bytes held. 16 bits, so that a full buffer of 256 bytes does not read as empty.
extern std::uint16_t count;
extern bool transmitPending;  // bytes are waiting for the worker
// Bytes refused because the buffer was full (a frame cut short; the peer drops it by its FCS).
extern std::uint32_t droppedBytes;
void reset();  // empty
}  // namespace SerialOut

// Appends one byte and marks the buffer pending; a byte that does not fit is dropped, never
// written past the end.
void PutTxByte(std::uint8_t byte);

}  // namespace irda
