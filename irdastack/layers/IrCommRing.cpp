/*
 * Passes bytes through a fixed circular buffer: append moves the write index, take the read index,
 * and the separate count tells full from empty when the two meet.
 */
#include "layers/IrCommRing.h"

#include <algorithm>

namespace irda {

namespace {

std::uint8_t Next(std::uint8_t index) { return std::uint8_t((index + 1) % IrCommRing::kSize); }

}  // namespace

int IrCommRing::append(const std::uint8_t* data, int length) {
    const int room = kSize - count;
    // A negative length becomes 0; with 50 bytes held, a length of 20 takes only 10.
    const int taken = std::clamp(length, 0, room);
    for (int i = 0; i < taken; ++i) {
        bytes[writeIndex] = data[i];
        writeIndex = Next(writeIndex);
    }
    count = std::uint8_t(count + taken);
    return taken;
}

int IrCommRing::take(std::uint8_t* out, int maximum) {
    const int copied = std::clamp(maximum, 0, int(count));
    for (int i = 0; i < copied; ++i) {
        out[i] = bytes[readIndex];
        readIndex = Next(readIndex);
    }
    count = std::uint8_t(count - copied);
    return copied;
}

void IrCommRing::clear() {
    writeIndex = 0;
    readIndex = 0;
    count = 0;
}

}  // namespace irda
