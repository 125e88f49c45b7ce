/*
 * Lets the user edit the Profibus card's settings, send them to the actuator, watch live readings
 * and give test commands. Edits pass from the controls through EditCard into the settings, and
 * ShowProfibusSettings carries them the other way. Sending takes the values from the controls once
 * more, writes them register by register and records them as sent only if every write succeeded.
 * The monitor is driven by a timer that ticks all the time but reads only while the Run button's
 * caption is "Stop". Commands, sends and polls pass a link or card check first, and a new link
 * ends a run.
 */
#include "app/pages/options/frmProfibus.h"

#include <QCheckBox>
#include <QTimer>
#include <utility>

#include "app/common/OptionDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/links/NumberBox.h"
#include "app/links/AfterControlAction.h"
#include "app/pages/options/AddressBoxes.h"
#include "app/pages/options/MonitorRules.h"
#include "app/pages/options/OptionPageRules.h"
#include "app/pages/options/OptionPageWidgets.h"
#include "app/pages/options/frmProfMonitor.h"
#include "platform/Beep.h"
#include "platform/MsgBox.h"
#include "platform/InputGate.h"

using namespace OptionPageWidgets;
using ProfibusRules::TestCommand;

namespace {

const OptionPageBase::Card kProfibusCard{"frmProfibus",
                                         " Tazmek ZR-Kestrix        Profibus",
                                         "Tazmek ZR-Kestrix",
                                         OptionCards::Kind::Profibus,
                                         "ProfibusPage.htm",
                                         false,
                                         &OptionCardSettings::ProfibusAuxInputMask};

// Returns a reference to the shared settings, not a copy, so a fill shows whatever they hold at
// that moment.
OptionCardSettings& profibusSettings() { return OptionDefs::Settings; }

// The monitor's bars inside fraMonitor (twips).
constexpr int kProfibusTrackLeft = 240;
// Takes 240 off each side of the column, so the bars have equal margins; kProfibusTrackLeft is the
// left one.
constexpr int kProfibusTrackWidth = kColumn4Width - 480;

QString colourStyle(int r, int g, int b) {
    return QStringLiteral("QPushButton { background-color: rgb(%1, %2, %3); }").arg(r).arg(g).arg(b);
}
// Green is the idle button after a normal stop, olive the idle button after a lost link or a
// failed read, and red the button during a run.
const QString kRunGreen = colourStyle(0, 192, 0);
const QString kFailedOlive = colourStyle(192, 192, 0);
const QString kStopRed = colourStyle(255, 0, 0);

QString profibusWithUnit(int value, const char* unit) { return QString::number(value) + QLatin1String(unit); }
QString percentText(int v) { return profibusWithUnit(v, "%"); }

}  // namespace

frmProfibus::frmProfibus(QWidget* parent) : OptionPageBase(PageOpenFlags::ProfibusPageOpen, kProfibusCard, parent) {
    buildLayout();
    buildMonitor();
    // Has to come last: the fill works on controls and connections that the two build calls
    // create.
    Form_Load();
}

frmProfibus::~frmProfibus() = default;

