#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "app/common/EEPromDatDefs.h"
#include "app/common/NumberEntry.h"

// The six values with which the actuator turns its torque transducer's ADC reading into torque:
// an offset (the ADC count at zero torque) and a scale for each direction, a normalisation
// exponent and the ADC gain code. A scale is chosen so that
// (ADC count at rated thrust - offset) x scale / 2^Normalisation = 100.
//
// They live in the actuator's user RAM (ClOffset 15-16, AclScale 17, ClScale 18,
// Normalisation 19, gain in bits 0-1 of 26, AclOffset 31-32; words low byte first) and in the
// configuration image at 256 + the RAM address. Bits 2-7 of byte 26 / image 282 hold other
// settings and are never changed here.
struct TorqueCalibration {
    std::int32_t ClOffset = 0;   // 0-65535
    std::uint8_t AclScale = 0;
    std::uint8_t ClScale = 0;
    std::uint8_t Normalisation = 0;
    std::uint8_t AdcGain = 1;    // code 0-3
    std::int32_t AclOffset = 0;  // 0-65535

    bool operator==(const TorqueCalibration&) const = default;
};

namespace TorqueCal {

// Run-time error numbers that the calibration windows report.
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;

inline constexpr int kMaxGainCode = 3;

// The low and high byte of an offset: value AND 255, and value / 256 (truncated toward zero)
// AND 255.
std::uint8_t LowByte(std::int32_t value);
std::uint8_t HighByte(std::int32_t value);

// --- Text of the boxes ---

// A number typed in a box, as a whole number within low..high (the number-entry rule: blanks
// around it allowed, no fraction, nothing after it). Error kTypeMismatch when the text is no
// whole number, kOverflow when it is out of range.
struct WholeNumber {
    std::int64_t value = 0;
    int error = 0;
    explicit operator bool() const { return error == 0; }
};
WholeNumber WholeNumberFromText(const QString& text, std::int64_t low, std::int64_t high);
inline WholeNumber ByteFromText(const QString& text) { return WholeNumberFromText(text, 0, 255); }
// An offset: 0 to 65535, the two bytes it is stored in. A larger or negative number is refused:
// its bytes would make another number.
inline constexpr std::int64_t kMaxOffset = 65535;
inline WholeNumber OffsetFromText(const QString& text) { return WholeNumberFromText(text, 0, kMaxOffset); }

// The rules of the six value boxes, named by their captions.
NumberEntry::Rule OffsetRule(bool clockwise);
NumberEntry::Rule ScaleRule(bool clockwise);
NumberEntry::Rule NormalisationRule();
NumberEntry::Rule GainRule();

// The six boxes' texts.
struct CalibrationTexts {
    QString clOffset, aclScale, clScale, normalisation, adcGain, aclOffset;
};
struct ParsedCalibration {
    TorqueCalibration values;
    int error = 0;  // the first conversion error, 0 when every box converted
    explicit operator bool() const { return error == 0; }
};
// Offsets as whole numbers (OffsetFromText), scales and normalisation as bytes 0-255, the gain as a code
// 0-3 (only two bits hold it: a larger number would change the neighbouring settings' bits or
// be cut silently, so it is refused as out of range).
ParsedCalibration CalibrationFromTexts(const CalibrationTexts& texts);
CalibrationTexts TextsOf(const TorqueCalibration& values);

// --- The configuration image ---

TorqueCalibration CalibrationFromImage(const EEPromDatDefs::Image& image);
// Writes the six values into the image; only bits 0-1 of byte 282 take the gain.
void CalibrationToImage(const TorqueCalibration& values, EEPromDatDefs::Image& image);

// --- The actuator ---

// The messages of a failed read and of a failed write (with the run-time error number, 0 when
// only the write failed).
QString ReadFailedText();
QString WriteFailedText(int error);
// The message of a Set or a Save refused while boxes of the window show its defaults, which no
// actuator gave and nobody entered: names those boxes (their rules' names).
QString DefaultsRefusedText(const QStringList& boxes, bool save);

// Reads RAM 15-17, 18-20, 31-33 and 26; stops at the first read that gets no answer.
std::optional<TorqueCalibration> ReadCalibration();

// Writes the six values to RAM between the unprotect and protect requests: 15-17 (ClOffset,
// AclScale), 17-19 (AclScale, ClScale, Normalisation), 31 and 32 one byte each (AclOffset),
// and byte 26 with the gain in bits 0-1 and its other bits as read from the actuator just
// before. False when that read fails (nothing is written then) or at the first write the
// actuator does not confirm; the protect request follows in every case.
bool WriteCalibration(const TorqueCalibration& values);

}  // namespace TorqueCal
