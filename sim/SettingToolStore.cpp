/*
 * Holds the setting tool's stored contents and builds the bytes of a datalog. The lookups turn
 * 1-based numbers into pointers to the store's own entries, so a caller fills or clears a slot
 * through the pointer. The bitmaps and the reformatting work on those same optionals, and an entry
 * without a value is an empty slot.
 */
#include "sim/SettingToolStore.h"

#include "sim/DataBlock.h"

namespace sim {

std::optional<ToolConfiguration>* SettingToolStore::configuration(int slot) {
    return slot >= 1 && slot <= kConfigSlots ? &configurations[std::size_t(slot - 1)] : nullptr;
}

std::optional<ToolDatalog>* SettingToolStore::datalog(int file) {
    return file >= 1 && file <= kDatalogSlots ? &datalogs[std::size_t(file - 1)] : nullptr;
}

std::uint8_t SettingToolStore::configBitmapLow() const {
    std::uint8_t bits = 0;
    for (int i = 0; i < 8; ++i)
        if (configurations[std::size_t(i)]) bits |= std::uint8_t(1 << i);
    return bits;
}

std::uint8_t SettingToolStore::configBitmapHigh() const {
    std::uint8_t bits = 0;
    for (int i = 8; i < kConfigSlots; ++i)
        if (configurations[std::size_t(i)]) bits |= std::uint8_t(1 << (i - 8));
    return bits;
}

std::uint8_t SettingToolStore::datalogBitmap() const {
    std::uint8_t bits = 0;
    for (int i = 0; i < kDatalogSlots; ++i)
        if (datalogs[std::size_t(i)]) bits |= std::uint8_t(1 << i);
    return bits;
}

void SettingToolStore::setFormat(std::uint8_t newFormat) {
    newFormat &= kProgramPartition | kServiceMode;
    // XOR leaves the bits that change: 0x01 to 0x03 gives 0x02, which the mask drops, so the
    // contents stay; 0x01 to 0x02 gives 0x03 and erases them.
    if ((newFormat ^ format) & kProgramPartition) {
        for (auto& c : configurations) c.reset();
        for (auto& d : datalogs) d.reset();
        program.clear();
    }
    format = newFormat;
}

QByteArray SettingToolStore::datalogBytes(const ToolDatalog& log) {
    QByteArray bytes(log.configuration.version.data(), 4);
    const QByteArrayView image(log.configuration.image);
    // The blocks are built afresh from the image; recordBlocks plays no part here, even when it is
    // filled.
    for (int k = 0; k < 4; ++k) bytes += makeDataBlock(std::uint8_t(k), image.sliced(k * kBlockDataSize, kBlockDataSize));
    return bytes + log.data;
}

QByteArray SettingToolStore::makeDatalogData(int blocks, std::uint32_t clockCount) {
    QByteArray data;
    QByteArray content(kBlockDataSize, '\0');
    for (int n = 0; n < blocks; ++n) {
        // Block 0 starts at 0 and block 1 at 3, so neighbouring blocks differ in data as well as
        // in number.
        for (int i = 0; i < kBlockDataSize; ++i) content[i] = char((n * 3 + i) & 0xFF);
        data += makeDataBlock(std::uint8_t(n), content);
    }
    for (int i = 0; i < 4; ++i) data.append(char(byteOf(clockCount, i)));
    return data;
}

}  // namespace sim
