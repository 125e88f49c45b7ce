/*
 * Moves settings between the configuration image EEPROMImage and the settings variables, in both
 * directions. Unpacking overwrites the variables from the image; packing writes them into a
 * private copy, which replaces the image only if every value fitted its bytes. Both directions use
 * the same byte indexes, so a change to one needs the same change in the other. SettingsVersion,
 * CountsPerTurn and ClosedLimitCount are read here but not set, so they must be right before
 * either call.
 */
#include "app/config/SettingsPacking.h"

#include <cmath>

#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/comms/LinkGate.h"

namespace ConfigControlSettings {

namespace {

using EEPromDatDefs::Image;
namespace Saved = GetAndSaveSettings;

constexpr std::int16_t kSecondGeneration = 4;
// Largest count that three bytes hold, 16777215.
constexpr double kMaxCount = 0xFFFFFF;

// The caller names both indexes because the byte order differs between settings: CtrlConfig has
// its high byte at the higher index, VelanErrorComp at the lower. High byte 1 and low byte 2 give
// 258.
std::int32_t word(const Image& img, int high, int low) { return 256 * img[std::size_t(high)] + img[std::size_t(low)]; }

// Writes settings into a copy of the image. The first value that does not fit its bytes is
// recorded and nothing further is written; the caller then drops the copy.
class Packer {
public:
    explicit Packer(const Image& base) : image_(base) {}

    // The value arrives wide so that a negative or too large one is still seen as such before it
    // is narrowed to a byte.
    void byte(int index, std::int64_t value, const char* field) {
        if (!fits(value, 0xFF, field)) return;
        image_[std::size_t(index)] = std::uint8_t(value);
    }
    // A 16-bit value; the two indexes are given high byte first.
    void word(int highIndex, int lowIndex, std::int64_t value, const char* field) {
        if (!fits(value, 0xFFFF, field)) return;
        image_[std::size_t(highIndex)] = std::uint8_t(value >> 8);
        image_[std::size_t(lowIndex)] = std::uint8_t(value & 0xFF);
    }
    // A 24-bit count, low byte first from index.
    void count(int index, double value, const char* field) {
        if (!failed_.isEmpty()) return;
        // Tested before the cast below, because converting a double outside the integer's range is
        // undefined. A count of 70000 is then stored as 112, 17, 1.
        if (!std::isfinite(value) || value < 0 || value > kMaxCount) {
            failed_ = QLatin1String(field);
            return;
        }
        const auto c = static_cast<std::uint32_t>(value);
        image_[std::size_t(index)] = std::uint8_t(c & 0xFF);
        image_[std::size_t(index + 1)] = std::uint8_t((c >> 8) & 0xFF);
        image_[std::size_t(index + 2)] = std::uint8_t((c >> 16) & 0xFF);
    }

    const Image& image() const { return image_; }
    const QString& failedField() const { return failed_; }

private:
    // An earlier failure is tested first, so the name kept is that of the first bad field, in the
    // order of the calls.
    bool fits(std::int64_t value, std::int64_t max, const char* field) {
        if (!failed_.isEmpty()) return false;
        if (value >= 0 && value <= max) return true;
        failed_ = QLatin1String(field);
        return false;
    }

