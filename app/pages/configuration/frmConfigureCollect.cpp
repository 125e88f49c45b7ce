// The configuration page's collection: its controls read back into the settings variables.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QScrollBar>

#include "app/common/GlobalsAndDefs.h"
#include "app/common/OptionDefs.h"
#include "app/links/EditableList.h"
#include "app/links/NumberBox.h"
#include "app/pages/configuration/ConfigureLimits.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/pages/configuration/frmConfigure.h"
#include "platform/MsgBox.h"

ConfigureCollect::PageState frmConfigure::pageState() const {
    ConfigureCollect::PageState p;
    for (int k = 0; k < 8; ++k) {
        p.tripOn[k] = cboTrigger[k]->currentIndex();
        p.normallyClosed[k] = optNC[k]->isChecked();
        const auto kept = relayPositionKept_[std::size_t(k)];
        p.level[k] = kept ? *kept : hsbLevel[k]->value();
    }
    p.boost = chkBoost->isChecked();
    p.boostStall = optBoostMode[0]->isChecked();
    p.openTorque = hsbOpenTorque->value();
    p.openTorqueLabel = lblOpenT->text();
    p.closeTorque = hsbCloseTorque->value();
    p.closeTorqueLabel = lblCloseT->text();
    p.boostInhibit = hsbBoostInhibit->value();
    p.powerLoss = chkPowerloss->isChecked();
    p.cptMode0 = optCPTMode[0]->isChecked();
    p.openStopOnLimit = optOpenStopOnLimit->isChecked();
    p.closeStopOnLimit = optCloseStopOnLimit->isChecked();
    p.closeLed = LedState[0];
    p.closeDirectionImage = CloseDirectionImage;
    p.esdStationary = optStationary->isChecked();
    p.esdOpen = optOpen->isChecked();
    p.esdClose = optClose->isChecked();
    p.thermostatBypass = chkTB->isChecked();
    p.normallyClosedEsd = optNCESD->isChecked();
    p.interlockBypass = chkILO->isChecked();
    for (int i = 0; i < 4; ++i) p.remoteSource[i] = optRemoteSource[i]->isChecked();
    p.localStopInhibit = chkLocalStopInhibit->isChecked();
    p.interlockFeature = chkInterlockFeature->isChecked();
    p.safeMode = chkSafeMode->isChecked();
    p.boost5pc = chkboost5pc->isChecked();
    p.pushToRun = optPTR->isChecked();
    p.twoWireOpen = optTWOpen->isChecked();
    p.twoWireClose = optTWClose->isChecked();
    p.toolLocalOnly = optLocalOnly->isChecked();
    p.toolRemoteOnly = optRemoteOnly->isChecked();
    p.threePhase = optThreePhase->isChecked();
    p.singlePhase = optSinglePhase->isChecked();
    p.directCurrent = optDirectCurrent->isChecked();
    p.slowMode = chkSlowMode->isChecked();
    p.interruptTimerOn = chkInterruptTimerOn->isChecked();
    p.startMode0 = optStartMode[0]->isChecked();
    p.esdInterruptTimerBypass = chkESDInterruptTimerBypass->isChecked();
    p.closing = hsbClosing->value();
    p.opening = hsbOpening->value();
    p.onTime = hsbOnTime->value();
    p.offTime = hsbOffTime->value();
    p.precision = hsbPrecision->value();
    p.partTurn = OptionDefs::IsZRTActuator;
    p.zrtType = OptionDefs::Settings.ZRTType;
    p.zrtTurnsText = txtZRTTurns->text();
    p.zrtDegrees = OptDeg->isChecked();
    p.turnsText = txtTurns->text();
    p.turnsShown = !txtTurns->isModified();
    p.mainSoftwareType = GlobalsAndDefs::MainSoftwareType;
    p.midTravelLed = LedState[1];
    p.canBus = ChkCanBus->isChecked();
    p.internalModbus = chkIntModbus->isChecked();
    p.absoluteEncoder = ChkAbsEnc->isChecked();
    p.language = EditableList::ChosenIndex(cmbLanguage);  // -1 for a text that names no entry
    p.noSpecial = optNoSpecial->isChecked();
    p.fetterolf = optFeterolf->isChecked();
    p.velan = optVelan->isChecked();
    p.velanResetEsd = optVelanResetESD->isChecked();
    p.velanError = hsbVelanError->value();
    p.psEndPosition = hsbPSEndPosition->value();
    p.psFaultTimeout = hsbPSFaultTimeout->value();
    p.psDisabled = optPSDisabled->isChecked();
    p.psStartOpen = optPSStartOpen->isChecked();
    p.softwareVersion = lblSoftwareVer->text();
    return p;
}

