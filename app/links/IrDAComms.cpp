#include "app/links/IrDAComms.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <limits>

#include "app/common/CommDef.h"
#include "app/links/Comms.h"
#include "app/links/CommsLogView.h"
#include "app/comms/CommsSettings.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CoreExchange.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/comms/LinkState.h"
#include "app/links/ShowMessageDialog.h"
#include "app/links/TimingRow.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "platform/Fonts.h"
#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "platform/WindowPlacement.h"

using namespace ZandrellIrDA;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCommsSection = QStringLiteral("Comms");
const QString kUserSection = QStringLiteral("User Information");

constexpr int kWidthTwips = 9735;
constexpr int kLowHeightTwips = 1635;   // the top strip only
constexpr int kHighHeightTwips = 6705;  // with the log, its options and the timing row

// A check box's value as the settings store keeps it: 0 clear, 1 ticked, 2 greyed.
int checkValue(Qt::CheckState state) {
    switch (state) {
        case Qt::Unchecked: return 0;
        case Qt::Checked: return 1;
        case Qt::PartiallyChecked: return 2;
    }
    return 0;
}
int checkValue(const QCheckBox* box) { return checkValue(box->checkState()); }
Qt::CheckState checkState(int value) {
    return value == 0 ? Qt::Unchecked : value == 2 ? Qt::PartiallyChecked : Qt::Checked;
}

