#include "app/links/Comms.h"

#include <QApplication>

#include <QElapsedTimer>
#include <QCloseEvent>
#include <QScrollBar>
#include <sys/ioctl.h>

#include "app/common/CommDef.h"
#include "app/comms/CommsLineEvents.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkState.h"
#include "app/comms/ModemCall.h"
#include "app/comms/ModemDialling.h"
#include "app/links/CommsLogView.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/SessionState.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/links/NumberBox.h"
#include "app/links/TimingRow.h"
#include "platform/AnsiText.h"
#include "platform/Beep.h"
#include "platform/EventWait.h"
#include "platform/Fonts.h"
#include "platform/MsgBox.h"
#include "platform/PortMap.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "platform/WindowPlacement.h"

using namespace CommDef;
using platform::Twips;

namespace {

constexpr int kWidth = 9000;          // twips
constexpr int kShortHeight = 2600;    // status and modem controls only
constexpr int kTallHeight = 8370;     // with the comms log and the settings
const QColor kLampOn(0xFF, 0xFF, 0x00);
const QColor kLampOff(0x80, 0x80, 0x80);        // the transmit and receive lamps between ticks
const QColor kLampIdle(0xAB, 0xAB, 0xAB);       // a line that is not held (the workspace grey)

void colour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

template <typename W>
W* make(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
              int height = 285) {
    auto* l = make<QLabel>(parent, name, left, top, width, height);
    l->setText(caption);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    int height = 360) {
    auto* b = make<QPushButton>(parent, name, left, top, width, height);
    b->setText(caption);
    return b;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption, bool ticked, int left, int top,
                 int width) {
    auto* c = make<QCheckBox>(parent, name, left, top, width, 285);
    c->setText(caption);
    c->setChecked(ticked);
    return c;
}

QLineEdit* text(QWidget* parent, const char* name, const QString& value, int left, int top, int width) {
    auto* t = make<QLineEdit>(parent, name, left, top, width, 315);
    t->setText(value);
    return t;
}

QSpinBox* upDown(QWidget* parent, const char* name, int value, int max, int step, int left, int top) {
    auto* u = make<QSpinBox>(parent, name, left, top, 255, 315);
    u->setRange(0, max);
    u->setSingleStep(step);
    u->setValue(value);
    return u;
}

}  // namespace

