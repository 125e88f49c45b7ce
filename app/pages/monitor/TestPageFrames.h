#pragma once
#include <QString>
#include <array>
#include <cstdint>

// What the test page sends to the actuator's display and lamps, and how it reads the battery
// test's answer. The display requests go as raw commands: the hex text of the function code and
// four parameter bytes, framed by BuildHexCommand.
namespace TestPageFrames {

using Segments = std::array<std::uint8_t, 4>;  // one byte per display digit, bit i = segment i

// One of the fixed display patterns: the four segment bytes (function 0x0F), then the two symbol
// bytes (function 0x0E, sub-code 0x01), each with the message shown when its request fails.
struct DisplayPattern {
    Segments segments;
    const char* segmentsFailure;
    std::uint8_t symbol1;
    std::uint8_t symbol2;
    const char* symbolsFailure;
};

// The patterns of the display buttons 0 to 4: all segments on, all off, symbols only, the
// "fully closed" and the "fully open" pictures.
inline constexpr int kPatternCount = 5;
extern const std::array<DisplayPattern, kPatternCount> kPatterns;

// Segment bytes of the digits 0 to 9.
extern const std::array<std::uint8_t, 10> kDigitSegments;

// Step `step` of the digit cycle: the digits step, step + 1, step + 2 and step + 3, each
// modulo 10 (step 0 shows 0 1 2 3, step 9 shows 9 0 1 2).
Segments CycleSegments(int step);

// The raw command texts: "0F" and the four segment bytes; "0E01", the two symbol bytes and "00".
QString SegmentsCommand(const Segments& segments);
QString SymbolsCommand(std::uint8_t symbol1, std::uint8_t symbol2);

// The lamp mask: bit i set for each ticked lamp i (0 red, 1 green, 2 yellow, 3 red IR).
std::uint8_t LampMask(const std::array<bool, 4>& ticked);

// The battery test's verdict from the first reply data byte: bit 0 flat (it wins over bit 1),
// bit 1 low, else OK; the label's colour as 0xRRGGBB and the charge bar's height as a share of
// the battery body's.
struct BatteryVerdict {
    QString text;
    std::uint32_t rgb;
    double barShare;
};
BatteryVerdict BatteryResult(std::uint8_t flags);

}  // namespace TestPageFrames
