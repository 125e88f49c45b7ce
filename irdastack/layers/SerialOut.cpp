/*
 * Collects outgoing bytes in one fixed buffer, filled from the front until reset() rewinds it.
 */
#include "layers/SerialOut.h"

namespace irda {

namespace SerialOut {
std::array<std::uint8_t, kSize> buffer{};
std::uint16_t writePosition = 0;
std::uint16_t count = 0;
bool transmitPending = false;
std::uint32_t droppedBytes = 0;

void reset() {
    writePosition = 0;
    count = 0;
    transmitPending = false;
    droppedBytes = 0;
}
}  // namespace SerialOut

void PutTxByte(std::uint8_t byte) {
    // With 256 bytes held, the next one only raises droppedBytes; position, count and the pending
    // flag stay as they are.
    if (SerialOut::writePosition >= SerialOut::kSize) {
        ++SerialOut::droppedBytes;
        return;
    }
    SerialOut::buffer[SerialOut::writePosition++] = byte;
    ++SerialOut::count;
    SerialOut::transmitPending = true;
}

}  // namespace irda