class Comms::BusyScope {
public:
    explicit BusyScope(Comms& w) : w_(w) { ++w_.busyDepth_; }
    ~BusyScope() {
        if (--w_.busyDepth_ == 0 && w_.deletePending_) w_.deleteLater();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Comms& w_;
};

Comms::Comms(QWidget* parent) : QWidget(parent), comm_(std::make_unique<SerialPortLink>()) {
    setObjectName(QStringLiteral("Comms"));
    setWindowTitle(QStringLiteral("Communications Status & Control"));
    createControls();
    debug_.emplace(*chkDebug);
    connectHandlers();

    // The receive path lights the receive lamp and hands modem messages to the dialling.
    comm_->cutter().setRxLampHook([this] { setTxRxLamps(false, true); });
    comm_->setLampHook([this](bool tx, bool rx) { setTxRxLamps(tx, rx); });
    comm_->cutter().setModemHook([this](const QByteArray& message) { ProcessModemMsg(message); });
    connect(&comm_->port(), &QSerialPort::errorOccurred, this, &Comms::portError);
    logView_ = new CommsLogView(comm_->log(), *txtDecode);
    debug_->GuardLog(*logView_, {cmdClear, cmdClipCopy});
    connect(&LinkState::notifier(), &LinkState::Notifier::lost, this, [this] { showLinkLost(); });
    comm_->log().setShowTime(chkShowTime->isChecked());
    comm_->log().setDebug(chkDebug->isChecked());

    const std::pair<QTimer*, const char*> timers[] = {{&tmrRxLed, "tmrRxLed"},
                                                      {&tmrCommsRetry, "tmrCommsRetry"},
                                                      {&tmrDisplayInfo, "tmrDisplayInfo"},
                                                      {&tmrsecs, "tmrsecs"}};
    for (const auto& [timer, name] : timers) timer->setObjectName(QString::fromLatin1(name));
    tmrRxLed.setInterval(500);
    tmrCommsRetry.setInterval(2500);
    tmrDisplayInfo.setInterval(1000);
    tmrsecs.setInterval(5000);
    connect(&tmrRxLed, &QTimer::timeout, this, &Comms::tmrRxLed_Timer);
    connect(&tmrCommsRetry, &QTimer::timeout, this, &Comms::tmrCommsRetry_Timer);
    connect(&tmrDisplayInfo, &QTimer::timeout, this, &Comms::tmrDisplayInfo_Timer);
    connect(&tmrsecs, &QTimer::timeout, this, &Comms::tmrsecs_Timer);
    for (const auto& [timer, name] : timers) timer->start();

    resize(Twips(kWidth), Twips(kShortHeight));
    setWindowHeight();
}

namespace {
Comms*& loadedSerialWindow() {
    static Comms* window = nullptr;
    return window;
}
}  // namespace

Comms::~Comms() {
    CommsLinks::serialLinkUnloaded(comm_.get());
    if (loadedSerialWindow() == this) loadedSerialWindow() = nullptr;
}

void Comms::InstallAsSerialLink() {
    CommsLinks::setSerialLinkFactory([]() -> LinkTransport* {
        // The load step of a modem link waits with events running; code that asks for the
        // serial link meanwhile gets the window being loaded rather than a second one.
        static Comms* loading = nullptr;
        if (loading) return &loading->MSComm1();
        auto* window = new Comms;
        loading = window;
        loadedSerialWindow() = window;
        window->Form_Load();
        loading = nullptr;
        // Unloaded while it loaded (its waits let events run): there is no link to give.
        return window->unloading_ ? nullptr : &window->MSComm1();
    });
}

Comms* Comms::loadedWindow() { return loadedSerialWindow(); }

Comms* Comms::window() {
    return CommsLinks::serialLink() ? loadedSerialWindow() : nullptr;
}

void Comms::createControls() {
    lblStatus[0] = label(this, "lblStatus_0", QStringLiteral("Status:"), 120, 120, 700);
    lblStatus[1] = label(this, "lblStatus_1", QStringLiteral("Not Connected"), 840, 120, 2400);
    colour(lblStatus[1], Qt::white);
    lblPort = label(this, "lblPort", QStringLiteral("Port:"), 3360, 120, 1400);
    lblPacketsSent = label(this, "lblPacketsSent", QStringLiteral("Packets Sent: 0"), 4800, 120, 1900);
    lblStatMsg = label(this, "lblStatMsg", QString(), 120, 480, 6600);
    colour(lblStatMsg, kLampOn);
    lblStatMsg->setVisible(false);

    frmModemMimic = make<QGroupBox>(this, "frmModemMimic", 6840, 60, 2040, 1140);
    const std::pair<QLabel**, const char*> lamps[] = {{&lblTXD, "TXD"}, {&lblRXD, "RXD"}, {&lblRTS, "RTS"},
                                                      {&lblCTS, "CTS"}, {&lblDCD, "DCD"}, {&lblDTR, "DTR"},
                                                      {&lblDSR, "DSR"}};
    int i = 0;
    for (const auto& [lamp, caption] : lamps) {
        const QByteArray name = QByteArray("lbl") + caption;
        *lamp = label(frmModemMimic, name.constData(), QString::fromLatin1(caption), 60 + (i % 4) * 480,
                      240 + (i / 4) * 420, 420, 300);
        (*lamp)->setAlignment(Qt::AlignCenter);
        colour(*lamp, kLampIdle);
        ++i;
    }

    // Modem controls
    lblPhoneNumber = label(this, "lblPhoneNumber", QStringLiteral("Dial string:"), 120, 870, 1300);
    txtPhoneNumber = text(this, "txtPhoneNumber", QStringLiteral("ATDT"), 1440, 840, 1800);
    lblInitialise = label(this, "lblInitialise", QStringLiteral("Initialise string:"), 3360, 870, 1400);
    txtModemInitString = text(this, "txtModemInitString", QStringLiteral("ATX1E0V1"), 4800, 840, 1900);
    lblHangUp = label(this, "lblHangUp", QStringLiteral("Hang-up string:"), 120, 1230, 1300);
    txtModemHangupString = text(this, "txtModemHangupString", QStringLiteral(",+++,ATH"), 1440, 1200, 1800);
    chkModemInit = check(this, "chkModemInit", QStringLiteral("&Initialise Modem before dialing"), true, 3540, 1230,
                         3200);
    chkRedial = check(this, "chkRedial", QStringLiteral("&Redial on Lost/Failed Connection"), false, 3540, 1560,
                      3200);
    cmdDial = button(this, "cmdDial", QStringLiteral("&Dial"), 120, 1560, 900);
    cmdHangUp = button(this, "cmdHangUp", QStringLiteral("Dis&connect"), 1080, 1560, 1020);
    cmdInitModem = button(this, "cmdInitModem", QStringLiteral("Initialise &Modem"), 2160, 1560, 1260);
    chkDebug = check(this, "chkDebug", QStringLiteral("Deb&ug"), false, 6840, 1260, 1000);
    cmdExit = button(this, "cmdExit", QStringLiteral("&Kill Comms"), 7800, 1560, 1080);
    {
        QPalette p = cmdExit->palette();
        p.setColor(QPalette::Button, Qt::red);
        cmdExit->setPalette(p);
    }

    // The comms log and its options, all below the short window's height: the short window shows
    // the status and modem controls only, no part of the log.
    txtDecode = make<QPlainTextEdit>(this, "txtDecode", 120, kShortHeight + 60, 8760, 6240 - kShortHeight - 60);
    txtDecode->setReadOnly(true);
    txtDecode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    {
        QPalette p = txtDecode->palette();
        p.setColor(QPalette::Base, Qt::black);
        p.setColor(QPalette::Text, Qt::green);
        txtDecode->setPalette(p);
        txtDecode->setFont(platform::FormFont(QStringLiteral("Terminal"), 9));
    }
    lblScreenBuffer = label(this, "lblScreenBuffer", QStringLiteral("Screen Buffer Size:"), 120, 6300, 1600);
    hsbChars = make<QScrollBar>(this, "hsbChars", 120, 6600, 2400, 255);
    hsbChars->setOrientation(Qt::Horizontal);
    hsbChars->setRange(CommsLog::kMinBufferSize, CommsLog::kMaxBufferSize);
    hsbChars->setSingleStep(10);
    hsbChars->setPageStep(100);
    hsbChars->setValue(CommsLog::kDefaultBufferSize);
    lblCharBuffSize = label(this, "lblCharBuffSize", QStringLiteral("5000"), 1800, 6300, 700);
    chkShowTime = check(this, "chkShowTime", QStringLiteral("Display Log &Time"), true, 2640, 6300, 2000);
    chkLongMessages =
        check(this, "chkLongMessages", QStringLiteral("Display &Long Messages (slower)"), true, 2640, 6600, 3000);
    cmdClear = button(this, "cmdClear", QStringLiteral("Cl&ear Display"), 5760, 6300, 1500);
    cmdClipCopy = button(this, "cmdClipCopy", QStringLiteral("Copy To Clip&board"), 7320, 6300, 1560);
    cmdFlush = button(this, "cmdFlush", QStringLiteral("&Flush Input Buffer"), 5760, 6660, 1500);

    // The comms settings: text boxes with their up-downs
    lblByteGap = label(this, "lblByteGap", QStringLiteral("Normal gap (ms) "), 120, 7080, 1300);
    txtByteGap = text(this, "txtByteGap", QStringLiteral("50"), 1440, 7050, 600);
    UpDown1 = upDown(this, "UpDown1", 50, 1000, 25, 2040, 7050);
    lblLogByteGap = label(this, "lblLogByteGap", QStringLiteral("Block gap (ms) "), 2400, 7080, 1200);
    txtLogByteGap = text(this, "txtLogByteGap", QStringLiteral("400"), 3600, 7050, 600);
    UpDown2 = upDown(this, "UpDown2", 400, 1000, 25, 4200, 7050);
    lblRetry = label(this, "lblRetry", QStringLiteral("Retries "), 4560, 7080, 700);
    txtRetry = text(this, "txtRetry", QStringLiteral("3"), 5280, 7050, 400);
    UpDown3 = upDown(this, "UpDown3", 3, 10, 1, 5680, 7050);
    UpDown3->setMinimum(TimingRow::kFewestRetries);
    lblComtime = label(this, "lblComtime", QStringLiteral("Comms timeout (s)"), 6000, 7080, 1500);
    txtComtime = text(this, "txtComtime", QStringLiteral("6.00"), 7500, 7050, 600);
    UpDown4 = upDown(this, "UpDown4", 300, 1000, 5, 8100, 7050);
    for (QLineEdit* t : {txtByteGap, txtLogByteGap, txtRetry, txtComtime}) t->setReadOnly(true);

    cmdSendHex = button(this, "cmdSendHex", QStringLiteral("&Send Hex String"), 120, 7500, 1600);
    txtHexString = text(this, "txtHexString", QStringLiteral("0F0000010110"), 1800, 7520, 3000);
    // The modem strings are text; the hex string is the Wizard's raw frame, in which X stands for
    // a digit that does not matter.
    for (QLineEdit* t : {txtPhoneNumber, txtModemInitString, txtModemHangupString, txtHexString})
        NumberBox::MarkAsText(t);
    cmdSendHex->setVisible(false);
    txtHexString->setVisible(false);
}

void Comms::connectHandlers() {
    // toggled and textChanged fire on changes from code as well as from the user, as the
    // handlers must.
    connect(chkDebug, &QCheckBox::toggled, this, &Comms::chkDebug_Click);
    connect(chkShowTime, &QCheckBox::toggled, this, &Comms::chkShowTime_Click);
    connect(chkModemInit, &QCheckBox::toggled, this, &Comms::chkModemInit_Click);
    connect(chkRedial, &QCheckBox::toggled, this, &Comms::chkRedial_Click);
    connect(txtPhoneNumber, &QLineEdit::textChanged, this, &Comms::txtPhoneNumber_Change);
    connect(txtModemInitString, &QLineEdit::textChanged, this, &Comms::txtModemInitString_Change);
    connect(txtModemHangupString, &QLineEdit::textChanged, this, &Comms::txtModemHangupString_Change);
    connect(UpDown1, &QSpinBox::valueChanged, this, &Comms::UpDown1_Change);
    connect(UpDown2, &QSpinBox::valueChanged, this, &Comms::UpDown2_Change);
    connect(UpDown3, &QSpinBox::valueChanged, this, &Comms::UpDown3_Change);
    connect(UpDown4, &QSpinBox::valueChanged, this, &Comms::UpDown4_Change);
    connect(hsbChars, &QScrollBar::valueChanged, this, &Comms::hsbChars_Change);
    connect(cmdClear, &QPushButton::clicked, this, &Comms::cmdClear_Click);
    connect(cmdClipCopy, &QPushButton::clicked, this, &Comms::cmdClipCopy_Click);
    connect(cmdExit, &QPushButton::clicked, this, &Comms::cmdExit_Click);
    connect(cmdSendHex, &QPushButton::clicked, this, &Comms::cmdSendHex_Click);
    connect(cmdDial, &QPushButton::clicked, this, &Comms::cmdDial_Click);
    connect(cmdHangUp, &QPushButton::clicked, this, &Comms::cmdHangUp_Click);
    connect(cmdInitModem, &QPushButton::clicked, this, &Comms::cmdInitModem_Click);
    // cmdFlush has no action bound to it.
}

// --- Load, activation, unload ---

void Comms::Form_Load() {
    const BusyScope busy(*this);
    loadSettingsWithFixUp();
    // Over a modem the call is the link: none is up until the user dials.
    if (LinkMode == 2 && !UsbIrdaMode) ModemCall::NoteModemLinkLoaded();

    // With LinkMode 1 the IrDA stack module holds the serial port: this window is up only for
    // its lamps and log, and must not open that port.
    if (LinkMode != 1) {
        // A lost link's port is opened again only by the next log-in (which clears the loss).
        if (LinkState::Lost() || !openPort()) {
            // The load ends here, quietly; the retry timer keeps trying.
            CommsPanelActive = false;
            return;
        }
        CommsPanelActive = true;
    }

    if (!UsbIrdaMode) {
        if (LinkMode == 2) {
            platform::SleepMs(ModemDialling::timings().loadPauseMs);
            InitialiseModem();
            ShowModemControls(true);
        } else {
            ShowModemControls(false);
            lblStatus[1]->setText(QStringLiteral("IrDA/RS232 Serial Mode"));
        }
    }

    log().setScreenBufferSize(hsbChars->value());
    // A session without the rights has the box locked from the load on, not from the first
    // activation, which a window shown by the log-in may never have.
    debug_->ApplyRights();
    if (UserDefs::IsWizardUser(QLatin1String(UserDefs::kMakerUser))) {
        chkDebug->setChecked(true);
        chkDebug->setEnabled(true);
    }
    setWindowHeight();
    if (chkDebug->isChecked()) UpdateModemLamps();
}

void Comms::Form_Activate() {
    loadSettingsWithFixUp();
    applyDebugRights();
}

// The stored settings, with every timing value below 1 put back to its default; the timing row
// shows the values then in use.
void Comms::loadSettingsWithFixUp() {
    LoadCommsSettings();
    CommsSettings::FixUpCommsVariables();
    TimingRow::ShowValuesInUse(timingRow());
    EEPromDatDefs::ResetStageCounts();
}

void Comms::applyDebugRights() {
    if (debug_->ApplyRights() && UserDefs::IsWizardUser(QLatin1String(UserDefs::kWizardType))) {
        chkDebug->setChecked(true);
        cmdSendHex->setVisible(true);
        txtHexString->setVisible(true);
    }
    setWindowHeight();
}

void Comms::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
    QWidget::changeEvent(event);
}