// A stored number; text that is no 16-bit number leaves the current value.
std::int16_t storedNumber(const QString& section, const QString& key, std::int16_t current) {
    bool ok = false;
    const int v = platform::GetSetting(section, key, QString::number(current)).trimmed().toInt(&ok);
    if (!ok || v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        return current;
    return std::int16_t(v);
}

IrDAComms::AlertHook& alertHook() {
    static IrDAComms::AlertHook hook;
    return hook;
}

template <typename W>
W* place(W* widget, QWidget* parent, const char* name, int x, int y, int w, int h) {
    widget->setParent(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(platform::Twips(x), platform::Twips(y), platform::Twips(w), platform::Twips(h));
    return widget;
}

QSpinBox* upDown(QWidget* parent, const char* name, int x, int y, int min, int max, int step, int value) {
    auto* box = place(new QSpinBox, parent, name, x, y, 255, 315);
    box->setRange(min, max);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

QTimer* timer(QObject* parent, const char* name, int intervalMs) {
    auto* t = new QTimer(parent);
    t->setObjectName(QLatin1String(name));
    t->setInterval(intervalMs);
    return t;
}

}  // namespace

namespace {
IrDAComms*& loadedIrDAWindow() {
    static IrDAComms* window = nullptr;
    return window;
}
}  // namespace

IrDAComms* IrDAComms::loadedWindow() { return loadedIrDAWindow(); }

void IrDAComms::setAlertHook(AlertHook hook) { alertHook() = std::move(hook); }

void IrDAComms::alert(const QString& message, const QString& caption, int seconds) {
    if (alertHook()) {
        alertHook()(message, caption, seconds);
        return;
    }
    // The session's alert: modeless, closes itself after seconds + 1, or stays until "Hide" with 0.
    ShowMessageDialog(message, caption, seconds);
}

IrDAComms::IrDAComms(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("IrDAComms"));
    setWindowTitle(QStringLiteral("IrDA Communications Status & Control"));
    link_.setListener([this](std::int16_t event, const QString& name) { stack_OnIrDAEvent(event, name); });
    buildControls();
    Form_Load();
}

IrDAComms::~IrDAComms() {
    // Destroyed without an unload: let the stack go and unregister, without the unload's wait.
    releaseStack();
    if (CommsLinks::irdaLink() == &link_) CommsLinks::setIrDALink(nullptr);
    if (loadedIrDAWindow() == this) loadedIrDAWindow() = nullptr;
}

void IrDAComms::buildControls() {
    lblStatus_0 = place(new QLabel(QStringLiteral("Status:")), this, "lblStatus_0", 120, 120, 700, 255);
    lblStatus_1 = place(new QLabel(QStringLiteral("Not Connected")), this, "lblStatus_1", 840, 120, 2600, 255);
    lblPort = place(new QLabel(QStringLiteral("Port:")), this, "lblPort", 120, 420, 2400, 255);
    lblPacketsSent = place(new QLabel(QStringLiteral("Packets Sent: 0")), this, "lblPacketsSent", 120, 720, 2400, 255);
    chkDebug = place(new QCheckBox(QStringLiteral("Deb&ug")), this, "chkDebug", 3600, 720, 1200, 255);
    debug_.emplace(*chkDebug);
    cmdHide = place(new QPushButton(QStringLiteral("&Hide")), this, "cmdHide", 5040, 120, 1455, 375);
    cmdRestartIrDA = place(new QPushButton(QStringLiteral("&Re-Start IrDA")), this, "cmdRestartIrDA", 6600, 120, 1455, 375);
    cmdExit = place(new QPushButton(QStringLiteral("&Kill Comms")), this, "cmdExit", 8160, 120, 1455, 375);
    cmdExit->setStyleSheet(QStringLiteral("background-color: red;"));

    // The log lies wholly below the low height, which shows the top strip alone.
    txtDecode = place(new QPlainTextEdit, this, "txtDecode", 120, kLowHeightTwips + 60, 9495, 4800 - kLowHeightTwips - 60);
    txtDecode->setReadOnly(true);
    txtDecode->setStyleSheet(QStringLiteral("color: #00ff00; background-color: black;"));
    txtDecode->setFont(platform::FormFont(QStringLiteral("Terminal"), 9));

    chkShowTime = place(new QCheckBox(QStringLiteral("Display Log &Time")), this, "chkShowTime", 120, 4920, 1800, 255);
    chkShowTime->setChecked(true);
    chkLongMessages = place(new QCheckBox(QStringLiteral("Display &Long Messages (slower)")), this, "chkLongMessages",
                            2040, 4920, 3000, 255);
    chkLongMessages->setChecked(true);
    auto* bufferCaption = new QLabel(QStringLiteral("Screen Buffer Size:"), this);
    bufferCaption->setGeometry(platform::Twips(5160), platform::Twips(4920), platform::Twips(1500), platform::Twips(255));
    hsbChars = place(new QScrollBar(Qt::Horizontal), this, "hsbChars", 6720, 4920, 1700, 255);
    hsbChars->setRange(CommsLog::kMinBufferSize, CommsLog::kMaxBufferSize);
    hsbChars->setSingleStep(10);
    hsbChars->setPageStep(100);
    hsbChars->setValue(CommsLog::kDefaultBufferSize);
    lblCharBuffSize = place(new QLabel(QStringLiteral("5000")), this, "lblCharBuffSize", 8520, 4920, 700, 255);

    cmdClear = place(new QPushButton(QStringLiteral("Cl&ear Display")), this, "cmdClear", 120, 5340, 1500, 375);
    cmdClipCopy = place(new QPushButton(QStringLiteral("Copy To Clip&board")), this, "cmdClipCopy", 1740, 5340, 1800, 375);

    auto caption = [this](const char* text, int x, int w) {
        auto* l = new QLabel(QLatin1String(text), this);
        l->setGeometry(platform::Twips(x), platform::Twips(5850), platform::Twips(w), platform::Twips(255));
    };
    caption("Normal gap (ms) ", 120, 1260);
    txtByteGap = place(new QLineEdit(QStringLiteral("50")), this, "txtByteGap", 1440, 5820, 500, 315);
    UpDown1 = upDown(this, "UpDown1", 1940, 5820, 0, 1000, 25, 50);
    caption("Block gap (ms) ", 2340, 1200);
    txtLogByteGap = place(new QLineEdit(QStringLiteral("400")), this, "txtLogByteGap", 3600, 5820, 500, 315);
    UpDown2 = upDown(this, "UpDown2", 4100, 5820, 0, 1000, 25, 400);
    caption("Retries ", 4500, 660);
    txtRetry = place(new QLineEdit(QStringLiteral("3")), this, "txtRetry", 5220, 5820, 400, 315);
    UpDown3 = upDown(this, "UpDown3", 5620, 5820, TimingRow::kFewestRetries, 10, 1, 3);
    caption("Comms timeout (s)", 6020, 1500);
    txtComtime = place(new QLineEdit(QStringLiteral("6.00")), this, "txtComtime", 7580, 5820, 600, 315);
    UpDown4 = upDown(this, "UpDown4", 8180, 5820, 0, 1000, 5, 300);
    // The up-downs set these values; a number typed into a box would be shown but never used.
    for (QLineEdit* t : {txtByteGap, txtLogByteGap, txtRetry, txtComtime}) t->setReadOnly(true);

    tmrCommsRetry = timer(this, "tmrCommsRetry", 2500);
    tmrIrDABeamOffCount = timer(this, "tmrIrDABeamOffCount", 1000);
    tmrDisplayInfo = timer(this, "tmrDisplayInfo", 1000);
    tmrsecs = timer(this, "tmrsecs", 5000);

    // Signals that also fire when code sets the value, as a user's change does.
    connect(cmdHide, &QPushButton::clicked, this, &IrDAComms::cmdHide_Click);
    connect(cmdRestartIrDA, &QPushButton::clicked, this, &IrDAComms::cmdRestartIrDA_Click);
    connect(cmdExit, &QPushButton::clicked, this, &IrDAComms::cmdExit_Click);
    connect(cmdClear, &QPushButton::clicked, this, &IrDAComms::cmdClear_Click);
    connect(cmdClipCopy, &QPushButton::clicked, this, &IrDAComms::cmdClipCopy_Click);
    connect(chkDebug, &QCheckBox::stateChanged, this, &IrDAComms::chkDebug_Click);
    connect(chkShowTime, &QCheckBox::stateChanged, this, &IrDAComms::chkShowTime_Click);
    connect(hsbChars, &QScrollBar::valueChanged, this, &IrDAComms::hsbChars_Change);
    connect(UpDown1, &QSpinBox::valueChanged, this, &IrDAComms::UpDown1_Change);
    connect(UpDown2, &QSpinBox::valueChanged, this, &IrDAComms::UpDown2_Change);
    connect(UpDown3, &QSpinBox::valueChanged, this, &IrDAComms::UpDown3_Change);
    connect(UpDown4, &QSpinBox::valueChanged, this, &IrDAComms::UpDown4_Change);
    connect(tmrCommsRetry, &QTimer::timeout, this, &IrDAComms::tmrCommsRetry_Timer);
    connect(tmrIrDABeamOffCount, &QTimer::timeout, this, &IrDAComms::tmrIrDABeamOffCount_Timer);
    connect(tmrDisplayInfo, &QTimer::timeout, this, &IrDAComms::tmrDisplayInfo_Timer);
    connect(tmrsecs, &QTimer::timeout, this, &IrDAComms::tmrsecs_Timer);
    logView_ = new CommsLogView(log_, *txtDecode);
    debug_->GuardLog(*logView_, {cmdClear, cmdClipCopy});

    setFixedWidth(platform::Twips(kWidthTwips));
    applyHeight();
}

// --- Load, activation, unload ---

// The stored settings, with every timing value below 1 put back to its default; the timing row
// shows the values then in use.
void IrDAComms::loadSettingsWithFixUp() {
    LoadCommsSettings();
    CommsSettings::FixUpCommsVariables();
    TimingRow::ShowValuesInUse(timingRow());
    EEPromDatDefs::ResetStageCounts();
}

void IrDAComms::Form_Load() {
    using namespace CommDef;
    loadSettingsWithFixUp();
    CommsPanelActive = true;
    loaded_ = true;
    // Registered before the stack starts: the discovery handling sends a request at once.
    CommsLinks::setIrDALink(&link_);
    loadedIrDAWindow() = this;
    connect(&LinkState::notifier(), &LinkState::Notifier::lost, this,
            [this] { lblStatus_1->setText(QStringLiteral("LINK LOST - Log In again")); });

    tmrCommsRetry->start();
    tmrDisplayInfo->start();
    tmrsecs->start();

    if (LinkMode == 2) {
        if (!UsbIrdaMode) UtilityFuncs::WaitMs(waits.modemLoadMs, true);
    } else {
        lblStatus_1->setText(QStringLiteral("IrDA/RS232 Serial Mode"));
        InitStack();
    }
    log_.setScreenBufferSize(hsbChars->value());
    // A session without the rights has the box locked from the load on, not from the first
    // activation, which a window shown by the wizard mode or by code may never have.
    if (debug_->ApplyRights() && UserDefs::WizardMode) chkDebug->setChecked(true);
    applyHeight();
    move(screen()->availableGeometry().center() - rect().center());
}

void IrDAComms::Form_Activate() {
    loadSettingsWithFixUp();
    applyDebugRights();
}

void IrDAComms::applyDebugRights() {
    if (!debug_->ApplyRights()) return;  // unticked and locked; its change made the window low
    if (UserDefs::IsWizardUser(QLatin1String(UserDefs::kWizardType))) chkDebug->setChecked(true);
    applyHeight();
}

void IrDAComms::Form_Unload() {
    if (!loaded_) return;
    loaded_ = false;
    tmrCommsRetry->stop();
    tmrIrDABeamOffCount->stop();
    tmrDisplayInfo->stop();
    tmrsecs->stop();
    releaseStack();
    if (CommsLinks::irdaLink() == &link_) CommsLinks::setIrDALink(nullptr);
    if (loadedIrDAWindow() == this) loadedIrDAWindow() = nullptr;
    // The serial link window goes too, when it is loaded; one that is not is not brought up
    // (with LinkMode 1 nothing may open the port that the stack holds).
    if (Comms* serial = Comms::loadedWindow()) serial->Unload();
    UtilityFuncs::WaitMs(waits.unloadMs);
}

// The question of "&Kill Comms" and of the close box; No is the default.
bool IrDAComms::userConfirmsKill() {
    return platform::MsgBox(QStringLiteral("Kill Communications Panel - Are you sure?"), platform::MsgButtons::YesNo,
                            QStringLiteral("Kill Communications?"), platform::MsgIcon::Critical,
                            1) == platform::MsgResult::Yes;
}

void IrDAComms::Unload() {
    QPointer<IrDAComms> self(this);
    unloadingByCode_ = true;
    Form_Unload();
    if (self) close();
}

void IrDAComms::closeEvent(QCloseEvent* event) {
    if (loaded_ && !unloadingByCode_) {
        if (!userConfirmsKill()) {
            event->ignore();
            return;
        }
    }
    Form_Unload();
    event->accept();
}

void IrDAComms::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
    QWidget::changeEvent(event);
}