    Image image_;
    // Empty means that everything has fitted so far, so each field name passed in must be
    // non-empty.
    QString failed_;
};

}  // namespace

void UnpackEEPROMImage() {
    const Image& img = EEPromDatDefs::EEPROMImage;
    auto at = [&img](int i) { return img[std::size_t(i)]; };

    CLTor = at(298);
    OPTor = at(299);
    // The two arrays alternate in groups of four: with k = 1, byte 301 goes to AFUNDat[1], 305 to
    // RelPos[1], 309 to AFUNDat[5] and 313 to RelPos[5].
    for (int k = 0; k < 4; ++k) {
        AFUNDat[std::size_t(k)] = at(300 + k);
        RelPos[std::size_t(k)] = at(304 + k);
        AFUNDat[std::size_t(k + 4)] = at(308 + k);
        RelPos[std::size_t(k + 4)] = at(312 + k);
    }
    BoostInhib = at(270);
    Konfig3 = at(319);
    Konfig = at(317);
    Konfig2 = at(318);
    CtrlConfig = word(img, 322, 321);
    Clcntrl2 = at(323);
    InClosePos = at(334);
    InOpenPos = at(333);
    InOnTime = at(332);
    InOffTime = at(331);
    InPreScale = at(329);
    Saved::TurnsCount = at(324) + 256.0 * at(325) + 65536.0 * at(326);
    // Turns are measured from the closed limit: count 1500, limit 1000 and 50 counts per turn give
    // 10. Packing does the reverse, 10 * 50 + 1000.
    Turns = (Saved::TurnsCount - Saved::ClosedLimitCount) / Saved::CountsPerTurn;
    Saved::ActuatorPassword = at(Saved::kActuatorPasswordIndex);
    // The cast restores the sign: a byte of 253 is read as -3.
    Saved::ProfileOpenQuadratic = std::int8_t(at(262));
    Saved::ProfileOpenLinear = std::int8_t(at(263));
    Saved::ProfileOpenConstant = std::int8_t(at(264));
    Saved::ProfileOpenStall = at(265);
    Saved::ProfileCloseQuadratic = std::int8_t(at(266));
    Saved::ProfileCloseLinear = std::int8_t(at(267));
    Saved::ProfileCloseConstant = std::int8_t(at(268));
    Saved::ProfileCloseStall = at(269);
    // Bytes 298 and 299 also fill CLTor and OPTor above; packing writes them from those two
    // variables.
    Saved::ProfileCloseMinimum = at(298);
    Saved::ProfileOpenMinimum = at(299);

    // Below version 4 the variables that follow keep whatever they held, and packing leaves their
    // bytes alone.
    if (SettingsVersion < kSecondGeneration) return;
    VeskConfig = at(368);
    SpecialConfig = at(453);
    DisplayLanguage = at(369);
    VelanErrorComp = word(img, 454, 455);
    PSTimeout = word(img, 424, 425);
    PSEndPosition = at(423);
}

PackResult PackEEPROMImage() {
    Packer p(EEPromDatDefs::EEPROMImage);

    p.byte(298, CLTor, "CLTor");
    p.byte(299, OPTor, "OPTor");
    for (int k = 0; k < 4; ++k) {
        p.byte(300 + k, AFUNDat[std::size_t(k)], "AFUNDat");
        p.byte(304 + k, RelPos[std::size_t(k)], "RelPos");
        p.byte(308 + k, AFUNDat[std::size_t(k + 4)], "AFUNDat");
        p.byte(312 + k, RelPos[std::size_t(k + 4)], "RelPos");
    }
    p.byte(270, BoostInhib, "BoostInhib");
    p.byte(319, Konfig3, "Konfig3");
    p.byte(317, Konfig, "Konfig");
    p.byte(318, Konfig2, "Konfig2");
    p.word(322, 321, CtrlConfig, "CtrlConfig");
    p.byte(323, Clcntrl2, "Clcntrl2");
    p.byte(334, InClosePos, "InClosePos");
    p.byte(333, InOpenPos, "InOpenPos");
    p.byte(332, InOnTime, "InOnTime");
    p.byte(331, InOffTime, "InOffTime");
    p.byte(329, InPreScale, "InPreScale");
    // The count is rounded to the nearest integer, halves to even (the default rounding mode).
    const double turnsCount = Turns * Saved::CountsPerTurn + Saved::ClosedLimitCount;
    // The range test sees the rounded count, so 16777215.4 still fits.
    p.count(324, std::nearbyint(turnsCount), "Turns");
    p.byte(Saved::kActuatorPasswordIndex, Saved::ActuatorPassword, "ActuatorPassword");
    // Signed values go in as their unsigned byte, -3 as 253, since the packer refuses negatives.
    p.byte(262, std::uint8_t(Saved::ProfileOpenQuadratic), "ProfileOpenQuadratic");
    p.byte(263, std::uint8_t(Saved::ProfileOpenLinear), "ProfileOpenLinear");
    p.byte(264, std::uint8_t(Saved::ProfileOpenConstant), "ProfileOpenConstant");
    p.byte(265, Saved::ProfileOpenStall, "ProfileOpenStall");
    p.byte(266, std::uint8_t(Saved::ProfileCloseQuadratic), "ProfileCloseQuadratic");
    p.byte(267, std::uint8_t(Saved::ProfileCloseLinear), "ProfileCloseLinear");
    p.byte(268, std::uint8_t(Saved::ProfileCloseConstant), "ProfileCloseConstant");
    p.byte(269, Saved::ProfileCloseStall, "ProfileCloseStall");

    if (SettingsVersion >= kSecondGeneration) {
        p.byte(368, VeskConfig, "VeskConfig");
        p.byte(369, DisplayLanguage, "DisplayLanguage");
        p.word(454, 455, VelanErrorComp, "VelanErrorComp");
        p.byte(453, SpecialConfig, "SpecialConfig");
        p.word(424, 425, PSTimeout, "PSTimeout");
        p.byte(423, PSEndPosition, "PSEndPosition");
    }

    // On failure the image, its origin stamp and TurnsCount are all still as they were, and the
    // caller gets the field's name.
    if (!p.failedField().isEmpty()) return PackResult{false, p.failedField()};
    EEPromDatDefs::EEPROMImage = p.image();
    // The image now holds the settings: settings from an earlier link make it unsendable too.
    LinkGate::NoteFilledFrom(LinkGate::Read::EepromImage, LinkGate::Read::Settings);
    // Kept unrounded, while the image holds the whole count; the next unpack replaces it with that
    // whole count.
    Saved::TurnsCount = turnsCount;
    return PackResult{};
}

}  // namespace ConfigControlSettings
