/*
 * Builds the hex texts and lamp mask for the test page's display and lamp requests, and turns the
 * battery flags into a label and bar. The functions are independent of each other and hold no
 * state; CycleSegments and the pattern table both supply Segments that SegmentsCommand can encode.
 */
#include "app/pages/monitor/TestPageFrames.h"

#include "app/common/UtilityFuncs.h"

namespace TestPageFrames {

const std::array<DisplayPattern, kPatternCount> kPatterns{{
    {{0xFF, 0xFF, 0xFF, 0xFF}, "LCD All On failed", 0xFF, 0xFF, "LCD All On failed"},
    {{0x00, 0x00, 0x00, 0x00}, "LCD All Off failed", 0x00, 0x00, "LCD All Off failed"},
    {{0x00, 0x00, 0x00, 0x00}, "LCD All Off failed", 0xFF, 0xFF, "Icons on failed"},
    {{0x30, 0x06, 0x30, 0x06}, "LCD Fully Closed failed", 0x00, 0x01, "LCD Fully Closed failed"},
    {{0x01, 0x01, 0x08, 0x08}, "LCD Fully Open failed", 0x00, 0x06, "LCD Fully Open failed"},
}};

const std::array<std::uint8_t, 10> kDigitSegments{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x27, 0x7F, 0x6F};

Segments CycleSegments(int step) {
    Segments segments{};
    for (int i = 0; i < 4; ++i) {
        // Adding 10 after the first remainder keeps the index in 0 to 9 for a negative step as
        // well: step -1 starts at digit 9.
        const int digit = ((step + i) % 10 + 10) % 10;
        segments[std::size_t(i)] = kDigitSegments[std::size_t(digit)];
    }
    return segments;
}

QString SegmentsCommand(const Segments& segments) {
    QString hex = QStringLiteral("0F");
    // The bytes follow in array order, so step 0 of the cycle appends 0x3F, 0x06, 0x5B and 0x4F.
    for (const std::uint8_t b : segments) hex += UtilityFuncs::FormatHexByte(b);
    return hex;
}

QString SymbolsCommand(std::uint8_t symbol1, std::uint8_t symbol2) {
    return QStringLiteral("0E01") + UtilityFuncs::FormatHexByte(symbol1) + UtilityFuncs::FormatHexByte(symbol2) +
           QStringLiteral("00");
}

std::uint8_t LampMask(const std::array<bool, 4>& ticked) {
    std::uint8_t mask = 0;
    for (std::size_t i = 0; i < ticked.size(); ++i)
        if (ticked[i]) mask = std::uint8_t(mask | (1u << i));
    return mask;
}

BatteryVerdict BatteryResult(std::uint8_t flags) {
    // The order decides when both bits are set: 0x03 returns the flat verdict. Higher bits are
    // ignored.
    if (flags & 0x01) return {QStringLiteral("Battery Flat"), 0xFF0000, 0.1};
    if (flags & 0x02) return {QStringLiteral("Battery Low"), 0xFF8000, 0.25};
    return {QStringLiteral("Battery OK"), 0x00FF00, 0.75};
}

}  // namespace TestPageFrames
