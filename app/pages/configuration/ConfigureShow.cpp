/*
 * Gathers the settings into a ShowSource, from the live variables or from the defaults in an
 * image, and translates its raw bytes and bits into control states. Both sources fill the same
 * structure, so the translating functions need not know which was used. They keep no state; a
 * value with no matching control state gives none, a fallback or a ShowError, depending on the
 * function.
 */
#include "app/pages/configuration/ConfigureShow.h"

#include "app/common/ConfigControlSettings.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/UtilityFuncs.h"

namespace ConfigureShow {

namespace {
constexpr int kTripOnEntries = 31;
constexpr int kTorqueMin = 40;
constexpr int kTorqueMax = 100;
constexpr int kProfiled = 128;
}  // namespace

ShowSource currentSource() {
    namespace C = ConfigControlSettings;
    ShowSource s;
    s.AFUNDat = C::AFUNDat;
    s.RelPos = C::RelPos;
    s.CLTor = C::CLTor;
    s.OPTor = C::OPTor;
    s.Konfig = C::Konfig;
    s.CtrlConfig = C::CtrlConfig;
    s.Clcntrl2 = C::Clcntrl2;
    s.Konfig2 = C::Konfig2;
    s.InClosePos = C::InClosePos;
    s.InOpenPos = C::InOpenPos;
    s.InPreScale = C::InPreScale;
    s.InOnTime = C::InOnTime;
    s.InOffTime = C::InOffTime;
    s.Konfig3 = C::Konfig3;
    s.VeskConfig = C::VeskConfig;
    s.SpecialConfig = C::SpecialConfig;
    s.VelanErrorComp = C::VelanErrorComp;
    // The timeout word carries the start flag in its top bit. 0x803C gives a PSStartHigh of 0x80,
    // whose bit 7 partialStrokeStartsOpen tests, and a timeout of 0x3C, or 60.
    s.PSStartHigh = (C::PSTimeout & 0xFF00) / 256;
    s.PSFaultTimeout = C::PSTimeout & 0x7FFF;
    s.PSEndPosition = C::PSEndPosition;
    return s;
}

ShowSource defaultsSource(const EEPromDatDefs::Image& image) {
    ShowSource s;
    // The image alternates the arrays in blocks of four, so k = 1 reads 344 and 352 for AFUNDat
    // and 348 and 356 for RelPos.
    for (int k = 0; k < 4; ++k) {
        s.AFUNDat[k] = image[343 + k];
        s.AFUNDat[k + 4] = image[351 + k];
        s.RelPos[k] = image[347 + k];
        s.RelPos[k + 4] = image[355 + k];
    }
    s.CLTor = image[341];
    s.OPTor = image[342];
    s.Konfig = image[360];
    s.Konfig2 = image[361];
    s.Konfig3 = image[362];
    // Low byte first here, whereas VelanErrorComp and the timeout below have their high byte
    // first.
    s.CtrlConfig = image[364] + image[365] * 256;
    // Only one byte is read, so bits 8 and up of Clcntrl2 are zero from this source.
    s.Clcntrl2 = image[366];
    s.InClosePos = image[334];
    s.InOpenPos = image[333];
    s.InPreScale = image[329];
    s.InOnTime = image[332];
    s.InOffTime = image[331];
    s.VeskConfig = image[368];
    s.SpecialConfig = image[453];
    s.VelanErrorComp = image[454] * 256 + image[455];
    s.PSStartHigh = image[424];
    s.PSFaultTimeout = (image[424] & 0x7F) * 256 + image[425];
    s.PSEndPosition = image[423];
    return s;
}

bool bit(std::int32_t v, int n) { return UtilityFuncs::TestBitValue(v, n); }

int tripOnIndex(int afun) {
    // Bits 1 to 6 hold the index and bit 0 is left to normallyClosed: 7 gives index 3, normally
    // closed. The mask allows up to 63, hence the check against the list length.
    const int index = (afun & 126) / 2;
    if (index >= kTripOnEntries) throw ShowError("trip-on position beyond the list");
    return index;
}

bool normallyClosed(int afun) { return (afun & 1) != 0; }

std::optional<int> tripPosition(int relPos) {
    if (relPos > 0 && relPos < 100) return relPos;
    return std::nullopt;
}

std::optional<TorqueShow> torqueShow(int v) {
    if (v >= kTorqueMin && v <= kTorqueMax) return TorqueShow{v, false};
    // Values from 128 up carry the torque as the remainder: 213 is 85, profiled. Those below 40 or
    // from 101 to 127 fall through to none, among them the 101 and 102 that boostOf reads.
    if (v >= kProfiled) {
        const int rest = v - kProfiled;
        if (rest < kTorqueMin || rest > kTorqueMax) throw ShowError("profiled torque outside its range");
        return TorqueShow{rest, true};
    }
    return std::nullopt;
}

Boost boostOf(int opTor) {
    if (opTor == 101) return Boost::Rated150;
    if (opTor == 102) return Boost::Stall;
    return Boost::None;
}

std::optional<EsdAction> esdAction(std::int32_t c) {
    const bool b3 = bit(c, 3), b4 = bit(c, 4);
    if (b4 && !b3) return EsdAction::Stationary;
    if (b3 && !b4) return EsdAction::Open;
    // Both bits clear is a valid choice, Close; only both set has no action.
    if (!b3 && !b4) return EsdAction::Close;
    return std::nullopt;
}

int remoteSource(std::int32_t c) { return (bit(c, 11) ? 1 : 0) + (bit(c, 12) ? 2 : 0); }

TwoWire twoWire(std::int32_t c) {
    const bool b1 = bit(c, 1), b2 = bit(c, 2);
    if (b1 && b2) return TwoWire::OpenPriority;
    // Reached only when exactly one of the two bits is set.
    if (b1 || b2) return TwoWire::Stationary;
    return TwoWire::ClosePriority;
}

SettingTool settingTool(std::int32_t c) {
    const bool b4 = bit(c, 4), b5 = bit(c, 5);
    if (b4 && !b5) return SettingTool::LocalOnly;
    if (b5 && !b4) return SettingTool::RemoteOnly;
    // Both bits set counts the same as both clear; powerSupply falls back to ThreePhase in the
    // same way.
    return SettingTool::Disabled;
}

PowerSupply powerSupply(int k) {
    const bool b4 = bit(k, 4), b5 = bit(k, 5);
    if (b4 && !b5) return PowerSupply::SinglePhase;
    if (b5 && !b4) return PowerSupply::DirectCurrent;
    return PowerSupply::ThreePhase;
}

int positionInRange(int v, int minimum, int maximum) { return v >= minimum && v <= maximum ? v : minimum; }
int prescaleShown(int v) { return v > 1 ? v : 2; }
int timeShown(int v) { return v > 0 ? v : 1; }

QString threeDecimals(double v) { return QString::number(v, 'f', 3); }

SpecialValve specialValve(int konfig3, int veskConfig, int specialConfig) {
    // Later tests overwrite earlier ones, so their order is the priority and an else would reverse
    // it.
    SpecialValve s = SpecialValve::None;
    if (bit(konfig3, 1)) s = SpecialValve::Fetterolf;
    if (bit(veskConfig, 7)) s = SpecialValve::Velan;
    if (bit(specialConfig, 1)) s = SpecialValve::VelanResetESD;
    return s;
}

std::optional<bool> partialStrokeStartsOpen(int specialConfig, int psStartHigh) {
    if (!bit(specialConfig, 0)) return std::nullopt;
    return bit(psStartHigh, 7);
}

int psEndShown(int e, std::optional<bool> startsOpen) {
    // Keeps the end position at least 3 away from the starting end: 99 from open shows 97, and 1
    // from closed shows 3. With partial stroke disabled the value passes unchanged.
    if (startsOpen && *startsOpen && e >= 98) return 97;
    if (startsOpen && !*startsOpen && e <= 2) return 3;
    return e;
}

double zrtTurns(double turnsCount, int zrtType) {
    // These divisors must match ConfigureLimits::partTurnCountsPerTurn, or shown turns would not
    // convert back to the same count. Unlike that function, this one gives a result for any type,
    // using 3999 for all from 3 up.
    return (turnsCount - GetAndSaveSettings::ClosedLimitCount) / (zrtType < 3 ? 4228.0 : 3999.0);
}

}  // namespace ConfigureShow