ConfigureCollect::Outcome frmConfigure::ReadLocalControls() {
    ConfigureCollect::Values values = ConfigureCollect::currentValues(ZRTTurnsValue);
    const ConfigureCollect::Result result = ConfigureCollect::collect(pageState(), values);
    if (result.outcome == ConfigureCollect::Outcome::Failed) {
        platform::MsgBox(ConfigureCollect::failureText(result.errorNumber), platform::MsgButtons::Ok,
                         QStringLiteral("ZR-Kestrix"));
        return result.outcome;
    }
    if (result.outcome == ConfigureCollect::Outcome::Collected) {
        ConfigureCollect::commit(values);
        // The settings variables now hold what the page showed, and count as read over this link
        // only while that did too (Save packs them, other windows refill from them).
        shown_.CopiedIntoSettings();
        ZRTTurnsValue = values.ZRTTurnsValue;
        ConfigPageStore::saveControlSettings();
    }
    return result.outcome;
}

bool frmConfigure::EntriesAccepted(bool sending) {
    // A Send collects into the settings in memory; a Save into the configuration the page holds.
    ConfigureCollect::Result result;
    const auto tryCollect = [&] {
        ConfigureCollect::Values trial = ConfigureCollect::currentValues(ZRTTurnsValue);
        result = ConfigureCollect::collect(pageState(), trial);
    };
    if (sending)
        tryCollect();
    else
        held_.Within(tryCollect);
    QString refusal;
    if (result.outcome == ConfigureCollect::Outcome::Failed)
        refusal = ConfigureCollect::failureText(result.errorNumber);
    else if (!result.refusal.isEmpty())
        refusal = result.refusal;
    else if (sending && OptionDefs::IsZRTActuator && EditableList::ChosenIndex(cbType) < 0)
        refusal = ConfigureCollect::failureText(ConfigureCollect::kOverflow);  // no size to send
    if (refusal.isEmpty()) return true;
    platform::MsgBox(refusal, platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix"));
    return false;
}

void frmConfigure::attachNumberRules() {
    namespace L = ConfigureLimits;
    NumberBox::Attach(txtCurrentPosition, L::positionRule(), {cmdSetCurrentPosition});
    NumberBox::Attach(txtTurns, L::spanRule(), {cmdSetTurns});
    attachPartTurnRules();
    // The slow-speed box stands on the part-turn tab, but no command fills or reads it (the
    // part-turn page sets the slow speed): it takes no typing that would be lost unseen.
    txtSlwSpeed->setReadOnly(true);
}

// The part-turn boxes' ranges follow the drive's size and the unit chosen: given again whenever
// either may have changed, and by the commands before they read.
void frmConfigure::attachPartTurnRules() {
    namespace L = ConfigureLimits;
    const bool degrees = OptDeg->isChecked();
    const auto perTurn = L::partTurnCountsPerTurn(OptionDefs::Settings.ZRTType);
    NumberBox::Attach(txtZRTCurrentPosition, L::partTurnRule(false, degrees, perTurn), {cmdSetZRTCurrentPosition});
    NumberBox::Attach(txtZRTTurns, L::partTurnRule(true, degrees, perTurn), {cmdSetZRTTurns});
}

void frmConfigure::Form_Unload() { ReadLocalControls(); }