// Each showing puts the debug controls by the session's rights before anything is drawn: the
// window may be shown without being activated. At its first showing the panel goes to a corner
// of the screen where it covers none of the windows open then, the bottom right-hand one first:
// the pages open at the top left. It is kept whole on the screen, also when it grew while hidden.
void Comms::showEvent(QShowEvent* event) {
    applyDebugRights();
    if (!placed_) {
        placed_ = true;
        std::vector<QRect> open;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible()) open.push_back(w->frameGeometry());
        using platform::Corner;
        platform::PlaceInClearCorner(this, open, {Corner::BottomRight, Corner::BottomLeft, Corner::TopRight, Corner::TopLeft});
    }
    platform::KeepWholeOnScreen(this);
    QWidget::showEvent(event);
}

void Comms::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        event->accept();
        return;
    }
    // The user's close is refused: a modem call lives as long as this window.
    platform::MsgBox(QStringLiteral("Communications Panel must be kept active for modems communication - please "
                                    "minimise window if not required"),
                     platform::MsgButtons::Ok, QStringLiteral("Window cannot be closed"),
                     platform::MsgIcon::Information);
    event->ignore();
}

void Comms::Unload() {
    if (unloading_) return;
    unloading_ = true;
    for (QTimer* t : {&tmrRxLed, &tmrCommsRetry, &tmrDisplayInfo, &tmrsecs}) t->stop();
    hangUpBeforeClosing();
    // The call this window made or ended goes with it, and with it the Dial button: a modem link
    // has no call until the next log-in opens the window again.
    ModemCall::NoteWindowClosed();
    comm_->close();
    CommsLinks::serialLinkUnloaded(comm_.get());
    if (loadedSerialWindow() == this) loadedSerialWindow() = nullptr;
    close();
    if (busyDepth_ > 0)
        deletePending_ = true;
    else
        deleteLater();
}