// Each showing puts the debug controls by the session's rights before anything is drawn (the
// window may be shown without being activated), and keeps the window whole on the screen, also
// when it grew while hidden.
void IrDAComms::showEvent(QShowEvent* event) {
    applyDebugRights();
    platform::KeepWholeOnScreen(this);
    QWidget::showEvent(event);
}

// --- The stack object ---

void IrDAComms::InitStack() {
    const std::int16_t d = storedNumber(kUserSection, QStringLiteral("Dongle Type"), 1);
    const std::int16_t port = storedNumber(kUserSection, QStringLiteral("ConnectChan"), 4);
    lblPort->setText(QStringLiteral("IrDA COM Port: ") + QString::number(port));

    const IrDAStackLink::StartResult started = link_.start(port, d);
    if (!started.ok) {
        // An object that was created stays held: it is released at unload or restart.
        initFailed(started.description, started.hr);
        return;
    }
    log_.AppendText(kCrLf + QStringLiteral("IrDA Stack Initialised") + kCrLf);
}

void IrDAComms::initFailed(const QString& description, HRESULT number) {
    alert(QStringLiteral("Failed to Initialise Infrared Link "), QStringLiteral("IrDA Initialisation Failed"), 0);
    QPointer<IrDAComms> self(this);
    UtilityFuncs::WaitMs(waits.initFailMs);
    if (!self) return;
    const QString error = description + ' ' + QString::number(number);
    log_.AppendText(kCrLf + QStringLiteral("Failed to Initialise Infrared Link - Error: ") + error);
    CommDef::IrDAStatusText = QStringLiteral("InitStack Error: ") + error;
}

