/*
 * Moves the six torque calibration values between box text, the configuration image and the
 * actuator's user RAM, with the TorqueCalibration struct as the form in the middle. Text is
 * range-checked on its way into the struct, so the later steps can split offsets into bytes and
 * narrow numbers without checking again. The image and the actuator share one set of RAM addresses
 * and the same byte helpers, which keeps their layouts in step. The gain is merged into its byte
 * on both routes, because the other six bits belong to other settings.
 */
#include "app/pages/eeprom/TorqueCalibration.h"

#include <cmath>
#include <type_traits>

#include "app/comms/CommFuncs.h"
#include "app/comms/EepromWrites.h"

namespace TorqueCal {
namespace {

// User RAM addresses; the configuration image holds the same byte at 256 + address.
constexpr int kClOffsetRam = 15;   // 15 low, 16 high, 17 AclScale
// Address 17 is also the third byte of the block that starts at kClOffsetRam, so AclScale can be
// reached through either block.
constexpr int kScalesRam = 17;     // 17 AclScale, 18 ClScale, 19 Normalisation
constexpr int kClScaleRam = 18;
constexpr int kAclOffsetRam = 31;  // 31 low, 32 high
constexpr int kGainRam = 26;
constexpr std::uint8_t kGainBits = 0x03;

// Turns a RAM address into an index of the image, so that the address constants serve both.
int image(int ram) { return EEPromDatDefs::ImageIndexOfRam(ram); }

// Low byte first: low 52 and high 18 give 52 + 256 x 18 = 4660.
std::int32_t wordOf(std::uint8_t low, std::uint8_t high) { return low + 256 * high; }

// Replaces bits 0-1 and keeps bits 2-7: byte 0xA5 with gain 2 becomes 0xA4 | 0x02 = 0xA6. A gain
// above 3 would lose its upper bits here, which is why the text conversion refuses one.
std::uint8_t withGain(std::uint8_t byte, std::uint8_t gain) {
    return std::uint8_t((byte & ~kGainBits) | (gain & kGainBits));
}

}  // namespace

std::uint8_t LowByte(std::int32_t value) { return std::uint8_t(value & 0xFF); }

// Undoes wordOf together with LowByte for 0-65535: 4660 gives 18 here and 52 there. Outside that
// range the pair does not come back: -1 gives high 0 and low 255, which reads as 255.
std::uint8_t HighByte(std::int32_t value) { return std::uint8_t((value / 256) & 0xFF); }

// The range is asked about only after the reading has failed, to choose between the two error
// numbers. The value is 0 on failure, so test the error before using it.
WholeNumber WholeNumberFromText(const QString& text, std::int64_t low, std::int64_t high) {
    const NumberEntry::Rule rule = NumberEntry::WholeRule(QString(), low, high);
    const NumberEntry::Reading whole = NumberEntry::Read(text, rule);
    if (whole) return {whole.whole(), 0};
    return {0, NumberEntry::OutOfRange(text, rule) ? kOverflow : kTypeMismatch};
}

NumberEntry::Rule OffsetRule(bool clockwise) {
    return NumberEntry::WholeRule(clockwise ? QStringLiteral("Clockwise Offset") : QStringLiteral("Anti-Clockwise Offset"),
                                  0, kMaxOffset);
}

NumberEntry::Rule ScaleRule(bool clockwise) {
    return NumberEntry::WholeRule(clockwise ? QStringLiteral("Clockwise Scale") : QStringLiteral("Anti-Clockwise Scale"),
                                  0, 255);
}

NumberEntry::Rule NormalisationRule() { return NumberEntry::WholeRule(QStringLiteral("Normalisation Factor"), 0, 255); }

NumberEntry::Rule GainRule() { return NumberEntry::WholeRule(QStringLiteral("ADC Gain selection"), 0, kMaxGainCode); }

ParsedCalibration CalibrationFromTexts(const CalibrationTexts& texts) {
    ParsedCalibration parsed;
    // Keeps the first error: once one is set, later calls leave their fields alone. Fields taken
    // before it are already filled, so the values are complete only when the error is 0.
    const auto take = [&parsed](const WholeNumber& number, auto& field) {
        if (parsed.error != 0) return;
        if (!number) {
            parsed.error = number.error;
            return;
        }
        // The field's own type is the target of the cast; the ranges checked in the calls below
        // make the narrowing lossless.
        field = static_cast<std::remove_reference_t<decltype(field)>>(number.value);
    };
    // The order of these calls decides which error is reported. With 70000 as the clockwise offset
    // and letters as a scale, the result is kOverflow, not kTypeMismatch.
    take(OffsetFromText(texts.clOffset), parsed.values.ClOffset);
    take(OffsetFromText(texts.aclOffset), parsed.values.AclOffset);
    take(ByteFromText(texts.aclScale), parsed.values.AclScale);
    take(ByteFromText(texts.clScale), parsed.values.ClScale);
    take(ByteFromText(texts.normalisation), parsed.values.Normalisation);
    take(WholeNumberFromText(texts.adcGain, 0, kMaxGainCode), parsed.values.AdcGain);
    return parsed;
}

// The texts are matched to the members of CalibrationTexts by position, and all are QString, so a
// swapped pair would still compile. Keep the order of the declaration.
CalibrationTexts TextsOf(const TorqueCalibration& v) {
    return {QString::number(v.ClOffset),      QString::number(v.AclScale), QString::number(v.ClScale),
            QString::number(v.Normalisation), QString::number(v.AdcGain),  QString::number(v.AclOffset)};
}

TorqueCalibration CalibrationFromImage(const EEPromDatDefs::Image& im) {
    TorqueCalibration v;
    v.ClOffset = wordOf(im[image(kClOffsetRam)], im[image(kClOffsetRam + 1)]);
    v.AclScale = im[image(kScalesRam)];
    v.ClScale = im[image(kClScaleRam)];
    v.Normalisation = im[image(kClScaleRam + 1)];
    // The mask drops the neighbouring settings, so that the gain is a plain code 0-3.
    v.AdcGain = im[image(kGainRam)] & kGainBits;
    v.AclOffset = wordOf(im[image(kAclOffsetRam)], im[image(kAclOffsetRam + 1)]);
    return v;
}

void CalibrationToImage(const TorqueCalibration& v, EEPromDatDefs::Image& im) {
    im[image(kClOffsetRam)] = LowByte(v.ClOffset);
    im[image(kClOffsetRam + 1)] = HighByte(v.ClOffset);
    im[image(kScalesRam)] = v.AclScale;
    im[image(kClScaleRam)] = v.ClScale;
    im[image(kClScaleRam + 1)] = v.Normalisation;
    im[image(kAclOffsetRam)] = LowByte(v.AclOffset);
    im[image(kAclOffsetRam + 1)] = HighByte(v.AclOffset);
    // Held by reference, so the merged byte goes back into the image with bits 2-7 as they were.
    auto& gainByte = im[image(kGainRam)];
    gainByte = withGain(gainByte, v.AdcGain);
}

QString ReadFailedText() { return QStringLiteral("Failed to get torque calibration - check comms."); }

QString WriteFailedText(int error) {
    return QStringLiteral("Failed to set torque calibration - check comms. ") + QString::number(error);
}

QString DefaultsRefusedText(const QStringList& boxes, bool save) {
    // value(0) gives an empty string for an empty list, where indexing would be out of bounds.
    QString named = boxes.value(0);
    // The last name is joined with "and", those before it with commas: three boxes read as "A, B
    // and C".
    for (qsizetype i = 1; i < boxes.size(); ++i)
        named += (i + 1 == boxes.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) + boxes[i];
    return (save ? QStringLiteral("The file was not saved: ") : QStringLiteral("Nothing was set: ")) + named +
           (boxes.size() == 1 ? QStringLiteral(" shows") : QStringLiteral(" show")) +
           QStringLiteral(" this window's defaults, which were neither read from an actuator nor entered. Use Get "
                          "Calibration Values (or Load Calibration Values), or enter the values, before ") +
           (save ? QStringLiteral("saving.") : QStringLiteral("setting."));
}

// Fills the struct from four reads of three bytes each. The three buffers are reused, so each
// value must be copied out before the next read. A failed read returns nothing at all, so a caller
// cannot take a half-filled calibration.
std::optional<TorqueCalibration> ReadCalibration() {
    TorqueCalibration v;
    CommFuncs::Byte b1 = 0, b2 = 0, b3 = 0;
    if (!CommFuncs::PeekUserRam3Bytes(kClOffsetRam, b1, b2, b3)) return std::nullopt;
    v.ClOffset = wordOf(b1, b2);
    v.AclScale = b3;
    if (!CommFuncs::PeekUserRam3Bytes(kClScaleRam, b1, b2, b3)) return std::nullopt;
    v.ClScale = b1;
    v.Normalisation = b2;
    // The reads come in threes; the third byte of this one, and the last two of the gain read, are
    // not used.
    if (!CommFuncs::PeekUserRam3Bytes(kAclOffsetRam, b1, b2, b3)) return std::nullopt;
    v.AclOffset = wordOf(b1, b2);
    if (!CommFuncs::PeekUserRam3Bytes(kGainRam, b1, b2, b3)) return std::nullopt;
    v.AdcGain = b1 & kGainBits;
    return v;
}

bool WriteCalibration(const TorqueCalibration& v) {
    // The gain shares its byte with other settings: read it first, so that only its two bits
    // change.
    CommFuncs::Byte gainByte = 0, unused1 = 0, unused2 = 0;
    // Done before the unprotect request, so a failure here leaves without having touched the
    // protection.
    if (!CommFuncs::PeekUserRam3Bytes(kGainRam, gainByte, unused1, unused2)) return false;
    return EepromWrites::WithEepromUnprotected([&] {
        // The && chain stops at the first write that is not confirmed, and nothing here takes back
        // the ones before it, so after a false the actuator may hold a mix of old and new values.
        // AclScale goes out twice because both three-byte blocks cover address 17; both must carry
        // the same value.
        return CommFuncs::PokeUserRam3Bytes(kClOffsetRam, LowByte(v.ClOffset), HighByte(v.ClOffset), v.AclScale) &&
               CommFuncs::PokeUserRam3Bytes(kScalesRam, v.AclScale, v.ClScale, v.Normalisation) &&
               CommFuncs::PokeUserRam1Byte(kAclOffsetRam, LowByte(v.AclOffset)) &&
               CommFuncs::PokeUserRam1Byte(kAclOffsetRam + 1, HighByte(v.AclOffset)) &&
               CommFuncs::PokeUserRam1Byte(kGainRam, withGain(gainByte, v.AdcGain));
    });
}

}  // namespace TorqueCal
