#include "app/pages/configuration/ConfigureCollect.h"

#include <cmath>

#include "app/common/ConfigControlSettings.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/OptionDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/pages/configuration/ConfigureLimits.h"

namespace ConfigureCollect {

namespace {

using UtilityFuncs::AssignLongBit;

void assignBit(std::uint8_t& v, int n, bool set) {
    if (set)
        UtilityFuncs::SetByteBit(v, std::int16_t(n));
    else
        UtilityFuncs::ClearByteBit(v, std::int16_t(n));
}

// Part-turn counts per turn of the output: the older types have a finer encoder.
double partTurnCountsPerTurn(int zrtType) { return zrtType < 3 ? 4228 : 3999; }

struct Overflow {};

std::uint8_t toByte(int v) {
    if (v < 0 || v > 255) throw Overflow{};
    return std::uint8_t(v);
}

double finite(double v) {
    if (!std::isfinite(v)) throw Overflow{};
    return v;
}

void collectTorqueAndRelays(const PageState& p, Values& v) {
    const QString profiled = QStringLiteral("Prof.");
    if (p.boost)
        v.OPTor = p.boostStall ? 102 : 101;
    else
        v.OPTor = toByte(p.openTorque + (p.openTorqueLabel == profiled ? 128 : 0));
    v.CLTor = toByte(p.closeTorque + (p.closeTorqueLabel == profiled ? 128 : 0));
    assignBit(v.Konfig, 3, p.powerLoss);
    assignBit(v.Konfig, 6, p.cptMode0);
    for (int k = 0; k < 8; ++k) v.AFUNDat[k] = toByte(p.tripOn[k] * 2 + (p.normallyClosed[k] ? 1 : 0));
    for (int k = 0; k < 8; ++k) v.RelPos[k] = toByte(p.level[k]);
    assignBit(v.Konfig, 0, p.openStopOnLimit);
    assignBit(v.Konfig, 1, p.closeStopOnLimit);
    if (p.boost) v.BoostInhib = toByte(p.boostInhibit);
}

void collectControl(const PageState& p, Values& v) {
    assignBit(v.Konfig, 2, p.closeLed != 2);
    AssignLongBit(v.CtrlConfig, 0, p.closeDirectionImage != 1);
    if (p.esdStationary) {
        AssignLongBit(v.CtrlConfig, 3, false);
        AssignLongBit(v.CtrlConfig, 4, true);
    } else if (p.esdOpen) {
        AssignLongBit(v.CtrlConfig, 3, true);
        AssignLongBit(v.CtrlConfig, 4, false);
    } else if (p.esdClose) {
        AssignLongBit(v.CtrlConfig, 3, false);
        AssignLongBit(v.CtrlConfig, 4, false);
    }
    AssignLongBit(v.CtrlConfig, 6, p.thermostatBypass);
    AssignLongBit(v.CtrlConfig, 5, p.normallyClosedEsd);
    AssignLongBit(v.CtrlConfig, 7, p.interlockBypass);
    AssignLongBit(v.CtrlConfig, 11, p.remoteSource[1] || p.remoteSource[3]);
    AssignLongBit(v.CtrlConfig, 12, p.remoteSource[2] || p.remoteSource[3]);
    AssignLongBit(v.CtrlConfig, 8, p.localStopInhibit);
    AssignLongBit(v.Clcntrl2, 6, p.interlockFeature);
    AssignLongBit(v.CtrlConfig, 10, p.safeMode);
    assignBit(v.Konfig3, 2, p.boost5pc);
    AssignLongBit(v.CtrlConfig, 13, !p.pushToRun);

    // Two-wire priority: open sets both bits; close clears both; stationary sets bit 1 alone.
    AssignLongBit(v.CtrlConfig, 1, p.twoWireOpen || !p.twoWireClose);
    AssignLongBit(v.CtrlConfig, 2, p.twoWireOpen);

    AssignLongBit(v.Clcntrl2, 4, p.toolLocalOnly);
    AssignLongBit(v.Clcntrl2, 5, !p.toolLocalOnly && p.toolRemoteOnly);

    // Power supply: three phase 00, single phase 01 (bit 4), d.c. 10; none chosen 11.
    if (p.threePhase) {
        assignBit(v.Konfig2, 4, false);
        assignBit(v.Konfig2, 5, false);
    } else if (p.singlePhase) {
        assignBit(v.Konfig2, 4, true);
        assignBit(v.Konfig2, 5, false);
    } else {
        assignBit(v.Konfig2, 5, true);
        assignBit(v.Konfig2, 4, !p.directCurrent);
    }

    AssignLongBit(v.CtrlConfig, 14, p.slowMode);
    assignBit(v.Konfig, 4, p.interruptTimerOn);
    assignBit(v.Konfig, 7, !p.startMode0);
    assignBit(v.Konfig2, 0, p.esdInterruptTimerBypass);

    v.InClosePos = toByte(p.closing);
    v.InOpenPos = toByte(p.opening);
    v.InOnTime = toByte(p.onTime);
    v.InOffTime = toByte(p.offTime);
    v.InPreScale = toByte(p.precision);
}

// Travel: on a part-turn actuator the text is in turns or degrees of the output, and Turns is
// scaled so that packing (Turns x 48 above the base count) writes the part-turn counts of the
// drive size chosen; on a multi-turn one Turns is the span the written count stands for, as Set
// writes it. A span the page showed (read from the actuator or a file) goes back as it was, also
// one the limit commands made shorter than 2.5 turns, and a part-turn span shown rounded (to
// whole degrees, or to three decimals of a turn) goes back unrounded while the box shows it as
// it was shown; a typed one must be in the box's range. A text refused is not collected: Turns
// keeps its value and the refusal is handed back for Send and Save to show.
void collectTravel(const PageState& p, Values& v, QString& refusal) {
    const double perTurn = p.partTurn ? partTurnCountsPerTurn(p.zrtType) : ConfigureLimits::kMultiTurnCountsPerTurn;
    if (p.partTurn && p.zrtSpanRead) {
        v.ZRTTurnsValue = *p.zrtSpanRead;
        v.Turns = finite(*p.zrtSpanRead * perTurn / GetAndSaveSettings::CountsPerTurn);
        return;
    }
    const QString& text = p.partTurn ? p.zrtTurnsText : p.turnsText;
    const NumberEntry::Reading entry =
        NumberEntry::Read(text, ConfigureLimits::travelRule(p.partTurn, p.partTurn && p.zrtDegrees, perTurn));
    if (!entry) {
        const NumberEntry::Reading shown = NumberEntry::Read(text, ConfigureLimits::shownSpanRule());
        if (!p.partTurn && p.turnsShown && shown) {
            v.Turns = shown.value;
            return;
        }
        refusal = entry.refusal;
        return;
    }
    if (p.partTurn) {
        const double t = p.zrtDegrees ? entry.value / 360 : entry.value;
        v.ZRTTurnsValue = t;
        v.Turns = finite(t * perTurn / GetAndSaveSettings::CountsPerTurn);
    } else {
        v.Turns = ConfigureLimits::spanTurns(entry.value);  // the span the actuator can hold
    }
}

// The part-turn drive's size and speed as the page shows them.
void collectPartTurn(const PageState& p, Values& v) {
    if (!p.partTurn) return;
    v.ZRTType = toByte(p.zrtType);
    v.ZRTSpeed = toByte(p.zrtSpeed);
}

void collectSecondGeneration(const PageState& p, Values& v) {
    if (p.mainSoftwareType > 3) {
        assignBit(v.VeskConfig, 3, p.midTravelLed == 1);
        assignBit(v.VeskConfig, 0, p.canBus);
        assignBit(v.VeskConfig, 1, p.internalModbus);
        assignBit(v.VeskConfig, 2, p.absoluteEncoder);
        v.DisplayLanguage = toByte(p.language);
    }

    // Special valve: Fetterolf, Velan and Velan with reset on the ESD switch.
    const auto special = [&v](bool fetterolf, bool valveMode, bool velan, bool resetOnEsd) {
        assignBit(v.Konfig3, 1, fetterolf);
        assignBit(v.VeskConfig, 4, valveMode);
        assignBit(v.VeskConfig, 7, velan);
        assignBit(v.SpecialConfig, 1, resetOnEsd);
    };
    if (p.noSpecial)
        special(false, false, false, false);
    else if (p.fetterolf)
        special(true, true, false, false);
    else if (p.velan)
        special(false, true, true, false);
    else if (p.velanResetEsd)
        special(false, true, true, true);

    v.VelanErrorComp = p.velanError;
    v.PSEndPosition = toByte(p.psEndPosition);
    v.PSTimeout = p.psFaultTimeout;
    // Partial stroke: bit 0 of SpecialConfig enables it, bit 15 of the timeout starts it at open
    // (and is set while it is disabled).
    assignBit(v.SpecialConfig, 0, !p.psDisabled);
    AssignLongBit(v.PSTimeout, 15, p.psDisabled || p.psStartOpen);
}

}  // namespace

Values currentValues(double zrtTurnsValue) {
    namespace C = ConfigControlSettings;
    Values v;
    v.AFUNDat = C::AFUNDat;
    v.RelPos = C::RelPos;
    v.OPTor = C::OPTor;
    v.CLTor = C::CLTor;
    v.Konfig = C::Konfig;
    v.Konfig2 = C::Konfig2;
    v.Konfig3 = C::Konfig3;
    v.BoostInhib = C::BoostInhib;
    v.CtrlConfig = C::CtrlConfig;
    v.Clcntrl2 = C::Clcntrl2;
    v.InClosePos = C::InClosePos;
    v.InOpenPos = C::InOpenPos;
    v.InOnTime = C::InOnTime;
    v.InOffTime = C::InOffTime;
    v.InPreScale = C::InPreScale;
    v.Turns = C::Turns;
    v.ZRTTurnsValue = zrtTurnsValue;
    v.VeskConfig = C::VeskConfig;
    v.DisplayLanguage = C::DisplayLanguage;
    v.SpecialConfig = C::SpecialConfig;
    v.PSEndPosition = C::PSEndPosition;
    v.VelanErrorComp = C::VelanErrorComp;
    v.PSTimeout = C::PSTimeout;
    v.ImageSoftwareVersion = GlobalsAndDefs::ImageSoftwareVersion;
    return v;
}

void commit(const Values& v) {
    namespace C = ConfigControlSettings;
    C::AFUNDat = v.AFUNDat;
    C::RelPos = v.RelPos;
    C::OPTor = v.OPTor;
    C::CLTor = v.CLTor;
    C::Konfig = v.Konfig;
    C::Konfig2 = v.Konfig2;
    C::Konfig3 = v.Konfig3;
    C::BoostInhib = v.BoostInhib;
    C::CtrlConfig = v.CtrlConfig;
    C::Clcntrl2 = v.Clcntrl2;
    C::InClosePos = v.InClosePos;
    C::InOpenPos = v.InOpenPos;
    C::InOnTime = v.InOnTime;
    C::InOffTime = v.InOffTime;
    C::InPreScale = v.InPreScale;
    C::Turns = v.Turns;
    C::VeskConfig = v.VeskConfig;
    C::DisplayLanguage = v.DisplayLanguage;
    C::SpecialConfig = v.SpecialConfig;
    C::PSEndPosition = v.PSEndPosition;
    C::VelanErrorComp = v.VelanErrorComp;
    C::PSTimeout = v.PSTimeout;
    GlobalsAndDefs::ImageSoftwareVersion = v.ImageSoftwareVersion;
    if (v.ZRTType) OptionDefs::Settings.ZRTType = *v.ZRTType;
    if (v.ZRTSpeed) OptionDefs::Settings.ZRTSpeed = *v.ZRTSpeed;
}

Result collect(const PageState& page, Values& values) {
    if (page.tripOn[0] < 0) return {Outcome::NotFilled, 0, {}};
    QString refusal;
    try {
        collectTorqueAndRelays(page, values);
        collectControl(page, values);
        collectTravel(page, values, refusal);
        collectPartTurn(page, values);
        collectSecondGeneration(page, values);
        values.ImageSoftwareVersion = page.softwareVersion;
    } catch (const Overflow&) {
        return {Outcome::Failed, kOverflow, refusal};
    }
    return {Outcome::Collected, 0, refusal};
}

void KeepProfileBits(const PageState& page, const PageState& filled, const Values& configuration, Values& values) {
    constexpr std::uint8_t kProfileOn = 128;
    const auto keep = [](std::uint8_t& byte, std::uint8_t held) {
        byte = std::uint8_t((byte & ~kProfileOn) | (held & kProfileOn));
    };
    if (page.closeTorque == filled.closeTorque && page.closeTorqueLabel == filled.closeTorqueLabel)
        keep(values.CLTor, configuration.CLTor);
    // A boost setting has no profile bit.
    if (!page.boost && !filled.boost && page.openTorque == filled.openTorque &&
        page.openTorqueLabel == filled.openTorqueLabel && configuration.OPTor != 101 && configuration.OPTor != 102)
        keep(values.OPTor, configuration.OPTor);
}

QString failureText(int errorNumber) {
    return QStringLiteral("Error ") + QString::number(errorNumber) + QStringLiteral(" in ReadLocalControls - Config");
}

}  // namespace ConfigureCollect