void frmProfibus::buildLayout() {
    BuildLossOfComms(kColumn2, 600, kColumn2Width, 2340, 1600);
    // Two names for one frame, not a second widget: BusyFrames uses fraAOLOS, and whatever is done
    // to it is done to fraLossComms.
    fraAOLOS = fraLossComms;
    fraAOLOS->setObjectName(QStringLiteral("fraAOLOS"));

    BuildActuatorResponse(kColumn2, 3060, kColumn2Width, 1640,
                          {{"Motion Inhibit Timer:", "hsbMIT", "lblMIT", 255, 1, 0, "0 s", "0 s", "255 s"},
                           {"Deadband:", "hsbDeadband", "lblDeadband", 255, 1, 0, "0.0%", "0%", "25.5%"}});

    BuildLimitedRange(kColumn2, 4800, kColumn2Width, 1620);

    fraNetSetting = frame(this, QStringLiteral("fraNetSetting"), QStringLiteral("Network Settings"), kColumn3, 600,
                          kColumn3Width, 1920);
    label(fraNetSetting, QStringLiteral("lblAddress"), QStringLiteral("Address:"), 120, 330, 840);
    txtProfAddDec = textBox(fraNetSetting, QStringLiteral("txtProfAddDec"), QStringLiteral("0"), 960, 300, 600);
    udnProfAdd = upDown(fraNetSetting, QStringLiteral("udnProfAdd"), 1575, 300, 0, ProfibusRules::kAddressMax);
    txtProfAddHex = textBox(fraNetSetting, QStringLiteral("txtProfAddHex"), QStringLiteral("00"), 1920, 300, 600);
    label(fraNetSetting, QStringLiteral("lblAddressRange"), QStringLiteral("0-126"), 960, 630, 720);
    // 7E is 126 in hexadecimal, so this label and the decimal one state the same limit. Both are
    // fixed texts and have to be changed along with kAddressMax.
    label(fraNetSetting, QStringLiteral("lblAddressHexRange"), QStringLiteral("00-7E"), 1920, 630, 720);
    chkAddressChange = place(new QCheckBox(QStringLiteral("Address Change Enable"), fraNetSetting),
                             QStringLiteral("chkAddressChange"), 120, 960, kColumn3Width - 240, 255);
    // Both options are children of the same frame, which makes Qt treat them as one exclusive
    // pair. A further radio button placed directly in this frame would join the pair.
    optChannel[0] = option(fraNetSetting, QStringLiteral("optChannel_0"), QStringLiteral("Channel 1"), 120, 1320, 1440);
    optChannel[1] = option(fraNetSetting, QStringLiteral("optChannel_1"), QStringLiteral("Channel 2"), 1680, 1320, 1440);
    // Neither channel is selected until the fill (an option starts unchecked).
    for (QWidget* w : {static_cast<QWidget*>(txtProfAddDec), static_cast<QWidget*>(udnProfAdd),
                       static_cast<QWidget*>(txtProfAddHex)})
        w->setEnabled(false);

    BuildAuxInputs(kColumn3, 2640, kColumn3Width, 2400);

    // Every slider stores its value at once; only the motion inhibit time and the deadband raise
    // the settings-changed notice.
    using S = OptionCardSettings;
    // Connects one slider to one byte of the settings, chosen by the member pointer, and to its
    // value label. Qt emits valueChanged only when the value really changes, so setting a slider
    // to the value it already has neither stores anything nor rewrites the label.
    const auto quiet = [this](QScrollBar* bar, QLabel* text, QString (*format)(int), std::uint8_t S::*setting) {
        connect(bar, &QScrollBar::valueChanged, this, [this, text, format, setting](int v) {
            EditCard([setting, v](S& s) { s.*setting = static_cast<std::uint8_t>(v); });
            text->setText(format(v));
        });
    };
    quiet(hsbTimeout, lblTimeout, [](int v) { return profibusWithUnit(v, "s"); }, &S::ProfibusCommsTimeout);
    quiet(hsbPosition, lblPosition, percentText, &S::ProfibusLossPosition);
    quiet(hsbPLowSet, lblPLowSet, percentText, &S::ProfibusLowSetPoint);
    quiet(hsbPHighSet, lblPHighSet, percentText, &S::ProfibusHighSetPoint);
    ConnectCardSlider(hsbMIT, lblMIT, [](int v) { return profibusWithUnit(v, " s"); }, ByteSetting(&S::ProfibusMotionInhibit));
    // The deadband is held in tenths of a percent: slider value 255 stands for the 25.5% printed
    // at the end of its scale, and 10 for 1.0%.
    ConnectCardSlider(hsbDeadband, lblDeadband, [](int v) { return OptionPageRules::TenthsPercentText(v); },
                      ByteSetting(&S::ProfibusDeadband));

    connect(cboSigLoss, &QComboBox::currentIndexChanged, this, &frmProfibus::cboSigLoss_Click);
    connect(chkAddressChange, &QCheckBox::toggled, this, &frmProfibus::chkAddressChange_Click);
    for (QRadioButton* option : optChannel) {
        // Changing the channel toggles both buttons, one off and one on. Acting only on the one
        // that goes on gives one edit and one warning check per choice.
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on) optChannel_Click();
        });
    }
    // The address entry raises no settings-changed notice.
    address_ = new AddressBoxes(
        txtProfAddDec, udnProfAdd, txtProfAddHex, 0, ProfibusRules::kAddressMax, false,
        [this](int v) { EditCard([v](S& s) { s.ProfibusAddress = static_cast<std::uint8_t>(v); }); }, [] {}, this,
        {cmdSendToZR, cmdSave});
}

