#include "sim/ActuatorModel.h"

#include "sim/DataBlock.h"

#include <algorithm>
#include <cstring>

namespace sim {

void OptionChannel::fit(const char* identText) {
    if (*identText == '\0') return fit(std::uint8_t(' '), "");
    fit(std::uint8_t(identText[0]), identText + 1);
}

void OptionChannel::fit(std::uint8_t letter, const char* version) {
    std::array<std::uint8_t, 4> bytes{letter, ' ', ' ', ' '};
    std::copy_n(version, std::min<std::size_t>(std::strlen(version), 3), bytes.begin() + 1);
    ident = bytes;
}

void ActuatorModel::setVersion(const char* text) {
    version.fill(' ');
    const std::size_t n = std::min<std::size_t>(std::strlen(text), version.size());
    std::copy_n(text, n, version.begin());
}

void ActuatorModel::fillEventLog(int events) {
    events = std::max(events, 0);
    for (int b = 0; b < kEventBlocks; ++b) logBlocks[std::size_t(b)].fill(0);
    for (int n = 0; n < events; ++n) {
        const int slot = n % kEventRecords;
        const auto record = eventRecord(n);
        auto& block = logBlocks[std::size_t(slot / 8)];
        std::copy(record.begin(), record.end(), block.begin() + (slot % 8) * kRecordSize);
    }
    const int next = events % kEventRecords;
    setLogPointer(std::uint8_t((next % 8) * kRecordSize), std::uint8_t(next / 8), events >= kEventRecords);
}

std::array<std::uint8_t, ActuatorModel::kRecordSize> ActuatorModel::eventRecord(int n) {
    const std::uint32_t position = std::uint32_t(1000 + 37 * n) & 0xFFFFFF;
    const std::uint32_t clock = 100000u + 240u * std::uint32_t(n);  // four counts a second
    return {byteOf(position, 0), byteOf(position, 1), byteOf(position, 2),
            byteOf(clock, 0),    byteOf(clock, 1),    byteOf(clock, 2),
            byteOf(clock, 3),    std::uint8_t(n % 2 ? 0x20 : 0x10),  // StatusA: local open / close
            std::uint8_t(0x02),  // StatusB: open limit
            std::uint8_t(0x02),  // StatusC: mains good
            std::uint8_t(n & 0xFF),  // relay contacts
            std::uint8_t(0),
            std::uint8_t(n % 101),  // position %
            std::uint8_t((n * 7) % 100),  // torque %
            std::uint8_t(25),  // temperature, degrees C
            std::uint8_t(0)};
}

void ActuatorModel::setLogPointer(std::uint8_t offset, std::uint8_t currentBlock, bool wrapped) {
    auto& block = logBlocks[kPointerBlock];
    block[0] = offset;
    block[1] = currentBlock;
    block[2] = wrapped ? 1 : 0;
}

}  // namespace sim