bool Comms::openPort() {
    lblPort->setText(QStringLiteral("Port: COM") + QString::number(ConnectChan));
    if (!comm_->open(platform::devicePathForPort(ConnectChan))) return false;
    comm_->port().clear(QSerialPort::Output);
    lastLineBits_.reset();
    return true;
}

void Comms::setLineSettings(const QString& settings) {
    bool ok = false;
    const int rate = settings.section(QLatin1Char(','), 0, 0).trimmed().toInt(&ok);
    if (ok && rate > 0 && comm_->portOpen()) comm_->port().setBaudRate(rate);
}

bool Comms::portOpen() const { return comm_->portOpen(); }

bool Comms::modemCallUp() const { return ModemCall::Up(); }

CommsLog& Comms::log() { return comm_->log(); }

void Comms::setTxRxLamps(bool tx, bool rx) {
    colour(lblTXD, tx ? kLampOn : kLampOff);
    colour(lblRXD, rx ? kLampOn : kLampOff);
}

void Comms::ResetCommsBuffers() {
    // Bytes that the port holds are dropped as well as those in the ring.
    comm_->discardInput();
    comm_->cutter().ResetCommsBuffers();
}

// --- Settings ---

CommsSettings::Values Comms::currentSettings() const {
    CommsSettings::Values v;
    v.phoneNumber = txtPhoneNumber->text();
    v.modemInit = txtModemInitString->text();
    v.modemHangup = txtModemHangupString->text();
    v.redial = chkRedial->isChecked();
    v.initialiseModem = chkModemInit->isChecked();
    v.longMessages = chkLongMessages->isChecked();
    v.showTime = chkShowTime->isChecked();
    v.debug = debug_->Stored() != Qt::Unchecked;
    v.interByteGap = InterByteGap;
    v.blockInterByteGap = BlockInterByteGap;
    v.retries = CommsRetries;
    v.timeout = CommsTimeout;
    return v;
}