void frmProfibus::buildMonitor() {
    fraMonitor = frame(this, QStringLiteral("fraMonitor"), QStringLiteral("Monitor/Test"), kColumn4, 600,
                       kColumn4Width, 5700);
    cmdRunStop = button(fraMonitor, QStringLiteral("cmdRunStop"), QStringLiteral("Run"), 240, 300, 1200, 400);
    cmdRunStop->setStyleSheet(kRunGreen);

    torqueBar_ = MonitorBar::Build(fraMonitor, {"Torque:", "lblTorque", "shpTorqueBase", "shpTorque", "shpTPointer", "120%"},
                                   kProfibusTrackLeft, 1140, kProfibusTrackWidth);
    positionBar_ = MonitorBar::Build(
        fraMonitor, {"Position", "lblPosMon", "shpPosBase", "shpPosition", "shpPPointer", "100%"}, kProfibusTrackLeft, 2040,
        kProfibusTrackWidth);
    // Copies the widget pointers out of the two bars into the page's own members. They name the
    // same widgets, so a change through either is seen by both.
    std::tie(lblTorque, shpTorqueBase, shpTorque, shpTPointer) =
        std::tuple(torqueBar_.value, torqueBar_.track, torqueBar_.fill, torqueBar_.pointer);
    std::tie(lblPosMon, shpPosBase, shpPosition, shpPPointer) =
        std::tuple(positionBar_.value, positionBar_.track, positionBar_.fill, positionBar_.pointer);

    const int demandTop = 2820;
    label(fraMonitor, QStringLiteral("lblPosDemandCaption"), QStringLiteral("Position Demanded"), kProfibusTrackLeft,
          demandTop, 1560);
    lblPosDemand = label(fraMonitor, QStringLiteral("lblPosDemand"), QStringLiteral("50%"), kProfibusTrackLeft + 1620,
                         demandTop, kProfibusTrackWidth - 1620);
    lblPosDemand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    hsbPosDemand = place(new QScrollBar(Qt::Horizontal, fraMonitor), QStringLiteral("hsbPosDemand"), kProfibusTrackLeft,
                         demandTop + 270, kProfibusTrackWidth, 255);
    hsbPosDemand->setRange(0, 255);
    // The slider's handler is connected further down, so this call does not update the label; the
    // "50%" given to lblPosDemand above is written to match. 127 of 255 is 49.8%, the nearest step
    // below the middle.
    hsbPosDemand->setValue(127);
    label(fraMonitor, QStringLiteral("lblPosDemand_Min"), QStringLiteral("0%"), kProfibusTrackLeft, demandTop + 570, 600);
    label(fraMonitor, QStringLiteral("lblPosDemand_Max"), QStringLiteral("100%"), kProfibusTrackLeft + kProfibusTrackWidth - 600,
          demandTop + 570, 600)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Two buttons of this width and the 120 gap between them fill the track width exactly, which
    // lines the button rows up with the bars.
    const int buttonsTop = 3840, half = (kProfibusTrackWidth - 120) / 2;
    cmdStop = button(fraMonitor, QStringLiteral("cmdStop"), QStringLiteral("Stop"), kProfibusTrackLeft, buttonsTop, half, 400);
    cmdClose = button(fraMonitor, QStringLiteral("cmdClose"), QStringLiteral("Close"), kProfibusTrackLeft + half + 120,
                      buttonsTop, half, 400);
    cmdOpen = button(fraMonitor, QStringLiteral("cmdOpen"), QStringLiteral("Open"), kProfibusTrackLeft, buttonsTop + 480, half,
                     400);
    cmdESD = button(fraMonitor, QStringLiteral("cmdESD"), QStringLiteral("ESD"), kProfibusTrackLeft + half + 120,
                    buttonsTop + 480, half, 400);
    cmdPosition = button(fraMonitor, QStringLiteral("cmdPosition"), QStringLiteral("Demand Position"), kProfibusTrackLeft,
                         buttonsTop + 960, kProfibusTrackWidth, 400);

    tmrMonitorLoop = new QTimer(this);
    tmrMonitorLoop->setObjectName(QStringLiteral("tmrMonitorLoop"));
    tmrMonitorLoop->setInterval(kMonitorIntervalMs);
    connect(tmrMonitorLoop, &QTimer::timeout, this, &frmProfibus::tmrMonitorLoop_Timer);
    tmrMonitorLoop->start();  // runs while the page is loaded; polls only while monitoring
    // What the monitor shows was read over the link of its time, and its run was started there:
    // a new log-in or call ends both, quietly (the alert line goes back to its own first text).
    LinkGate::OnNewLink(fraMonitor, [this] { ClearMonitor(); });

    connect(cmdRunStop, &QPushButton::clicked, this, &frmProfibus::cmdRunStop_Click);
    connect(hsbPosDemand, &QScrollBar::valueChanged, this, &frmProfibus::hsbPosDemand_Change);
    const std::pair<QPushButton*, TestCommand> commands[] = {{cmdStop, TestCommand::Stop},
                                                             {cmdClose, TestCommand::Close},
                                                             {cmdOpen, TestCommand::Open},
                                                             {cmdESD, TestCommand::Esd},
                                                             {cmdPosition, TestCommand::Position}};
    for (const auto& entry : commands) {
        // A copy made on each pass, which the lambda then captures by value. The commands array is
        // local and is gone by the time a button is clicked.
        const TestCommand command = entry.second;
        connect(entry.first, &QPushButton::clicked, this, [this, command] { RunTestCommand(command); });
    }
}

