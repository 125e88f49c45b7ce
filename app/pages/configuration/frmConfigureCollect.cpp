// The configuration page's collection: its controls read back into the settings variables.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include "app/common/GlobalsAndDefs.h"
#include "app/common/OptionDefs.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/pages/configuration/frmConfigure.h"
#include "platform/MsgBox.h"

ConfigureCollect::PageState frmConfigure::pageState() const {
    ConfigureCollect::PageState p;
    for (int k = 0; k < 8; ++k) {
        p.tripOn[k] = cboTrigger[k]->currentIndex();
        p.normallyClosed[k] = optNC[k]->isChecked();
        p.level[k] = hsbLevel[k]->value();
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
    p.mainSoftwareType = GlobalsAndDefs::MainSoftwareType;
    p.midTravelLed = LedState[1];
    p.canBus = ChkCanBus->isChecked();
    p.internalModbus = chkIntModbus->isChecked();
    p.absoluteEncoder = ChkAbsEnc->isChecked();
    p.language = cmbLanguage->currentIndex();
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
        ZRTTurnsValue = values.ZRTTurnsValue;
        ConfigPageStore::saveControlSettings();
    }
    return result.outcome;
}

void frmConfigure::Form_Unload() { ReadLocalControls(); }
