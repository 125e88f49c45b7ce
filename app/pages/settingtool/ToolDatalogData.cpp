/*
 * Turns the raw bytes of a setting-tool transfer into a configuration image, a datalog image and
 * finally the bytes of a .dfg file. ChunkLength and ChunkOffset give the bounds of each block;
 * FormatEEpromData then reads the first 528 bytes and FormatDLData what follows. ToolDfgBytes
 * joins both results. One transfer needs the same `big` throughout, since it decides where the
 * records end and the clock count lies.
 */
#include "app/pages/settingtool/ToolDatalogData.h"

#include <QSaveFile>
#include <cmath>

#include "app/pages/datalog/DfgFile.h"

namespace ToolDatalogData {

namespace {
constexpr int kDataBlockLength = 131;
constexpr char kCr = 0x0D;
}  // namespace

Layout LayoutOf(bool big) { return big ? Layout{57, 402, 218} : Layout{41, 341, 155}; }

int ChunkLength(int block, bool big) {
    if (block <= 1) return kFirstBlockLength;
    const Layout layout = LayoutOf(big);
    return block == layout.lastBlock ? layout.lastLength : kBlockLength;
}

// Block 1 is longer than the others and is counted apart: block 3 starts at 528 + 512 = 1040.
int ChunkOffset(int block) { return block <= 1 ? 0 : kFirstBlockLength + (block - 2) * kBlockLength; }

FirstBlock FormatEEpromData(std::span<const std::uint8_t> received) {
    FirstBlock first;
    for (int i = 0; i < 4 && i < int(received.size()); ++i) first.version += QChar(char16_t(received[std::size_t(i)]));
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 128; ++i) {
            // The 5 skips the version characters and the first block number. The last byte taken
            // is 5 + 393 + 127 = 525, with two CRC bytes behind it; bytes that did not arrive stay
            // zero.
            const std::size_t from = std::size_t(5 + kDataBlockLength * k + i);
            if (from < received.size()) first.image[std::size_t(k * 128 + i)] = received[from];
        }
    return first;
}

QByteArray FormatDLData(std::span<const std::uint8_t> received, bool big) {
    const Layout layout = LayoutOf(big);
    QByteArray image;
    image.reserve(layout.recordBytes() + 4);
    const int available = std::max(0, int(received.size()) - kFirstBlockLength);
    const int length = std::min(layout.dataBytes(), available);
    for (int i = 0; i < length; ++i) {
        image += char(received[std::size_t(kFirstBlockLength + i)]);
        // A data block cut short by missing input gets no CR.
        if ((i + 1) % kDataBlockLength == 0 && i < layout.dataBlocks * kDataBlockLength) image += kCr;
    }
    return image;
}

std::uint32_t CounterOf(const QByteArray& datalogImage, bool big) {
    const int at = LayoutOf(big).recordBytes();
    std::uint32_t counter = 0;
    // Builds from the highest byte down, a missing byte counting as zero: 10 0E 00 00 (hex) gives
    // 3600.
    for (int i = 3; i >= 0; --i)
        counter = (counter << 8) | (at + i < datalogImage.size() ? std::uint8_t(datalogImage[at + i]) : 0u);
    return counter;
}

ToolSync SyncOf(std::uint32_t counter, const QDateTime& now, int softwareType) {
    double d = double(QDate(1989, 1, 1).daysTo(now.date())) * 86400.0 + QTime(0, 0).secsTo(now.time());
    // Type 0 is scaled too. One day after the start, 86400 becomes 88474; with a counter of 3600
    // (900 s) Sync is 87574, against 85500 for type 4.
    if (softwareType <= 3) d = std::nearbyint(d * 32768.0 / 32000.0);
    const double quarter = double(counter) / 4.0;
    return {static_cast<long long>(std::fabs(std::nearbyint(d - quarter))), static_cast<long long>(std::nearbyint(quarter))};
}

QByteArray ToolDfgBytes(const QString& fileTitle, const QDateTime& now, const QString& version,
                        const EEPromDatDefs::Image& image, const QByteArray& datalogImage, bool big, int softwareType) {
    DfgFile::DfgHeader h;
    h.writtenAt = now;
    // Relay settings and positions S1-S4, then S5-S8, as the image holds them (bytes 300-315).
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < 4; ++i) {
            h.relaySettings[std::size_t(4 * half + i)] = image[std::size_t(300 + 8 * half + i)];
            h.relayPositions[std::size_t(4 * half + i)] = image[std::size_t(304 + 8 * half + i)];
        }
    h.controlConfiguration = std::uint16_t(image[321] | (image[322] << 8));
    h.strokeTimeConstant = image[291];
    h.positionData = {image[324], image[325], image[326]};
    const ToolSync sync = SyncOf(CounterOf(datalogImage, big), now, softwareType);
    h.givenSync = DfgFile::SyncFields{sync.sync, sync.rtc};
    h.givenSoftwareText = version;
    QByteArray bytes = DfgFile::HeaderBytes(fileTitle, h);
    bytes += datalogImage.left(LayoutOf(big).recordBytes());
    return bytes;
}

bool WriteToolDfg(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    // The commit is reached only after a whole write; otherwise the save file is discarded when it
    // goes out of scope.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
    if (error) *error = file.errorString();
    return false;
}

}  // namespace ToolDatalogData
