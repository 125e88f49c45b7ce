#pragma once
#include <QString>

#include "app/common/ConfigControlSettings.h"
#include "app/common/GetAndSaveSettings.h"

// Packing the settings variables into the configuration image and unpacking them from it.
namespace ConfigControlSettings {

// Image to variables. The second-generation fields only when SettingsVersion >= 4; otherwise
// they keep what they held. StallTime, StallDistance, BatSleep and SettingsVersion are not image
// settings and are not touched.
void UnpackEEPROMImage();

// The outcome of packing: on failure `field` names the variable whose value does not fit.
struct PackResult {
    bool ok = true;
    QString field;
    explicit operator bool() const { return ok; }
};

// Variables to image, and TurnsCount from Turns. The second-generation bytes only when
// SettingsVersion >= 4; otherwise image bytes 368-511 stay as they are. Every value is
// range-checked: one that does not fit its bytes fails the whole pack, and then neither the
// image nor TurnsCount changes. The checksums are not updated: callers call
// UpdateImageChecksums next. Once packed, the image counts as read over this link only while the
// settings do (LinkGate::NoteFilledFrom).
PackResult PackEEPROMImage();

// Calls `f` on every variable UnpackEEPROMImage writes (one list, for the code that keeps or
// compares them).
template <class F>
void ForEachImageVariable(F&& f) {
    namespace S = GetAndSaveSettings;
    f(CLTor), f(OPTor), f(RelPos), f(AFUNDat), f(CtrlConfig), f(Clcntrl2);
    f(Konfig), f(Konfig2), f(Konfig3), f(BoostInhib);
    f(InPreScale), f(InOnTime), f(InOffTime), f(InOpenPos), f(InClosePos);
    f(Turns), f(VeskConfig), f(SpecialConfig), f(VelanErrorComp);
    f(DisplayLanguage), f(PSEndPosition), f(PSTimeout);
    f(S::TurnsCount), f(S::ActuatorPassword);
    f(S::ProfileOpenQuadratic), f(S::ProfileOpenLinear), f(S::ProfileOpenConstant);
    f(S::ProfileOpenStall), f(S::ProfileCloseQuadratic), f(S::ProfileCloseLinear);
    f(S::ProfileCloseConstant), f(S::ProfileCloseStall), f(S::ProfileOpenMinimum);
    f(S::ProfileCloseMinimum);
}

}  // namespace ConfigControlSettings