void Comms::LoadCommsSettings() {
    const CommsSettings::Values v = CommsSettings::Load(currentSettings());
    loadingSettings_ = true;
    txtPhoneNumber->setText(v.phoneNumber);
    txtModemInitString->setText(v.modemInit);
    txtModemHangupString->setText(v.modemHangup);
    chkRedial->setChecked(v.redial);
    chkModemInit->setChecked(v.initialiseModem);
    chkLongMessages->setChecked(v.longMessages);
    chkShowTime->setChecked(v.showTime);
    debug_->Load(v.debug ? Qt::Checked : Qt::Unchecked);
    // The variables take the stored values; the timing row shows them once they are fixed up.
    InterByteGap = v.interByteGap;
    BlockInterByteGap = v.blockInterByteGap;
    CommsRetries = v.retries;
    CommsTimeout = v.timeout;
    loadingSettings_ = false;
    DialString = txtPhoneNumber->text();
    SaveCommsSettings(platform::SettingsReport::Log);
}

void Comms::SaveCommsSettings(platform::SettingsReport how) {
    if (loadingSettings_) return;
    platform::ReportSettingsSave(CommsSettings::Save(currentSettings()), how);
}

// --- Control handlers ---

// Fixed, so that the log below the short height is never pulled into view without the tick.
void Comms::setWindowHeight() {
    if (isMinimized()) return;
    setFixedHeight(Twips(chkDebug->isChecked() ? kTallHeight : kShortHeight));
    if (isVisible()) platform::KeepWholeOnScreen(this);
}

void Comms::chkDebug_Click() {
    if (!debug_->TakeChange()) return;
    log().setDebug(chkDebug->isChecked());
    setWindowHeight();
    SaveCommsSettings();
}

