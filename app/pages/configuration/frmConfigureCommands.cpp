// The configuration page's commands that bring settings onto the page (Get Settings, View
// Defaults, Load) and take them off it (Save, Send Settings, Print Screen), with Modem Setup and
// Service Notes.
#include <QApplication>
#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <vector>

#include "app/comms/LinkGate.h"
#include "app/common/CommDef.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/Language.h"
#include "app/common/OptionDefs.h"
#include "app/common/SessionState.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/links/EditableList.h"
#include "app/config/ConfigFetch.h"
#include "app/config/ConfigFile.h"
#include "app/config/SettingsPacking.h"
#include "app/links/frmZRModemControl.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/pages/configuration/ConfigureLimits.h"
#include "app/pages/configuration/ConfigurePageRules.h"
#include "app/pages/configuration/ConfigureSave.h"
#include "app/pages/configuration/ConfigureSend.h"
#include "app/pages/configuration/PartTurnSettings.h"
#include "app/pages/configuration/UcfFileDialog.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/monitor/dlgOperatorNotes.h"
#include "platform/FileDialogs.h"
#include "platform/MsgBox.h"
#include "platform/Printing.h"

namespace {

const QString& text(int index) { return language::LangText[std::size_t(index)]; }

void tell(const QString& message) { platform::MsgBox(message, platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix")); }

const QString kViewDefaults = QStringLiteral("View De&faults");
const QString kViewCurrent = QStringLiteral("View Cu&rrent");

// The open or save dialog for a configuration file, starting at the file last used; "" when
// cancelled.
QString chooseUcfFile(platform::FileDialogKind kind, int titleEntry) { return ChooseUcfFile(kind, text(titleEntry)); }

// Which of the page's controls were disabled, to put them back as they were when a command ends
// having changed nothing (a file refused): enabling them all would open Send and Save on a page
// that holds nothing read.
class EnabledState {
public:
    explicit EnabledState(QWidget* page) {
        // A list's drop-down is a window of its own, which follows its list.
        for (QWidget* w : page->findChildren<QWidget*>())
            if (!w->isWindow()) disabled_.emplace_back(w, w->testAttribute(Qt::WA_ForceDisabled));
    }
    void restore() const {
        for (const auto& [w, off] : disabled_)
            if (w) w->setEnabled(!off);
    }

private:
    std::vector<std::pair<QPointer<QWidget>, bool>> disabled_;
};

void setButtonColour(QPushButton* button, const QColor& colour) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    button->setPalette(palette);
    button->setAutoFillBackground(true);
}

}  // namespace

void frmConfigure::connectCommands() {
    const std::pair<QPushButton*, void (frmConfigure::*)()> commands[] = {
        {cmdGetFromZR, &frmConfigure::cmdGetFromZR_Click},
        {cmdDefaults, &frmConfigure::cmdDefaults_Click},
        {cmdLoad, &frmConfigure::cmdLoad_Click},
        {cmdSave, &frmConfigure::cmdSave_Click},
        {cmdSendToZR, &frmConfigure::cmdSendToZR_Click},
        {cmdPrintScreen, &frmConfigure::cmdPrintScreen_Click},
        {cmdReportExcel, &frmConfigure::cmdReportExcel_Click},
        {cmdModemStrings, &frmConfigure::cmdModemStrings_Click},
        {cmdNotes, &frmConfigure::cmdNotes_Click},
        {cmdGetCurrentPosition, &frmConfigure::cmdGetCurrentPosition_Click},
        {cmdGetTurns, &frmConfigure::cmdGetTurns_Click},
        {cmdGetZRTCurrentPosition, &frmConfigure::cmdGetZRTCurrentPosition_Click},
        {cmdGetZRTTurns, &frmConfigure::cmdGetZRTTurns_Click},
        {cmdSetCurrentPosition, &frmConfigure::cmdSetCurrentPosition_Click},
        {cmdSetTurns, &frmConfigure::cmdSetTurns_Click},
        {cmdSetZRTCurrentPosition, &frmConfigure::cmdSetZRTCurrentPosition_Click},
        {cmdSetZRTTurns, &frmConfigure::cmdSetZRTTurns_Click},
        {cmdSetLimOpen, &frmConfigure::cmdSetLimOpen_Click},
        {cmdSetZRTOpLim, &frmConfigure::cmdSetZRTOpLim_Click},
        {cmdSetLimClosed, &frmConfigure::cmdSetLimClosed_Click},
        {cmdSetZRTClLim, &frmConfigure::cmdSetZRTClLim_Click},
        {cmdUD1, &frmConfigure::cmdUD1_Click},
        {cmdUD2, &frmConfigure::cmdUD2_Click},
        {cmdUD4, &frmConfigure::cmdUD4_Click},
        {cmdzrtud1, &frmConfigure::cmdzrtud1_Click},
        {cmdzrtud2, &frmConfigure::cmdzrtud2_Click},
        {cmdzrtud4, &frmConfigure::cmdzrtud4_Click},
    };
    for (const auto& [button, handler] : commands) connect(button, &QPushButton::clicked, this, handler);
    connect(txtTurns, &QLineEdit::editingFinished, this, &frmConfigure::txtTurns_LostFocus);
    attachNumberRules();
    txtUserNotes->viewport()->installEventFilter(this);
}

// --- Get Settings ---

void frmConfigure::cmdGetFromZR_Click() {
    SessionState::ConfigFileReady = false;
    // The part-turn flag is the configuration's: a Get read whole sets it by what the option
    // probe found, one that fails leaves it with the configuration memory still holds.
    GetSettingsFromActuator(true);
    showPartTurnOrMultiTurnTab();
    SessionState::ConfigFilePath.clear();
}

void frmConfigure::showPartTurnOrMultiTurnTab() {
    if (OptionDefs::IsZRTActuator)
        ShowZRTTab();
    else
        ApplyTabRule(true);
}

void frmConfigure::GetSettingsFromActuator(bool fetch) {
    if (!LinkGate::Pass()) return;
    const bool closeSetupOnView = imgDirection->isVisibleTo(this);
    if (!startFill()) return;
    SessionState::SuppressChangeNotice = true;
    SetControlsEnabled(false);
    lblAlert->setText(text(180));
    if (fetch && !fetchConfiguration()) {
        // Nothing read is shown: a page holding a file or an earlier read still shows its close
        // direction and colour, and lets the user change them; a page holding nothing shows the
        // picture it showed before, greyed with the rest.
        if (holdsConfiguration()) {
            showCloseSetup(true);
        } else {
            imgDirection->setVisible(closeSetupOnView);
            shpLed->setVisible(closeSetupOnView);
        }
        return;
    }
    FillTriggerLists();
    lblAlert->setText(text(183));
    // The page's own read stamps what it shows; showing the settings again (leaving the defaults
    // view) shows the settings variables as they now are, another window's read included.
    showSettingsFrom(false, fetch ? LinkGate::Origin::ThisLink() : LinkGate::OriginOf(LinkGate::Read::Settings));
    lblAlert->setText(shown_.Told(text(188)));
    if (fetch) {
        if (OptionDefs::IsZRTActuator) {
            ReadZRTTurnsQuiet();
            ReadZRTPositionQuiet();
        } else {
            ReadTurnsQuiet();
            ReadPositionQuiet();
        }
    }
    CommDef::CommsBusy = false;
    SetControlsEnabled(true);
    endFill();
    cmdDefaults->setEnabled(true);
    noteFilledOrSent();
}

// Within the page's configuration, as the Save compares the page with it.
void frmConfigure::noteFilledOrSent() {
    held_.Within([this] { filledOrSent_ = pageState(); });
}

// Reads the whole configuration. On a failure nothing was read: a page holding a configuration is
// enabled again, one holding none is greyed as it opened (its controls show no configuration to
// edit, send or save); its status line says so, and the user is told once: of an option card that
// did not answer here, of an unanswered version request or a failed EEPROM block by the fetch
// itself.
bool frmConfigure::fetchConfiguration() {
    const std::int16_t r = FetchActuatorConfig();
    if (r == ConfigFetchResult::Success) return true;
    CommDef::CommsBusy = false;
    if (holdsConfiguration())
        SetControlsEnabled(true);
    else
        offerOnlyReads();
    SessionState::SuppressChangeNotice = false;
    lblAlert->setText(text(181));
    if (r == ConfigFetchResult::OptionNotAnswered) tell(text(182));
    return false;
}

// The start of a display: the direction picture and the LED hidden until it ends. While another
// transfer runs nothing is shown: false after saying so.
bool frmConfigure::startFill() {
    showCloseSetup(false);
    if (!CommDef::CommsBusy) return true;
    lblAlert->setText(text(179));
    UtilityFuncs::WaitMs(500);
    return false;
}

// The end of a display: the direction picture and the LED back, the notice armed again.
void frmConfigure::endFill() {
    showCloseSetup(true);
    SessionState::SuppressChangeNotice = false;
}

void frmConfigure::showCloseSetup(bool shown) {
    imgDirection->setVisible(shown);
    shpLed->setVisible(shown);
    cmdChangeDirectionToClose->setEnabled(shown);
    cmdChangeColour->setEnabled(shown);
}

// --- View Defaults / View Current ---

void frmConfigure::cmdDefaults_Click() {
    if (!LinkGate::Pass()) return;
    if (cmdDefaults->text() != kViewCurrent) {
        cmdDefaults->setText(kViewCurrent);
        setButtonColour(cmdDefaults, QColor(0, 255, 255));
        SetDefaultsViewButtons(false);
        lblAlert->setText(QStringLiteral("ZR defaults displayed"));
        setHeaderBandColour(QColor(0, 0, 192));
        if (!startFill()) return;
        SessionState::SuppressChangeNotice = true;
        lblAlert->setText(QStringLiteral("Loading Default settings from ZR..."));
        showSettingsFrom(true, LinkGate::OriginOf(LinkGate::Read::EepromImage));
        lblAlert->setText(shown_.Told(QStringLiteral("Default ZR settings displayed")));
        CommDef::CommsBusy = false;
        endFill();
        return;
    }
    RestoringCurrentView = true;
    cmdDefaults->setText(kViewDefaults);
    setButtonColour(cmdDefaults, QColor(192, 192, 192));
    SetDefaultsViewButtons(true);
    GetSettingsFromActuator(false);
    lblAlert->setText(shown_.Told(QStringLiteral("ZR settings displayed")));
    UtilityFuncs::WaitMs(200);
    RestoringCurrentView = false;
    setHeaderBandColour(QColor(192, 0, 0));
}

void frmConfigure::SetDefaultsViewButtons(bool enabled) {
    cmdSave->setEnabled(enabled);
    cmdLoad->setEnabled(enabled);
    if (!PageFileSaved) cmdReportExcel->setEnabled(false);
    const std::initializer_list<QWidget*> block{
        cmdGetFromZR, cmdSendToZR, cmdNotes, frmOpenOn, fraStartStop, fraOnOff, fraPower, fraIRControl,
        fraLocalMode, fraRelays[0], fraRelays[1], fraTwoWireControl, frmCloseOn, fraESDAction, fraRemoteSource,
        fraCloseParams, fraLimits, fraTurns, fraCurrentPosition, fraSafety, fraCPTMode, cmdUD1, cmdUD2, cmdUD4,
        fraZRTTurns, fraZRTCurrentPosition, fraZRTSpeed, fraZRTType, fraSlwSpeed, CmdAdvanced, txtZRTTurns,
        txtZRTCurrentPosition, cbType, hsbZRTSpeed, lblZRTSpeed, cmdzrtud1, cmdzrtud2, cmdzrtud4, cmdSetZRTOpLim,
        cmdSetZRTClLim, fraDef, fraZRTLimits, fraFeterrolf, fraPartialStroke};
    for (QWidget* w : block) w->setEnabled(enabled);
    // The power options, D4 and the special-valve group are the type's as well.
    defaultsView_ = !enabled;
    ApplyUserAccess();
}

// --- Load ---

void frmConfigure::cmdLoad_Click() {
    const QString path = chooseUcfFile(platform::FileDialogKind::Open, 178);
    if (path.isEmpty()) {
        // Cancelled: nothing is loaded, the part-turn flag and the page's controls stay as they were.
        lblAlert->setText(text(197));
        return;
    }
    const QString title = QFileInfo(path).fileName();
    lblAlert->setText(text(194));
    const EnabledState before(this);
    SetControlsEnabled(false);

    // The file's part-turn line sets the flag again; a file without one is a multi-turn actuator.
    const bool wasPartTurn = OptionDefs::IsZRTActuator;
    const std::int16_t oldVersion = ConfigControlSettings::SettingsVersion;
    OptionDefs::IsZRTActuator = false;
    ConfigControlSettings::SettingsVersion = 0;
    if (!ConfigFile::LoadConfigFile(path)) {
        // The reader has named the file and changed nothing; nor does the page.
        OptionDefs::IsZRTActuator = wasPartTurn;
        ConfigControlSettings::SettingsVersion = oldVersion;
        lblAlert->setText(text(197));
        before.restore();
        unsetCursor();
        return;
    }
    SessionState::ConfigFilePath = path;
    ConfigControlSettings::UnpackEEPROMImage();
    GetAndSaveSettings::SettingsLoaded = true;
    GlobalsAndDefs::MainSoftwareType = ConfigControlSettings::SettingsVersion;

    // The file's settings fill the page as a Get does, with the change notices and the
    // hand-edit questions (thermostat bypass, N/C ESD) held back: they are for a user's own ticks,
    // and a Cancel there would untick a loaded setting.
    SessionState::SuppressChangeNotice = true;
    FillTriggerLists();
    // The file the user chose during this link, a source of its own as the reader stamped it: the
    // page's values are that file's, not the actuator's.
    showSettingsFrom(false, LinkGate::OriginOf(LinkGate::Read::Settings));
    ClearNameplate();
    showLoadedNameplate();

    SessionState::ConfigFileReady = true;
    SessionState::SuppressChangeNotice = false;
    ConfigPageStore::saveConfigFilePath(path);
    lblAlert->setText(shown_.Told(title + QLatin1Char(' ') + text(195)));
    SetControlsEnabled(true);
    // The file's close direction and colour, whatever an earlier Get left hidden.
    showCloseSetup(true);
    noteFilledOrSent();
}

// --- Save ---

void frmConfigure::cmdSave_Click() { SaveSettingsFile(); }

bool frmConfigure::SaveSettingsFile() {
    // A Save is a Send into a file: it writes what was read or chosen, never what a control kept
    // from before the fill. It files the configuration the page holds, whatever another window,
    // Control Options or a log-in has put in the image and the option cards since: no link needed.
    // Asked before the entries are read: a box the fill could not fill (the part-turn span of a
    // module whose settings were not loaded) is no entry of the user's to complain of.
    if (!passHoldsConfiguration()) return false;
    if (!shown_.PassToSaveInto(held_)) {
        lblAlert->setText(text(266));
        return false;
    }
    if (!EntriesAccepted(false)) return false;
    // Collected into a copy (EntriesAccepted has tried the same: it fits), so that a refused,
    // cancelled or failed Save changes no settings variable; collected within the configuration
    // the page holds, as its part-turn flag, generation and the bits the page does not show are
    // that configuration's (the part-turn size and speed, and the span's counts, are the page's).
    // The page's edits go into the file only: the settings variables that take them (and the
    // image packed from them) are marked edited, no longer as read since nothing sent them, but
    // still of the page's source, so a Save beside them (the calibration window's) joins nothing.
    ConfigureCollect::Values values;
    collectHeld(values);
    const bool edited = pageEdited();
    const QString path = chooseUcfFile(platform::FileDialogKind::Save, 198);
    if (path.isEmpty()) {
        lblAlert->setText(text(266));
        SetControlsEnabled(true);
        return false;
    }
    const QString title = QFileInfo(path).fileName();
    lblAlert->setText(text(199));
    SetControlsEnabled(false);
    SessionState::ConfigFilePath = path;
    ConfigPageStore::saveConfigFilePath(path);
    const ConfigureSave::Result saved =
        ConfigureSave::WriteConfigurationFile(values, held_, edited ? shown_.OriginOnceCopied().Edited() : shown_.OriginOnceCopied(), path);
    if (saved.outcome != ConfigureSave::Outcome::Saved) {
        // Nothing in memory changed. The file writer has said why it wrote nothing (a file that was
        // there is as it was); a value that does not fit the image is told here.
        if (saved.outcome == ConfigureSave::Outcome::DoesNotFit)
            tell(QStringLiteral("The setting ") + saved.field + QStringLiteral(" does not fit the configuration file."));
        lblAlert->setText(text(266));
        SetControlsEnabled(true);
        return false;
    }
    ZRTTurnsValue = values.ZRTTurnsValue;
    keepInStore(values);
    PageFileSaved = true;
    SessionState::ConfigFileReady = true;
    lblAlert->setText(title + QLatin1Char(' ') + text(265));
    SetControlsEnabled(true);
    return true;
}

// A page that holds no configuration (nothing read or loaded into it since it opened, a failed
// Get included) shows only its start values: a Save or a report of them is refused with one
// message naming the reads, before any dialog.
bool frmConfigure::passHoldsConfiguration() {
    if (holdsConfiguration()) return true;
    LinkGate::RefuseSend(HeldConfigurationSave::NoConfigurationText(shown_.ReadCommandsText()));
    lblAlert->setText(text(266));
    return false;
}

// --- Send Settings ---

// The Send collects the page's values within the configuration the page holds (never on
// whatever memory holds now: another window may have loaded another file since), and writes them
// with that configuration's generation. Once the actuator has taken all of it, the page's held
// configuration and memory take what was sent, as a read of the actuator would give them; a Send
// that fails, is refused or is cancelled changes neither.
void frmConfigure::cmdSendToZR_Click() {
    if (!passToSend()) return;
    if (!EntriesAccepted(true)) return;
    const bool partTurn = held_.partTurn;
    if (partTurn) {
        // The largest drive cannot run below half speed: the bar comes up to the size's minimum.
        hsbZRTSpeed->setMinimum(PartTurnSettings::SpeedMinimum(EditableList::ChosenIndex(cbType)));
        lblZRTSpeed->setText(QString::number(hsbZRTSpeed->value()) + QLatin1Char('%'));
    }
    if (!LinkGate::Confirm(text(267), platform::MsgButtons::YesNo, text(286), platform::MsgIcon::Critical, 1)) {
        SetControlsEnabled(true);
        return;
    }
    // The settings are matched to the actuator's generation: without an answer nothing is sent,
    // and no further question is asked about a generation that was never read.
    if (!CommFuncs::GetSoftwareVersion()) {
        SetControlsEnabled(true);
        lblAlert->setText(text(181));
        tell(text(269));
        return;
    }
    if (GlobalsAndDefs::MainSoftwareType != held_.settingsVersion) {
        const ConfigureSend::Question q =
            ConfigureSend::FirmwareQuestion(GlobalsAndDefs::MainSoftwareType, GlobalsAndDefs::MainSoftwareVersion);
        if (!LinkGate::Confirm(q.text, platform::MsgButtons::YesNo, q.title, platform::MsgIcon::Critical, 1)) return;
    }
    // Nothing half-collected is ever sent (EntriesAccepted has tried the same collection).
    ConfigureCollect::Values values;
    if (collectHeld(values).outcome != ConfigureCollect::Outcome::Collected) return;
    SetControlsEnabled(false);
    lblAlert->setText(text(268));
    bool sent = ConfigureSend::SendSettings(values, held_.settingsVersion);
    if (sent && partTurn) sent = ConfigureSend::SendPartTurnOptions(*values.ZRTType, *values.ZRTSpeed);
    if (!sent) {
        CommDef::CommsBusy = false;
        SetControlsEnabled(true);
        lblAlert->setText(text(181));
        tell(text(269));
        return;
    }
    // The actuator took all of it: memory takes what it took, and the page's configuration holds
    // what was sent (with the part-turn card's size and speed when they were sent). The span is
    // not sent (its Set writes it): the page's configuration keeps the span it holds, which the
    // actuator still has, whatever the box shows.
    SentIntoMemory::Take(ConfigureSend::Taken(values, held_.settingsVersion));
    const auto put = [&values] {
        ConfigureCollect::Values sent = values;
        sent.Turns = ConfigControlSettings::Turns;
        ConfigureCollect::commit(sent);
    };
    const HeldConfiguration::Taken taken = held_.TakeSent(put);
    ZRTTurnsValue = values.ZRTTurnsValue;
    keepInStore(values);
    SetControlsEnabled(true);
    if (!taken) {
        // Sent, but the configuration cannot hold it: the page's stays as it was.
        lblAlert->setText(text(270));
        tell(QStringLiteral("The setting ") + taken.field + QStringLiteral(" does not fit the configuration image."));
        return;
    }
    lblAlert->setText(text(270));
    noteFilledOrSent();
}

// The gates of Send, before its question: one message, and nothing is sent, when one refuses.
// Settings shown since before the log-in came from whatever actuator was connected then: the
// page sends nothing until it has been filled over the link now up (its Get or Load), whatever
// another window has read meanwhile. On a part-turn actuator the Send also writes the drive's size
// and speed into option channel 5, and turns the span shown into counts with that size: channel
// 5 must hold a part-turn module as found over this link (a file of a part-turn actuator, or the
// flag left by an earlier one, says nothing of the actuator now connected), and the size must
// have been read over this link (or loaded from a file chosen during it).
bool frmConfigure::passToSend() const {
    // The settings and the module's go together: a refusal of the module's says nothing was sent.
    const QString nothingSent = QStringLiteral("Nothing was sent (the settings go with the ") +
                                OptionCards::NameOf(OptionCards::Kind::PartTurn) + QStringLiteral(" settings)");
    const bool shownPass =
        held_.partTurn ? shown_.PassToSendCard(OptionCards::Kind::PartTurn, ConfigureSend::kPartTurnChannel, {}, nothingSent) &&
                             LinkGate::PassToConvertWith(OptionCards::Kind::PartTurn, ConfigureLimits::kPartTurnTypeSetting)
                       : shown_.PassToSend();
    // The bits the page does not show go as its configuration holds them: never another's.
    return shownPass && held_.PassNotJoined(shown_.ReadCommandsText(), true);
}

// --- Print Screen ---

void frmConfigure::cmdPrintScreen_Click() {
    QPrinter printer;
    if (!platform::ChoosePrinter(printer, windowTitle(), this)) return;  // cancelled: nothing printed
    if (!platform::PrintWindowImage(printer, *this)) tell(text(296));
}

// --- Modem Setup and Service Notes ---

void frmConfigure::cmdModemStrings_Click() {
    frmZRModemControl dialog(this);
    dialog.exec();
    NoteSettingsModified();
}

void frmConfigure::cmdNotes_Click() {
    if (!GetAndSaveSettings::SettingsLoaded && !fetchConfiguration()) return;
    dlgOperatorNotes dialog(this);
    dialog.exec();
}

void frmConfigure::txtUserNotes_Click() {
    if (!GetAndSaveSettings::SettingsLoaded) return cmdNotes_Click();
    dlgOperatorNotes dialog(this);
    dialog.exec();
}

bool frmConfigure::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtUserNotes->viewport() && event->type() == QEvent::MouseButtonRelease &&
        txtUserNotes->isEnabled()) {
        txtUserNotes_Click();
        return true;
    }
    return PageForm::eventFilter(watched, event);
}