void IrDAComms::releaseStack() { link_.release(); }

void IrDAComms::stack_OnIrDAEvent(std::int16_t code, const QString& deviceName) {
    switch (code) {
        case irdaEvDiscover: {
            log_.AppendText(QStringLiteral("Device '") + deviceName + QStringLiteral("' Discovered"));
            if (deviceName == QLatin1String("ZR ")) {
                CommDef::IrDAStatusText = QStringLiteral("Tazmek ZR/ZRT Actuator Connected");
                alert(QStringLiteral("Tazmek ZR/ZRT Actuator Connected"), QStringLiteral("ZR Identified"), 2);
            } else {
                CommDef::IrDAStatusText = QStringLiteral("Unknown IrDA device connected: '") + deviceName + '\'';
                alert(QStringLiteral("Warning - Unknown IrDA device connected: ") + deviceName,
                      QStringLiteral("IrDA Problem?"), 0);
            }
            CommFuncs::GetSoftwareVersion();
            break;
        }
        case irdaEvConnect:
            log_.AppendText(QStringLiteral("IrDA Link Established"));
            alert(QStringLiteral("Infrared Communications Established"), QStringLiteral("Communications Established"), 3);
            break;
        case irdaEvDisconnect:
            log_.AppendText(QStringLiteral("Infrared Link Disconnected"));
            // A stack being let go (unload, restart) ends its link on purpose: that is no loss.
            if (!loaded_ || !stack()) break;
            if (!link_.linkWasUp()) {
                // The stack reports a connect attempt that got no answer in the same way: no link
                // was up, so none is lost. The log-in's status line shows that the connection
                // failed.
                log_.AppendText(kConnectFailed);
                CommDef::IrDAStatusText = kConnectFailed;
                break;
            }
            // The link is lost: requests would only be handed to a stack with no link, or to a
            // station that reconnects on its own and need not be the same actuator. The user is
            // told once, in the lost link's message, which says to log in again.
            LinkState::MarkLost(QStringLiteral("Warning - Infrared Link Disconnected"));
            break;
        case irdaEvBeamInterrupt:
            log_.AppendText(QStringLiteral("IrDA Beam Interrupted..."));
            if (!tmrIrDABeamOffCount->isActive()) {
                BeamOffCount = 0;
                tmrIrDABeamOffCount->start();
            }
            if (BeamOffCount > 33) {
                alert(QStringLiteral("Infrared Beam Interrupted..."), QStringLiteral("IrDA Problem?"), 0);
                BeamOffCount = 0;
            }
            break;
        default:
            break;
    }
}