void Comms::chkShowTime_Click() { log().setShowTime(chkShowTime->isChecked()); }
void Comms::chkModemInit_Click() { SaveCommsSettings(); }
void Comms::chkRedial_Click() { SaveCommsSettings(); }
void Comms::txtModemInitString_Change() { SaveCommsSettings(); }
void Comms::txtModemHangupString_Change() { SaveCommsSettings(); }

void Comms::txtPhoneNumber_Change() {
    DialString = txtPhoneNumber->text();
    SaveCommsSettings();
}

void Comms::UpDown1_Change() {
    if (TimingRow::TakeChange(timingRow(), TimingRow::Setting::ByteGap)) SaveCommsSettings();
}

void Comms::UpDown2_Change() {
    if (TimingRow::TakeChange(timingRow(), TimingRow::Setting::BlockGap)) SaveCommsSettings();
}

void Comms::UpDown3_Change() {
    if (TimingRow::TakeChange(timingRow(), TimingRow::Setting::Retries)) SaveCommsSettings();
}

void Comms::UpDown4_Change() {
    if (TimingRow::TakeChange(timingRow(), TimingRow::Setting::Timeout)) SaveCommsSettings();
}

TimingRow::Boxes Comms::timingRow() const {
    return {txtByteGap, UpDown1, txtLogByteGap, UpDown2, txtRetry, UpDown3, txtComtime, UpDown4};
}

void Comms::hsbChars_Change() {
    lblCharBuffSize->setText(QString::number(hsbChars->value()));
    log().setScreenBufferSize(hsbChars->value());
}

// Both by the debug log's rights (CommsLogView).
void Comms::cmdClear_Click() { logView_->clearLog(); }

void Comms::cmdClipCopy_Click() { logView_->copyToClipboard(); }

void Comms::cmdExit_Click() {
    const auto answer = platform::MsgBox(QStringLiteral("Kill Communications Panel - Are you sure?"),
                                         platform::MsgButtons::YesNo, QStringLiteral("Kill Communications?"),
                                         platform::MsgIcon::Critical, 1);
    if (answer != platform::MsgResult::Yes) return;
    SaveCommsSettings();
    Unload();
}

void Comms::cmdSendHex_Click() {
    // A raw frame for the far end, as any command's: through the gate (on line, not lost, a
    // modem's call up).
    if (!LinkGate::Pass()) return;
    const QByteArray bytes = platform::toAnsi(UtilityFuncs::HexToChars(txtHexString->text()));
    ++PacketsSent;
    if (!portOpen()) return;
    TransmitFrame(bytes);  // as it stands: no header, no checksum; logged as "Tx"
    ++PacketsSent;
    platform::SleepMs(ModemDialling::timings().hexSendPauseMs);
}

// --- Timers, lamps and line events ---

std::optional<int> Comms::modemLineBits() const {
    if (!comm_->portOpen()) return std::nullopt;
    if (lineBitsSource) return lineBitsSource();
    int bits = 0;
    if (::ioctl(int(comm_->port().handle()), TIOCMGET, &bits) != 0) return std::nullopt;
    return bits;
}

void Comms::UpdateModemLamps() {
    const std::optional<int> bits = modemLineBits();
    const auto lamp = [](QLabel* l, bool on) { colour(l, on ? kLampOn : kLampIdle); };
    // A port that cannot report its lines (a pseudo-terminal) shows DSR and CTS as held, as
    // the exchange counts them ready.
    const bool cannotReport = comm_->portOpen() && !bits;
    lamp(lblDCD, bits && (*bits & TIOCM_CD));
    lamp(lblCTS, cannotReport || (bits && (*bits & TIOCM_CTS)));
    lamp(lblDSR, cannotReport || (bits && (*bits & TIOCM_DSR)));
    lamp(lblDTR, bits && (*bits & TIOCM_DTR));
    lamp(lblRTS, bits && (*bits & TIOCM_RTS));
    lamp(lblTXD, comm_->portOpen() && comm_->port().bytesToWrite() > 0);
    lamp(lblRXD, comm_->portOpen() && comm_->port().bytesAvailable() > 0);

    // The port reports no line changes by itself on Linux: a change seen between two lamp
    // updates is shown as the line event.
    if (bits && lastLineBits_) {
        const int changed = *bits ^ *lastLineBits_;
        if (changed & TIOCM_CTS) ShowCommEvent(CommsLineEvents::kEventCts);
        if (changed & TIOCM_DSR) ShowCommEvent(CommsLineEvents::kEventDsr);
        if (changed & TIOCM_CD) ShowCommEvent(CommsLineEvents::kEventCd);
        // The modem dropping its carrier under a call that someone is logged in over ends the
        // link, as its NO CARRIER does (a modem set to quiet or numeric results says no word).
        if ((changed & TIOCM_CD) && !(*bits & TIOCM_CD)) carrierDropped(QStringLiteral("The modem dropped the carrier (DCD)."));
        if ((changed & TIOCM_RI) && (*bits & TIOCM_RI)) ShowCommEvent(CommsLineEvents::kEventRing);
    }
    lastLineBits_ = bits;
}