// Also runs when nothing is being monitored, because old readings have to go too; only the button
// and the controls depend on a run. The lamp window's pointer is emptied before the window is
// dismissed, so the next run builds a new one. monitorBusy_ is left alone: a poll still waiting
// finds that the link has changed and resets the flag itself.
void frmProfibus::ClearMonitor() {
    if (Monitoring()) {
        setRunStop(false, kRunGreen);
        EnableProfibusControls(true, true);
    }
    torqueBar_.Clear();
    positionBar_.Clear();
    // The lamp window keeps its last lamps after a run: they go with the readings.
    if (monitor) std::exchange(monitor, nullptr)->Dismiss();
}

QList<QWidget*> frmProfibus::BusyFrames() const {
    // The five test buttons are listed as well as the frame that holds them.
    // EnableProfibusControls can turn the frame back on by itself during a run, and in Qt a child
    // that was disabled on its own then stays disabled. cmdRunStop is not in the list, so it
    // follows the frame and remains usable.
    return {cmdPrintScreen, cmdLoad,  cmdSave,       fraAOLOS, fraResponse, fraLimRangePos, fraNetSetting,
            fraMonitor,     cmdStop,  cmdClose,      cmdOpen,  cmdESD,      cmdPosition};
}

QList<QWidget*> frmProfibus::PageSettingControls() const {
    return {txtProfAddDec, udnProfAdd, txtProfAddHex, chkAddressChange};
}

// Starting a run passes false and true: the page is locked, but the frame with the Run/Stop button
// is switched on again so that the run can be ended. Only a send passes false for both and locks
// the monitor frame too.
void frmProfibus::EnableProfibusControls(bool enabled, bool keepMonitorFrame) {
    SetControlsEnabled(enabled, Qt::BusyCursor);
    if (keepMonitorFrame) fraMonitor->setEnabled(true);
}