// --- Settings ---

void IrDAComms::SaveCommsSettings() {
    using namespace CommDef;
    platform::SettingsBatch batch(kCommsSection);
    auto save = [&batch](const char* key, int value) { batch.save(QLatin1String(key), QString::number(value)); };
    save("LongMessageDisplay", checkValue(chkLongMessages));
    save("TimeDisplay", checkValue(chkShowTime));
    save("Debug", checkValue(debug_->Stored()));
    save("Interbytegap", InterByteGap);
    save("Blockinterbytegap", BlockInterByteGap);
    save("Retries", CommsRetries);
    save("Timeout", CommsTimeout);
    // Only the user's changes and buttons save here.
    platform::ReportSettingsSave(batch.saved(), platform::SettingsReport::Message);
}

void IrDAComms::LoadCommsSettings() {
    using namespace CommDef;
    auto stored = [](const char* key, Qt::CheckState current) {
        return checkState(storedNumber(kCommsSection, QLatin1String(key), std::int16_t(checkValue(current))));
    };
    chkLongMessages->setCheckState(stored("LongMessageDisplay", chkLongMessages->checkState()));
    chkShowTime->setCheckState(stored("TimeDisplay", chkShowTime->checkState()));
    debug_->Load(stored("Debug", debug_->Stored()));
    InterByteGap = storedNumber(kCommsSection, QStringLiteral("Interbytegap"), InterByteGap);
    BlockInterByteGap = storedNumber(kCommsSection, QStringLiteral("Blockinterbytegap"), BlockInterByteGap);
    CommsRetries = storedNumber(kCommsSection, QStringLiteral("Retries"), CommsRetries);
    CommsTimeout = storedNumber(kCommsSection, QStringLiteral("Timeout"), CommsTimeout);
}