void Comms::ShowCommEvent(int value) { showEventLine(CommsLineEvents::EventLine(value)); }

void Comms::showEventLine(const QString& text) {
    lblStatMsg->setText(text);
    StatusShownAt = DisplayTickCount;
    lblStatMsg->setVisible(true);
}

void Comms::portError(QSerialPort::SerialPortError error) {
    const std::optional<int> event = CommsLineEvents::EventForPortError(error);
    if (!event) return;
    ShowCommEvent(*event);
}

void Comms::showLinkLost() {
    CommsPanelActive = false;
    // Nothing more is read over a lost link: a modem answer cut off by the loss is not handed over
    // once the line has been quiet, as an unended answer would be.
    comm_->cutter().ResetCommsBuffers();
    setStatus(QStringLiteral("LINK LOST - Log In again"), ModemDialling::kRed);
    UpdateModemLamps();
    // After the lamps, which show the line changes they see (the carrier's drop among them).
    showEventLine(QStringLiteral("Error: ") + LinkState::LostReason());
}

void Comms::tmrRxLed_Timer() { UpdateModemLamps(); }

void Comms::tmrDisplayInfo_Timer() {
    ++DisplayTickCount;
    if (StatusShownAt == DisplayTickCount - 4) lblStatMsg->setVisible(false);
    lblPacketsSent->setText(QStringLiteral("Packets Sent: ") + QString::number(PacketsSent));
}

void Comms::tmrCommsRetry_Timer() {
    // Never while the IrDA stack module holds the port, and never for a port whose link was lost:
    // whatever device now answers on that path is reached only through the user's next log-in,
    // which identifies it first.
    if (CommsPanelActive || LinkMode == 1 || comm_->portOpen() || LinkState::Lost()) return;
    if (openPort()) CommsPanelActive = true;
}

void Comms::tmrsecs_Timer() {
    if (PageOpenFlags::AnyPageOpen()) return;
    CommsPanelActive = false;
    platform::ReportSettingsSave(
        platform::SaveSetting(CommsSettings::kSection, QStringLiteral("Up And Running"), QStringLiteral("False")),
        platform::SettingsReport::Log);
    Unload();
}

// --- Modem dialling ---

void Comms::setStatus(const QString& statusText, std::uint32_t rgb) {
    lblStatus[1]->setText(statusText);
    colour(lblStatus[1], QColor::fromRgb(rgb));
}

void Comms::ShowModemControls(bool visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdHangUp, cmdDial, cmdInitModem, txtPhoneNumber, lblPhoneNumber,
                                                      txtModemInitString, lblInitialise, txtModemHangupString,
                                                      lblHangUp, chkRedial, chkModemInit})
        w->setVisible(visible);
}

void Comms::sendModemCommand(const QString& command) {
    if (!comm_->portOpen() || command.isEmpty()) return;
    comm_->port().clear(QSerialPort::Output);  // drop anything not yet sent
    comm_->writeBytes(platform::toAnsi(command));
}

// The dialling waits let events run, so that the modem's answer is received meanwhile. A redial
// runs inside the receive of NO CARRIER, and the port does not announce new bytes again while its
// announcement is still being handled: this wait therefore also takes whatever the port holds
// into the receive path itself.
void Comms::waitLettingEventsRun(int ms, const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    do {
        platform::PumpEvents(int(std::min<qint64>(CoreExchange::kStepMs, std::max<qint64>(ms - clock.elapsed(), 0))), done);
        if (comm_->portOpen() && comm_->port().bytesAvailable() > 0) comm_->cutter().receive(comm_->port().readAll());
    } while (clock.elapsed() < ms && !(done && done()));
}

// The buttons talk to the modem of the link: after a loss they give the lost link's notice and
// leave the status as it tells it. They need no call: Dial is how the user makes one.
void Comms::cmdInitModem_Click() {
    if (!LinkGate::PassToModem()) return;
    InitialiseModem();
}

void Comms::cmdDial_Click() {
    if (!LinkGate::PassToModem()) return;
    Dial();
}

void Comms::InitialiseModem() {
    const BusyScope busy(*this);
    ModemOK = false;
    cmdInitModem->setEnabled(false);
    const QString command = txtModemInitString->text() + QLatin1Char(ModemDialling::kCommandEnd);
    log().AppendText(QStringLiteral("Initialising Modem: ") + command);
    setStatus(QStringLiteral("INITIALISING MODEM"), ModemDialling::kGreen);
    sendModemCommand(command);
    waitLettingEventsRun(ModemDialling::timings().answerWaitMs);
    if (!ModemOK) setStatus(QStringLiteral("MODEM NOT FOUND"), ModemDialling::kRed);
    cmdInitModem->setEnabled(true);
}