// --- Load and the fill ---

void frmProfibus::FillPageLists() {
    // Filling the list selects its first item by itself; that is no choice of the user's.
    const QSignalBlocker quiet(cboSigLoss);
    // Emptied first so that a second fill does not add the items twice. The order of LossItems
    // matters: LossIndexForCode and LossCodeForIndex translate between a position in this list and
    // the stored code.
    cboSigLoss->clear();
    cboSigLoss->addItems(ProfibusRules::LossItems());
}

void frmProfibus::ShowCardSettings() {
    // The old value is put back instead of plain false, so a fill running inside another leaves
    // the flag set for the outer one. While it is set, the channel and address warnings stay
    // silent.
    const bool wasFilling = SettingsFilling;
    SettingsFilling = true;
    ShowProfibusSettings();
    SettingsFilling = wasFilling;
}

void frmProfibus::ShowProfibusSettings() {
    auto& s = profibusSettings();
    // Qt sends no signal when the index is already the current one, so the handler is called
    // directly below. If the index did change, it runs twice and stores the same code both times.
    cboSigLoss->setCurrentIndex(ProfibusRules::LossIndexForCode(s.ProfibusLossAction));
    cboSigLoss_Click();  // as a click: the item's code goes back into the setting
    // A value a control cannot show (an address above 126, a percentage above 100), read or
    // loaded, is left out: the control shows nothing, the setting keeps the value, and the fill
    // goes on.
    ShowAddressInRange(*address_, txtProfAddDec, s.ProfibusAddress);
    // Bit 0 picks the channel and bit 1 ticks the address box. Flags of 3 select Channel 2 with
    // the box ticked; flags of 2 select Channel 1 with the box ticked.
    optChannel[std::size_t(s.ProfibusChannelFlags & 1)]->setChecked(true);
    chkAddressChange->setChecked((s.ProfibusChannelFlags & 2) != 0);
    // Called directly because toggled is not emitted when the box already has the right state.
    // Without this call, a first fill with the bit clear would skip the handler that sets the
    // address controls' enabled state.
    chkAddressChange_Click();
    ShowInRange(hsbPLowSet, s.ProfibusLowSetPoint, QStringLiteral("Low-Point"));
    ShowInRange(hsbPHighSet, s.ProfibusHighSetPoint, QStringLiteral("High-Point"));
    // This slider and the motion inhibit one run up to 255, which covers any byte, so neither
    // needs the range check the percentages get.
    hsbDeadband->setValue(s.ProfibusDeadband);
    hsbMIT->setValue(s.ProfibusMotionInhibit);
    hsbTimeout->setValue(s.ProfibusCommsTimeout);
    ShowInRange(hsbPosition, s.ProfibusLossPosition, QStringLiteral("Position"));
    ShowAuxInputs();
}

// --- Handlers ---

void frmProfibus::cboSigLoss_Click() {
    // The index is -1 when no item is selected. The stored code is then kept, but the
    // settings-changed notice is still raised.
    const int index = cboSigLoss->currentIndex();
    if (index >= 0)
        EditCard([code = ProfibusRules::LossCodeForIndex(index)](OptionCardSettings& s) { s.ProfibusLossAction = code; });
    ShowSettingsChanged();
}

// Besides storing the bit, this decides whether the address can be edited at all. It agrees with
// the send, which writes the address only while the box is ticked. Ticking and clearing both lead
// to the warning.
void frmProfibus::chkAddressChange_Click() {
    const bool on = chkAddressChange->isChecked();
    EditCard([on](OptionCardSettings& c) {
        c.ProfibusChannelFlags = ProfibusRules::WithAddressChange(c.ProfibusChannelFlags, on);
    });
    txtProfAddDec->setEnabled(on);
    udnProfAdd->setEnabled(on);
    txtProfAddHex->setEnabled(on);
    ShowAddressChangeWarning();
}

