/*
 * Builds request frames and handles their checksum; MakeRequest leaves header and checksum at 0,
 * so AppendChecksum must run after the header is written.
 */
#include "app/comms/Frames.h"

void AppendChecksum(std::span<std::uint8_t> frame) {
    if (frame.empty()) return;
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < frame.size(); ++i) sum += frame[i];
    // The cast keeps the low byte: a sum of 0x1A3 is stored as 0xA3.
    frame.back() = std::uint8_t(sum);
}

bool VerifyChecksum(std::span<const std::uint8_t> frame) {
    if (frame.empty()) return false;
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < frame.size(); ++i) sum += frame[i];
    return frame.back() == std::uint8_t(sum);
}

FuncRequest MakeRequest(std::uint8_t function, std::uint8_t p6, std::uint8_t p7, std::uint8_t p8, std::uint8_t p9) {
    FuncRequest r{};
    r[5] = function;
    r[6] = p6;
    r[7] = p7;
    r[8] = p8;
    r[9] = p9;
    return r;
}