void Comms::Dial() {
    const BusyScope busy(*this);
    ModemOK = false;
    // A call is being made: one that fails may be redialled, though the last one was hung up.
    ModemCall::NoteDialling();
    cmdDial->setEnabled(false);
    if (chkModemInit->isChecked()) {
        const QString command = txtModemInitString->text() + QLatin1Char(ModemDialling::kCommandEnd);
        log().AppendText(QStringLiteral("Initialising Modem: ") + command);
        setStatus(QStringLiteral("INITIALISING MODEM"), ModemDialling::kGreen);
        sendModemCommand(command);
    } else {
        const QString command = QStringLiteral("AT") + QLatin1Char(ModemDialling::kCommandEnd);
        sendModemCommand(command);
        log().AppendText(QStringLiteral("Checking Modem: ") + command);
        setStatus(QStringLiteral("CHECKING MODEM"), ModemDialling::kGreen);
    }
    waitLettingEventsRun(ModemDialling::timings().answerWaitMs);
    if (ModemOK) {
        sendModemCommand(DialString + QLatin1Char(ModemDialling::kCommandEnd));
        log().AppendText(QStringLiteral("Dialling:") + DialString);
        setStatus(QStringLiteral("DIALLING"), ModemDialling::kGreen);
        // cmdDial stays disabled: the modem's next result word decides.
    } else {
        setStatus(QStringLiteral("MODEM NOT FOUND"), ModemDialling::kRed);
    }
}

void Comms::cmdHangUp_Click() {
    const BusyScope busy(*this);
    cmdHangUp->setEnabled(false);
    sendHangUpString();
    cmdHangUp->setEnabled(true);
}

void Comms::sendHangUpString() {
    // From here on nothing meant for the far end is sent until a new call is up.
    ModemCall::NoteHungUp();
    log().AppendText(QStringLiteral("Hang-up Modem: "));
    for (const ModemDialling::HangupChunk& chunk : ModemDialling::HangupChunks(txtModemHangupString->text())) {
        if (chunk.last) {
            sendModemCommand(chunk.text + QLatin1Char(ModemDialling::kCommandEnd));
            log().AppendText(chunk.text);
        } else {
            sendModemCommand(chunk.text);
            log().AppendText(chunk.text);
            waitLettingEventsRun(ModemDialling::timings().hangupPauseMs);
        }
    }
}

void Comms::hangUpBeforeClosing() {
    if (!ModemCall::Up() || !comm_->portOpen()) return;
    const BusyScope busy(*this);
    sendHangUpString();
    // The port stays open until the modem has answered the hang-up (or the answer wait is over).
    const int answered = modemMessages_;
    waitLettingEventsRun(ModemDialling::timings().answerWaitMs, [&] { return modemMessages_ != answered; });
}

bool Comms::carrierDropped(const QString& reason) {
    const bool loggedInCall = ModemCall::Up() && !UserDefs::LoggedInUser.isEmpty();
    ModemCall::NoteDropped();
    if (loggedInCall) LinkState::MarkLost(reason);
    return loggedInCall;
}

void Comms::ProcessModemMsg(const QByteArray& message) {
    const BusyScope busy(*this);
    ++modemMessages_;
    datawaiting = true;
    if (LinkMode != 2) {
        lblStatus[1]->setText(QStringLiteral("Unexpected serial message!"));
        platform::Beep();
        return;
    }
    const ModemDialling::WordAction action = ModemDialling::ActionForWord(ModemDialling::ResultWord(message));
    log().AppendText(action.logLine);
    if (action.setsStatus) setStatus(action.statusText, action.statusColour);
    // A new call is a new link, as a log-in is: what was read over an earlier one (the number
    // dialled may reach another actuator) is not sent over this one, nor held as memory's.
    if (action.connects) {
        ModemCall::NoteConnected();
        SessionState::NewLink();
        LinkGate::reset();
    }
    // A call that dropped while someone is logged in over it (not one the user hung up, which
    // ends the call first) ends the link: whatever answers a new call is reached only through
    // the next log-in, which identifies it, so no redial follows it. Any other lost carrier ends
    // the call as well, and is redialled when asked: a dial that failed, or a call lost with
    // nobody logged in over it. A call the user ended stays ended, though many modems say NO
    // CARRIER once the line has dropped.
    if (action.enablesDial) cmdDial->setEnabled(true);
    if (action.lostCarrier && carrierDropped(QStringLiteral("The modem lost the call (NO CARRIER)."))) {
        ModemOK = true;
        datawaiting = false;
        return;
    }
    if (action.lostCarrier && chkRedial->isChecked() && !ModemCall::EndedByUser()) {
        platform::SleepMs(ModemDialling::timings().redialPauseMs);
        Dial();
    }
    ModemOK = true;
    datawaiting = false;
}