void frmProfibus::optChannel_Click() {
    // Looking at the second option is enough: the pair is exclusive, so if it is off, Channel 1 is
    // the choice.
    const bool second = optChannel[1]->isChecked();
    EditCard([second](OptionCardSettings& c) {
        c.ProfibusChannelFlags = ProfibusRules::WithSecondChannel(c.ProfibusChannelFlags, second);
    });
    ShowChannelChangeWarning();
}

namespace {
// The warning waits until the address arrows or the option clicked have done.
void changeWarning(QObject* context, bool& shown, bool silent) {
    // The flag belongs to the page and is passed by reference, so once set it holds back later
    // warnings of that kind. A silent call returns before setting it, which means that a fill does
    // not use up the warning meant for the user's first change.
    if (shown || silent) return;
    // Set before the message is queued, not after it is shown, so a second click in the meantime
    // does not queue another.
    shown = true;
    AfterControlAction::Show(context, [] {
        platform::Beep();
        platform::MsgBox(ProfibusRules::ChangeWarningText(), platform::MsgButtons::Ok, QStringLiteral("ZR-Kestrix"),
                         platform::MsgIcon::Exclamation);
    });
}
}  // namespace

// The address and the channel have separate flags, so having seen one warning does not suppress
// the other.
void frmProfibus::ShowAddressChangeWarning() { changeWarning(this, addressWarningShown_, Loading || SettingsFilling); }
void frmProfibus::ShowChannelChangeWarning() { changeWarning(this, channelWarningShown_, Loading || SettingsFilling); }

// --- Send Settings ---

void frmProfibus::cmdSendToZR_Click() {
    using namespace platform;
    if (Busy() || !PassToSendShown()) return;
    // All the checks and the question come before anything is disabled or written, so each of
    // these returns leaves the page as it was.
    if (!NumberBox::AllAccepted(this, cmdSendToZR)) return;
    if (!LinkGate::Confirm(ProfibusRules::SendQuestion(), MsgButtons::YesNo,
                           QStringLiteral("Warning - About to modify Actuator Settings!"), MsgIcon::Critical, 1))
        return;
    // There is no return after this point. A failed write only turns ok false, so control still
    // reaches the call below that enables the page again.
    EnableProfibusControls(false, false);
    lblAlert->setText(QStringLiteral("Sending Data To ZR..."));
    // The registers take what the page shows (a slider holding a loaded value above its range
    // shows, and sends, its maximum), whatever another window has read into the variables since.
    const int lossIndex = cboSigLoss->currentIndex();
    // A copy by value: the register writes and the record of what was sent both use it, so a later
    // change to the shared settings cannot make the two differ.
    const OptionCardSettings s = SettingsToSend([this, lossIndex] {
        EditCard([this, lossIndex](OptionCardSettings& c) {
            c.ProfibusCommsTimeout = std::uint8_t(hsbTimeout->value());
            c.ProfibusLossPosition = std::uint8_t(hsbPosition->value());
            c.ProfibusMotionInhibit = std::uint8_t(hsbMIT->value());
            c.ProfibusLowSetPoint = std::uint8_t(hsbPLowSet->value());
            c.ProfibusHighSetPoint = std::uint8_t(hsbPHighSet->value());
            c.ProfibusDeadband = std::uint8_t(hsbDeadband->value());
            // With nothing selected in the list there is no code to take, and the one already in
            // the settings is sent.
            if (lossIndex >= 0) c.ProfibusLossAction = ProfibusRules::LossCodeForIndex(lossIndex);
        });
    });
    // Asked for once and used for every write and for TakeSent, so the record is made for the same
    // channel that was written.
    const int channel = WriteChannel();
    const auto slot = CommFuncs::Integer(channel);
    // Channel, address change and address are taken from the controls before the first write and
    // used again for the record, so both hold the same values.
    const bool second = optChannel[1]->isChecked(), addressChange = chkAddressChange->isChecked();
    const auto address = std::uint8_t(udnProfAdd->value());
    // Each step runs only if the ones before it succeeded. The first failure skips the remaining
    // writes and the record, and the alert line reports a communications error.
    bool ok = OptionCardWrites::WriteCardRegisters(OptionTypeBits::Profibus, ProfibusRules::SendSteps(), channel, s).ok;
    ok = ok && CommFuncs::SetOptionBit(ProfibusRules::kChannelRegister, ProfibusRules::kChannelBit, second, slot);
    ok = ok && CommFuncs::SetOptionBit(ProfibusRules::kChannelRegister, ProfibusRules::kAddressChangeBit, addressChange,
                                       slot);
    if (ok && addressChange) ok = CommFuncs::PokeOption(ProfibusRules::kAddressRegister, address, 0x33, slot);
    if (ok) {
        // The address goes only with its change enabled: else the card keeps its own.
        TakeSent(channel, [&](OptionCardSettings& card) {
            OptionCardWrites::TakeWritten(OptionTypeBits::Profibus, ProfibusRules::SendSteps(), s, card);
            card.ProfibusChannelFlags = ProfibusRules::WithAddressChange(
                ProfibusRules::WithSecondChannel(card.ProfibusChannelFlags, second), addressChange);
            if (addressChange) card.ProfibusAddress = address;
        });
    }
    EnableProfibusControls(true, true);
    lblAlert->setText(ok ? QStringLiteral("ZR Settings Updated") : QStringLiteral("ZR Communications Error"));
}

