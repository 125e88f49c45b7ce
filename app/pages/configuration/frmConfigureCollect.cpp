// The configuration page's collection: its controls read back into the settings variables.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QScrollBar>

#include "app/comms/LinkGate.h"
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
    // The size the list names; a text that names none leaves the configuration's.
    const int size = EditableList::ChosenIndex(cbType);
    p.zrtType = size >= 0 ? size : OptionDefs::Settings.ZRTType;
    p.zrtSpeed = hsbZRTSpeed->value();
    p.zrtTurnsText = txtZRTTurns->text();
    p.zrtDegrees = OptDeg->isChecked();
    if (zrtSpanRead_ && zrtSpanRead_->text == p.zrtTurnsText) p.zrtSpanRead = zrtSpanRead_->turns;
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

ConfigureCollect::Result frmConfigure::collectHeld(ConfigureCollect::Values& values) const {
    ConfigureCollect::Result result;
    held_.Within([&] {
        values = ConfigureCollect::currentValues(ZRTTurnsValue);
        result = collectOn(values);
    });
    return result;
}

ConfigureCollect::Result frmConfigure::collectOn(ConfigureCollect::Values& values) const {
    const ConfigureCollect::Values configuration = values;
    const ConfigureCollect::PageState page = pageState();
    const ConfigureCollect::Result result = ConfigureCollect::collect(page, values);
    if (filledOrSent_) ConfigureCollect::KeepProfileBits(page, *filledOrSent_, configuration, values);
    return result;
}

bool frmConfigure::pageEdited() const {
    bool edited = true;
    held_.Within([&] { edited = !filledOrSent_ || pageState() != *filledOrSent_; });
    return edited;
}

void frmConfigure::keepInStore(const ConfigureCollect::Values& values) const {
    held_.Within([&values] {
        ConfigureCollect::commit(values);
        ConfigPageStore::saveControlSettings();
    });
}

ConfigureCollect::Outcome frmConfigure::ReadLocalControls() {
    // While memory holds the page's configuration, and the page holds edits of the user's, the
    // values go into its settings variables, collected on them as they stand; otherwise into the
    // store alone, collected within the page's configuration (they belong to no other). A page as
    // it was filled or last sent may show older values than memory holds: a write another window
    // sent since.
    const bool intoMemory = held_.InMemory() && pageEdited();
    ConfigureCollect::Values values = ConfigureCollect::currentValues(ZRTTurnsValue);
    const ConfigureCollect::Result result =
        intoMemory ? collectOn(values) : collectHeld(values);
    if (result.outcome == ConfigureCollect::Outcome::Failed) {
        platform::MsgBox(ConfigureCollect::failureText(result.errorNumber), platform::MsgButtons::Ok,
                         QStringLiteral("ZR-Kestrix"));
        return result.outcome;
    }
    if (result.outcome == ConfigureCollect::Outcome::Collected) {
        if (intoMemory) {
            // The settings variables now hold what the page shows, the user's edits in it: of the
            // page's source, no longer as it holds it.
            const LinkGate::Origin copied = shown_.OriginOnceCopied().Edited();
            ConfigureCollect::commit(values);
            LinkGate::SetOrigin(LinkGate::Read::Settings, copied);
            held_.inMemory = copied;
        }
        ZRTTurnsValue = values.ZRTTurnsValue;
        keepInStore(values);
    }
    return result.outcome;
}

bool frmConfigure::EntriesAccepted(bool sending) {
    // Send and Save both collect within the configuration the page holds.
    ConfigureCollect::Values trial;
    const ConfigureCollect::Result result = collectHeld(trial);
    QString refusal;
    if (result.outcome == ConfigureCollect::Outcome::Failed)
        refusal = ConfigureCollect::failureText(result.errorNumber);
    else if (!result.refusal.isEmpty())
        refusal = result.refusal;
    else if (sending && held_.partTurn && EditableList::ChosenIndex(cbType) < 0)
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
