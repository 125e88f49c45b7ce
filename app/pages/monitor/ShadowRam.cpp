/*
 * Holds a byte image of the actuator's change records, turns it into text, and builds the SRAM
 * fill request from three typed boxes. CopyFromBlocks fills the shared Image, RecordAt decodes one
 * record from it on demand, and ListText formats them all. Copying leaves ShadowReadTime alone;
 * the text functions take the clock count and read time from their caller.
 */
#include "app/pages/monitor/ShadowRam.h"

#include "app/common/TimeTexts.h"
#include "app/common/UtilityFuncs.h"

namespace ShadowRam {

std::array<std::uint8_t, kImageSize> Image{};
QDateTime ShadowReadTime;

void reset() {
    Image.fill(0);
    ShadowReadTime = QDateTime();
}

void CopyFromBlocks(const BlockStore& store) {
    for (int b = 0; b < kBlockCount; ++b) {
        const DataBlock& block = store.Block[std::size_t(kFirstBlock + b)];
        // Byte 0 of a block is not data, so data byte i is read from index 1 + i; block 129 starts
        // at image offset 128.
        for (int i = 0; i < kBlockData; ++i) Image[std::size_t(b * kBlockData + i)] = block[std::size_t(1 + i)];
    }
}

// n is not checked here: record 84 takes bytes 672 to 679, and the image bytes from 680 on belong
// to no record.
Record RecordAt(int n) {
    const auto at = [n](int k) { return Image[std::size_t(n * kRecordSize + k)]; };
    // Each byte is widened to unsigned before its shift, so the top one cannot reach a sign bit;
    // 10 27 00 00 gives 10000.
    const std::uint32_t clock = std::uint32_t(at(3)) | std::uint32_t(at(4)) << 8 | std::uint32_t(at(5)) << 16 |
                                std::uint32_t(at(6)) << 24;
    return {at(0), at(1), at(2), clock};
}

QString ChangeTime(const Record& record, double clockNow, const QDateTime& readTime) {
    // In floating point: a record's count may exceed the count read, giving negative ticks.
    return UtilityFuncs::ModTime(readTime, clockNow - double(record.clockCount));
}

QString ListText(double clockNow, const QDateTime& readTime) {
    QString list;
    for (int n = 0; n < kRecordCount; ++n) {
        const Record r = RecordAt(n);
        list += QString::number(r.updates) + QLatin1Char('\t') + UtilityFuncs::FormatHexByte(r.oldValue) +
                QLatin1Char('\t') + UtilityFuncs::FormatHexByte(r.newValue) + QLatin1Char('\t') +
                ChangeTime(r, clockNow, readTime) + QStringLiteral("\r\n");
    }
    return list;
}

NumberEntry::Rule RecordRule() { return NumberEntry::WholeRule(QStringLiteral("RAM address"), 0, kRecordCount - 1); }

std::optional<int> RecordNumber(const QString& text) {
    const NumberEntry::Reading reading = NumberEntry::Read(text, RecordRule());
    if (!reading) return std::nullopt;
    return int(reading.whole());
}

}  // namespace ShadowRam

namespace SramFill {

NumberEntry::Rule StartRule() { return NumberEntry::HexRule(QStringLiteral("Start Block"), 0, 0xFF); }
NumberEntry::Rule EndRule() { return NumberEntry::HexRule(QStringLiteral("End Block"), 0, 0xFE); }
NumberEntry::Rule ValueRule() { return NumberEntry::HexRule(QStringLiteral("Fill Value"), 0, 0xFF); }

std::optional<Request> FromEntries(const QString& start, const QString& end, const QString& value) {
    const NumberEntry::Reading first = NumberEntry::Read(start, StartRule());
    const NumberEntry::Reading last = NumberEntry::Read(end, EndRule());
    const NumberEntry::Reading fill = NumberEntry::Read(value, ValueRule());
    if (!first || !last || !fill) return std::nullopt;
    // Boxes 10, 1F and FF give 0x10, 0x20 and 0xFF.
    return Request{std::uint8_t(first.whole()), std::uint8_t(last.whole() + 1), std::uint8_t(fill.whole())};
}

}  // namespace SramFill