// --- Monitor ---

bool frmProfibus::Monitoring() const { return cmdRunStop->text() == QLatin1String("Stop"); }

// The caption is the monitoring state itself: Monitoring() compares it with "Stop", so changing
// these texts here alone would break the timer and the button. idleColour counts only when running
// is false, as a running button is red whatever is passed.
void frmProfibus::setRunStop(bool running, const QString& idleColour) {
    cmdRunStop->setStyleSheet(running ? kStopRed : idleColour);
    cmdRunStop->setText(running ? QStringLiteral("Stop") : QStringLiteral("Run"));
    // Stop works while a poll waits for its replies; Run starts nothing inside another command.
    platform::KeepUsableInWaits(cmdRunStop, running);
}

void frmProfibus::cmdRunStop_Click() {
    if (!Monitoring()) {
        if (!PassToMonitorCard()) return;
        // Nothing is read here. The page is locked, then the new caption lets the next timer tick
        // make the first poll, so the readings appear with a delay of up to one interval.
        EnableProfibusControls(false, true);
        setRunStop(true, kRunGreen);
        lblAlert->setText(QStringLiteral("Monitoring Profibus Status"));
        if (!monitor) monitor = new frmProfMonitor(this);
        monitor->ShowOnTop();
    } else {
        setRunStop(false, kRunGreen);
        EnableProfibusControls(true, true);
        lblAlert->setText(QStringLiteral("Monitoring Stopped"));
    }
}

// Ends a run that cannot go on, as against one the user stops: the button turns olive instead of
// green and monitorBusy_ is released for the next run. The bars and lamps keep their last
// readings.
void frmProfibus::StopProfibusMonitor() {
    monitorBusy_ = false;
    setRunStop(false, kFailedOlive);
    EnableProfibusControls(true, true);
    lblAlert->setText(QStringLiteral("Monitoring Stopped"));
}