void IrDAComms::UpDown1_Change() {
    if (TimingRow::TakeChange(timingRow(), TimingRow::Setting::ByteGap)) SaveCommsSettings();
}

void IrDAComms::UpDown2_Change() {
    if (TimingRow::TakeChange(timingRow(), TimingRow::Setting::BlockGap)) SaveCommsSettings();
}

void IrDAComms::UpDown3_Change() {
    if (TimingRow::TakeChange(timingRow(), TimingRow::Setting::Retries)) SaveCommsSettings();
}

void IrDAComms::UpDown4_Change() {
    if (TimingRow::TakeChange(timingRow(), TimingRow::Setting::Timeout)) SaveCommsSettings();
}

TimingRow::Boxes IrDAComms::timingRow() const {
    return {txtByteGap, UpDown1, txtLogByteGap, UpDown2, txtRetry, UpDown3, txtComtime, UpDown4};
}

// --- Buttons and options ---

void IrDAComms::cmdHide_Click() {
    SaveCommsSettings();
    hide();
}

void IrDAComms::cmdExit_Click() {
    if (!userConfirmsKill()) return;
    SaveCommsSettings();
    Unload();
}

void IrDAComms::cmdRestartIrDA_Click() {
    releaseStack();
    log_.AppendText(kCrLf + QStringLiteral("Now waiting 60 secs for old stack to clear...") + kCrLf);
    QPointer<IrDAComms> self(this);
    UtilityFuncs::WaitMs(waits.restartMs);
    // The window may have been unloaded during the wait (page check, log-out): then no new
    // stack is made, as nobody would release it.
    if (!self || !loaded_) return;
    InitStack();
}

// Both by the debug log's rights (CommsLogView).
void IrDAComms::cmdClear_Click() { logView_->clearLog(); }

void IrDAComms::cmdClipCopy_Click() { logView_->copyToClipboard(); }

void IrDAComms::chkDebug_Click() {
    if (!debug_->TakeChange()) return;
    log_.setDebug(chkDebug->checkState() == Qt::Checked);
    applyHeight();
}

void IrDAComms::chkShowTime_Click() { log_.setShowTime(chkShowTime->checkState() != Qt::Unchecked); }

void IrDAComms::hsbChars_Change() {
    log_.setScreenBufferSize(hsbChars->value());
    lblCharBuffSize->setText(QString::number(hsbChars->value()));
}

void IrDAComms::applyHeight() {
    setFixedHeight(platform::Twips(chkDebug->checkState() != Qt::Unchecked ? kHighHeightTwips : kLowHeightTwips));
    if (isVisible()) platform::KeepWholeOnScreen(this);
}

// --- Timers ---

void IrDAComms::tmrCommsRetry_Timer() {
    if (!CommDef::CommsPanelActive) CommDef::CommsPanelActive = true;
}

void IrDAComms::tmrIrDABeamOffCount_Timer() {
    // Held at its top value rather than wrapping: only "above 33" matters.
    if (BeamOffCount < std::numeric_limits<std::int16_t>::max()) ++BeamOffCount;
}

void IrDAComms::tmrDisplayInfo_Timer() {
    lblPacketsSent->setText(QStringLiteral("Packets Sent: ") + QString::number(CommDef::PacketsSent));
}

void IrDAComms::tmrsecs_Timer() {
    if (PageOpenFlags::AnyPageOpen()) return;
    CommDef::CommsPanelActive = false;
    Unload();
    platform::ReportSettingsSave(platform::SaveSetting(kCommsSection, QStringLiteral("Up And Running"), QStringLiteral("False")),
                                 platform::SettingsReport::Log);
}