void frmProfibus::tmrMonitorLoop_Timer() {
    // The timer can fire again while the reads below wait for replies. The busy flag makes such a
    // tick return at once, so polls never overlap. Each way out after the flag is set has to clear
    // it, or later ticks would do nothing.
    if (!Monitoring() || monitorBusy_) return;
    // Each poll passes the gate as a command does: a lost link ends the monitoring quietly (the
    // loss has been told once already).
    if (!LinkGate::Pass()) return StopProfibusMonitor();
    monitorBusy_ = true;
    // Noted before the first read so that it can be compared with the link in use after the last
    // one.
    const LinkGate::Origin link = LinkGate::Origin::ThisLink();
    const auto slot = CommFuncs::Integer(WriteChannel());
    CommFuncs::Byte errors = 0, warnings = 0, unused = 0, torque = 0, position = 0, s0 = 0, s1 = 0, s2 = 0;
    // Three reads of three bytes each, and a failed one skips the rest. Only the status read needs
    // all its bytes; the others put the third into unused.
    const bool ok = CommFuncs::PeekOption3Bytes(ProfibusRules::kErrorRegister, errors, warnings, unused, slot) &&
                    CommFuncs::PeekOption3Bytes(ProfibusRules::kTorqueRegister, torque, position, unused, slot) &&
                    CommFuncs::PeekOption3Bytes(ProfibusRules::kStatusRegister, s0, s1, s2, slot);
    // A new link came while the poll waited: it ended the run, and what was read is not its actuator's.
    if (!(link == LinkGate::Origin::ThisLink())) {
        // ClearMonitor has already reset the button and the controls, so only the busy flag is
        // left to release. StopProfibusMonitor would wrongly mark the button as failed.
        monitorBusy_ = false;
        return;
    }
    if (!ok) {
        // The run is ended before the message appears, so timer ticks that arrive while the box is
        // open find the monitor stopped and read nothing.
        StopProfibusMonitor();
        platform::MsgBox(QStringLiteral("Error in ZR retrieved data"), platform::MsgButtons::Ok,
                         QStringLiteral("ZR-Kestrix"));
        return;
    }
    // Torque goes to its bar as read, while position is first converted by ScaledByte to the full
    // scale its bar is given.
    torqueBar_.Show(torque, ProfibusRules::kTorqueFullScale);
    positionBar_.Show(MonitorRules::ScaledByte(position, ProfibusRules::kPositionFullScale),
                      ProfibusRules::kPositionFullScale);
    // A lamp window the user closed comes back with the lamps.
    if (!monitor) monitor = new frmProfMonitor(this);
    // Raised only when it is not in view; doing so on each poll would keep bringing it to the
    // front over the user's other windows.
    if (!monitor->isVisible()) monitor->ShowOnTop();
    monitor->ShowRegisters({s0, s1, s2}, errors, warnings);
    monitorBusy_ = false;
}

void frmProfibus::hsbPosDemand_Change() {
    lblPosDemand->setText(ProfibusRules::DemandText(hsbPosDemand->value()) + QLatin1Char('%'));
}

// --- Test commands ---

void frmProfibus::RunTestCommand(TestCommand command) {
    using namespace platform;
    // The commands go to the Profibus card's registers: never into another kind of card.
    if (!PassToWriteCard(WriteChannel())) return;
    // The same text as the label beside the slider, without the percent sign, so the question
    // names the demand the user sees. The register gets the raw slider value: 255 is sent for
    // 100%.
    const QString d = ProfibusRules::DemandText(hsbPosDemand->value());
    const auto text = ProfibusRules::CommandText(command, d);
    if (!LinkGate::Confirm(text.firstLine + QStringLiteral("\r\n\r\nAre you sure?"), MsgButtons::YesNo, text.title,
                           MsgIcon::Critical, 1))
        return;
    const auto slot = CommFuncs::Integer(WriteChannel());
    // Starts as true because only the position command has a first step that can fail; the other
    // four go straight to the command register.
    bool ok = true;
    // A position command whose demand is not taken sends no command.
    if (command == TestCommand::Position)
        ok = CommFuncs::PokeOption(ProfibusRules::kDemandRegister, CommFuncs::Byte(hsbPosDemand->value()), 0x33, slot);
    // The demand is written before the command that uses it. In the other order the card could act
    // on an earlier demand.
    ok = ok && CommFuncs::PokeOption(ProfibusRules::kCommandRegister, ProfibusRules::CommandCode(command), 0x33, slot);
    lblAlert->setText(ok ? text.success : QStringLiteral("ZR Communications Error"));
}
