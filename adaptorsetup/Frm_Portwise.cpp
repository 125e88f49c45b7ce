/*
 * Builds a three-tab window in code and turns its clicks into serial exchanges with a TL770MX
 * adaptor. Choosing a port reopens Comm1 and probes it; when an adaptor answers, its three setting
 * bytes are read back and shown as selected options. A selection, by the user or by a read-back,
 * stores that group's part of a byte in a _Tag member; the discovery time alone is read when it is
 * sent. A Send button composes one byte from these parts and writes it. The flag busy_ keeps
 * exchanges from overlapping. Form_Load must follow construction, to do the first open and probe.
 */
#include "adaptorsetup/Frm_Portwise.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QTimer>

#include "adaptorsetup/Pictures.h"
#include "adaptorsetup/SetupBytes.h"
#include "platform/Fonts.h"
#include "platform/InputGate.h"
#include "platform/MsgBox.h"
#include "platform/OptionChoice.h"
#include "platform/Twips.h"

namespace {

// The list holds ports 1 to 255, and a port's index is its number less one: index 0 is port 1,
// index 254 is port 255. Cmb_Port_Click relies on this when it puts the shown port back.
constexpr int kLastPort = 255;
constexpr int kPortRowsShown = 10;  // the open port list shows this many and scrolls to the rest

// Status texts.
const QString kWaiting = QStringLiteral("Waiting for Connection...");
const QString kSearching = QStringLiteral("Searching......");
const QString kNotDetected = QStringLiteral("TL770MX NOT DETECT.");
const QString kWrongAdaptor = QStringLiteral("Quenvax TL770MX NOT DETECT.");
const QString kReady = QStringLiteral("Quenvax TL770MX READY.");
const QString kReadTimeOut = QStringLiteral("ERROR:TIME OUT!");
const QString kConfiguring = QStringLiteral("Configuring the Settings....\r\n");
const QString kUpdating = QStringLiteral("Updata new setting......");
const QString kHByteSet = QStringLiteral("H-Byte is successfully set");
const QString kDByteSet = QStringLiteral("D-Byte is Successfully Set");
const QString kPByteSet = QStringLiteral("P-Byte is Successfully Set");
const QString kNotChanged = QStringLiteral("Internal setting not change, please try again.");
const QString kInForceUntilPowerOff =
    QStringLiteral("Success to change TL770MX setting.\r\nThis setting will be used until TL770MX POWER OFF.");
const QString kUploading = QStringLiteral("Uploading......");
const QString kFlashUpdated = QStringLiteral("Configuration Data is updated in Flash");
const QString kFlashNotUpdated = QStringLiteral("Unable to update the Flash");
// A write whose byte cannot even be sent changed nothing; it must not read as a success.
const QString kCannotWrite = QStringLiteral("Can not write to COM port, please try another port.");
// A write needs a choice in every group that it sends.
const QString kChooseFirst = QStringLiteral("Setting not selected, please select every setting on this tab first.");

// Message boxes.
const QString kErrorTitle = QStringLiteral("Error");
const QString kCannotOpenAtStart = QStringLiteral("Cannot open COM1, please try another port.");
const QString kCannotOpenPort = QStringLiteral("Can not open COM port, please try another port.");

const QColor kLightBlue(0xC0, 0xE0, 0xFF);
const QColor kLightGreen(0xC0, 0xFF, 0xC0);

// Takes twips, relative to the widget's parent, and converts them to the pixels that setGeometry
// wants. At 15 twips to the pixel, the 3825 by 750 given for Picture1 is exactly the 255 by 50 of
// the logo.
void place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(platform::Twips(left), platform::Twips(top), platform::Twips(width), platform::Twips(height));
}

template <typename T, typename... Args>
T* named(const QString& name, Args&&... args) {
    // The arguments go straight to T's constructor, so ownership follows the parent among them. A
    // widget built without one has to be handed to an owner afterwards, as buildStatusBar does
    // with its panels.
    T* widget = new T(std::forward<Args>(args)...);
    widget->setObjectName(name);
    return widget;
}

QPushButton* colouredButton(const QString& name, const QString& caption, const QColor& colour, QWidget* parent) {
    auto* button = named<QPushButton>(name, caption, parent);
    button->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
    return button;
}

// One option group: element i is named name_i, and the group raises `click` with the element's
// index whenever an element becomes selected, by the user or by the program.
template <std::size_t N, typename Slot>
QButtonGroup* optionGroup(Frm_Portwise* form, QWidget* frame, const QString& name, std::array<QRadioButton*, N>& options,
                          const std::array<const char*, N>& captions, Slot click) {
    // The index given to a button is its place in the array, and the same number later reaches
    // `click`. Captions must therefore stand in the order that the click handlers and READ_EEPROM
    // expect: in Hspeed, index 3 is 9600.
    for (std::size_t i = 0; i < N; ++i)
        options[i] = platform::InFrameChoice(
            named<QRadioButton>(QStringLiteral("%1_%2").arg(name).arg(i), QString::fromLatin1(captions[i]), frame), int(i));
    QButtonGroup* group = platform::FrameChoice(frame);
    QObject::connect(group, &QButtonGroup::idToggled, form, [form, click](int index, bool checked) {
        // A change of selection toggles two buttons, the one switched off and the one switched on.
        // Only the second may report, or the old index could overwrite the new value.
        if (checked) (form->*click)(index);
    });
    return group;
}

}  // namespace

// Marks the window busy while an exchange waits, so that an action started meanwhile (the
// window does not lock its controls during a wait) does not run a second exchange on the line.
class Frm_Portwise::BusyScope {
public:
    // The flag is not a counter: the end of an inner scope would clear it while the outer one
    // still waits. Handlers therefore test busy_ before they take a scope, and Check_TL770MX and
    // READ_EEPROM take none, as their callers here already hold one.
    explicit BusyScope(Frm_Portwise& form) : form_(form) { form_.busy_ = true; }
    ~BusyScope() { form_.busy_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Frm_Portwise& form_;
};

Frm_Portwise::Frm_Portwise(adaptor::ExchangeTiming timing, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      exchanges_(Comm1, timing) {
    // buildWindow must come first, since Form_Initialize fills the Cmb_Port that it creates. Comm1
    // is declared ahead of exchanges_ in the class, so it is already constructed when exchanges_
    // receives it.
    buildWindow();
    Form_Initialize();
    // Every choice in the list, also of the port already chosen: choosing it again probes again,
    // which finds an adaptor plugged in since the last probe.
    connect(Cmb_Port, &QComboBox::activated, this, &Frm_Portwise::Cmb_Port_Click);
}

Frm_Portwise::~Frm_Portwise() = default;

// ---------------------------------------------------------------------------------------------
// Layout

void Frm_Portwise::buildWindow() {
    setObjectName(QStringLiteral("Frm_Portwise"));
    setWindowTitle(QStringLiteral("Communication Setting for QVX-TL770MX"));
    setWindowIcon(adaptor::pictures::windowIcon());
    setFixedSize(platform::Twips(8115), platform::Twips(7290));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Picture1 = named<QLabel>(QStringLiteral("Picture1"), this);
    Picture1->setPixmap(adaptor::pictures::logo());
    place(Picture1, 120, 60, 3825, 750);

    Label2 = named<QLabel>(QStringLiteral("Label2"), QStringLiteral("QVX-TL770MX V1.0.0"), this);
    place(Label2, 5280, 120, 2715, 255);
    Label4 = named<QLabel>(QStringLiteral("Label4"), QStringLiteral("Release Date : 03/30/2009"), this);
    place(Label4, 5280, 420, 2715, 255);

    Label1 = named<QLabel>(QStringLiteral("Label1"), QStringLiteral("PORTWISE for QVX - TL770MX"), this);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(platform::FormFont(QString(), 13.5));
    Label1->setAutoFillBackground(true);
    QPalette titleColours = Label1->palette();
    titleColours.setColor(QPalette::Window, Qt::white);
    titleColours.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(titleColours);
    place(Label1, 0, 900, 8115, 435);

    SSTab1 = named<QTabWidget>(QStringLiteral("SSTab1"), this);
    place(SSTab1, 120, 1440, 7875, 4200);
    SSTab1->addTab(buildHostTab(), QStringLiteral("Host Settings"));
    SSTab1->addTab(buildDiscoveryTab(), QStringLiteral("Discovery Timing Settings"));
    SSTab1->addTab(buildProtocolTab(), QStringLiteral("Primary Protocol Settings"));
    SSTab1->setCurrentIndex(0);
    // Changing tabs only shows settings: it stays usable while an exchange waits.
    platform::KeepUsableInWaits(SSTab1->tabBar());

    // Inside the tab control's area but on no tab, so changing tabs never hides it.
    Frame1 = named<QGroupBox>(QStringLiteral("Frame1"), QStringLiteral("COM &PORT"), this);
    // These are coordinates of the window, not of a tab page. The frames on the pages start at
    // 2640 or further right, which keeps the column under this box free.
    place(Frame1, 240, 1920, 2400, 3480);
    Label3 = named<QLabel>(QStringLiteral("Label3"), QStringLiteral("Port"), Frame1);
    place(Label3, 120, 420, 495, 255);
    Cmb_Port = named<QComboBox>(QStringLiteral("Cmb_Port"), Frame1);
    Cmb_Port->setEditable(false);
    // Some styles open a drop-down list as a menu as tall as the screen, whatever the number of
    // rows asked for; the plain list keeps the open list to a few rows.
    Cmb_Port->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    Cmb_Port->setMaxVisibleItems(kPortRowsShown);
    place(Cmb_Port, 720, 360, 1215, 315);
    Cmd_SaveConfig = colouredButton(QStringLiteral("Cmd_SaveConfig"), QStringLiteral("&Save Config into Flash"),
                                    kLightBlue, Frame1);
    place(Cmd_SaveConfig, 120, 2400, 2160, 735);
    connect(Cmd_SaveConfig, &QPushButton::clicked, this, &Frm_Portwise::Cmd_SaveConfig_Click);
    Frame1->raise();

    Txt_Result = named<QPlainTextEdit>(QStringLiteral("Txt_Result"), this);
    place(Txt_Result, 120, 5760, 7875, 1080);

    buildStatusBar();
}

QWidget* Frm_Portwise::buildHostTab() {
    auto* page = new QWidget;
    Frame2 = named<QGroupBox>(QStringLiteral("Frame2"), QStringLiteral("RS-232 &Baudrate (bps)"), page);
    place(Frame2, 2640, 120, 5040, 1455);
    optionGroup(this, Frame2, QStringLiteral("Hspeed"), Hspeed,
                {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}, &Frm_Portwise::Hspeed_Click);
    // Two columns of four, filled downwards: index 5 (38400) goes to the second column, left 1680,
    // at top 300 + 1 * 270 = 570.
    for (int i = 0; i < 8; ++i) place(Hspeed[std::size_t(i)], i < 4 ? 240 : 1680, 300 + (i % 4) * 270, 1215, 255);
    Image1 = named<QLabel>(QStringLiteral("Image1"), Frame2);
    Image1->setPixmap(adaptor::pictures::baudRate());
    place(Image1, 3480, 420, 720, 480);

    Frame4 = named<QGroupBox>(QStringLiteral("Frame4"), QStringLiteral("Ignore &DSR"), page);
    place(Frame4, 2640, 1680, 2460, 1200);
    // Index 0 is YES in this group and in CCTRL; FCTRL_Click and CCTRL_Click set their bit for 0,
    // and READ_EEPROM maps a set ignore flag back to 0.
    optionGroup(this, Frame4, QStringLiteral("FCTRL"), FCTRL, {"YES", "NO"}, &Frm_Portwise::FCTRL_Click);
    Image3 = named<QLabel>(QStringLiteral("Image3"), Frame4);
    Image3->setPixmap(adaptor::pictures::handshakeLine());
    place(Image3, 1560, 420, 480, 480);

    Frame3 = named<QGroupBox>(QStringLiteral("Frame3"), QStringLiteral("Ignore &CTS"), page);
    place(Frame3, 5220, 1680, 2460, 1200);
    optionGroup(this, Frame3, QStringLiteral("CCTRL"), CCTRL, {"YES", "NO"}, &Frm_Portwise::CCTRL_Click);
    Image2 = named<QLabel>(QStringLiteral("Image2"), Frame3);
    Image2->setPixmap(adaptor::pictures::handshakeLine());
    place(Image2, 1560, 420, 480, 480);

    for (std::size_t i = 0; i < 2; ++i) {
        place(FCTRL[i], 240, 360 + int(i) * 360, 1095, 255);
        place(CCTRL[i], 240, 360 + int(i) * 360, 1095, 255);
    }

    CmdSend = colouredButton(QStringLiteral("CmdSend"), QStringLiteral("Send "), kLightGreen, page);
    place(CmdSend, 4320, 3000, 1695, 495);
    connect(CmdSend, &QPushButton::clicked, this, &Frm_Portwise::CmdSend_Click);
    return page;
}

QWidget* Frm_Portwise::buildDiscoveryTab() {
    auto* page = new QWidget;
    Frame5 = named<QGroupBox>(QStringLiteral("Frame5"), QStringLiteral("Mode"), page);
    place(Frame5, 2640, 120, 2460, 1200);
    optionGroup(this, Frame5, QStringLiteral("OPT_Mode"), OPT_Mode, {"Primary / Secondary", "Secondary only"},
                &Frm_Portwise::OPT_Mode_Click);

    Frame6 = named<QGroupBox>(QStringLiteral("Frame6"), QStringLiteral("Discovery Slot"), page);
    place(Frame6, 5220, 120, 2460, 1200);
    optionGroup(this, Frame6, QStringLiteral("Opt_Dis"), Opt_Dis, {"One", "Six"}, &Frm_Portwise::Opt_Dis_Click);

    for (std::size_t i = 0; i < 2; ++i) {
        place(OPT_Mode[i], 240, 360 + int(i) * 360, 2100, 255);
        place(Opt_Dis[i], 240, 360 + int(i) * 360, 1095, 255);
    }

    Frame7 = named<QGroupBox>(QStringLiteral("Frame7"), QStringLiteral("Discovery Time(Sec)"), page);
    place(Frame7, 2640, 1440, 5040, 900);
    // The time has no kept value: a D-Byte write reads the selection itself.
    const std::array<const char*, 6> times{"1", "2", "3", "4", "5", "6"};
    for (std::size_t i = 0; i < OPT_DTime.size(); ++i) {
        OPT_DTime[i] = platform::InFrameChoice(
            named<QRadioButton>(QStringLiteral("OPT_DTime_%1").arg(i), QString::fromLatin1(times[i]), Frame7), int(i));
        place(OPT_DTime[i], 240 + int(i) * 840, 420, 615, 255);
    }
    OPT_DTime_Group = platform::FrameChoice(Frame7);
    // Hidden but still in the array and the group, so the program can select it if a read-back
    // yields choice 5. selectedTime then reports no time.
    OPT_DTime[5]->setVisible(false);

    Send_D = colouredButton(QStringLiteral("Send_D"), QStringLiteral("Send "), kLightGreen, page);
    place(Send_D, 4320, 3000, 1695, 495);
    connect(Send_D, &QPushButton::clicked, this, &Frm_Portwise::Send_D_Click);
    return page;
}

QWidget* Frm_Portwise::buildProtocolTab() {
    auto* page = new QWidget;
    Frame8 = named<QGroupBox>(QStringLiteral("Frame8"), QStringLiteral("Primary Protocol"), page);
    place(Frame8, 2640, 120, 5040, 1800);
    optionGroup(this, Frame8, QStringLiteral("Opt_PP"), Opt_PP, {"IrComm 9-wire", "IrLPT", "OBEX Transport", "IrSocket"},
                &Frm_Portwise::Opt_PP_Click);
    for (std::size_t i = 0; i < Opt_PP.size(); ++i) place(Opt_PP[i], 360, 360 + int(i) * 330, 2415, 255);
    // Out of the user's reach only: a read-back that decodes to 3 can still select it, and
    // Opt_PP_Click then keeps 3 as the value to send.
    Opt_PP[3]->setVisible(false);

    Send_P = colouredButton(QStringLiteral("Send_P"), QStringLiteral("Send "), kLightGreen, page);
    place(Send_P, 4320, 2160, 1695, 495);
    connect(Send_P, &QPushButton::clicked, this, &Frm_Portwise::Send_P_Click);
    return page;
}

void Frm_Portwise::buildStatusBar() {
    StatusBar1 = named<QStatusBar>(QStringLiteral("StatusBar1"), this);
    StatusBar1->setSizeGripEnabled(false);
    place(StatusBar1, 0, 6945, 8115, 345);
    const auto panel = [this](int number, const QString& text, int stretch) {
        auto* label = named<QLabel>(QStringLiteral("StatusBar1_Panel%1").arg(number), text);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar1->addPermanentWidget(label, stretch);
        return label;
    };
    panel(1, QStringLiteral("Communication Setting Tool for QVX-TL770MX"), 4);
    QLabel* date = panel(2, QString(), 1);
    QLabel* time = panel(3, QString(), 1);
    panel(4, QStringLiteral("Quenvax"), 1);

    // The date and time panels keep themselves current, as a status bar's clock panels do.
    const auto tick = [date, time] {
        date->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        time->setText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
    };
    tick();
    auto* clock = new QTimer(StatusBar1);
    // The status bar is the receiver and also owns the timer and the labels. They go together, so
    // the pointers captured by tick stay valid for as long as it can run.
    connect(clock, &QTimer::timeout, StatusBar1, tick);
    clock->start(1000);
}

// ---------------------------------------------------------------------------------------------
// Start-up and port

void Frm_Portwise::Form_Initialize() {
    // Filling the list and selecting "1" is not a port choice: Form_Load opens port 1 itself.
    const QSignalBlocker quiet(Cmb_Port);
    Cmb_Port->clear();
    for (int port = 1; port <= kLastPort; ++port) Cmb_Port->addItem(QString::number(port));
    Cmb_Port->setCurrentIndex(0);
}

void Frm_Portwise::Form_Load() {
    const BusyScope busy(*this);
    setStatus(kWaiting);
    Comm1.setCommPort(1);
    // A failed open does not end the start-up. The probe still runs, and its outcome decides the
    // status text and whether the controls are enabled.
    if (!Comm1.open()) platform::MsgBox(kCannotOpenAtStart, platform::MsgButtons::Ok, kErrorTitle, platform::MsgIcon::Exclamation);
    Check_TL770MX();
}

void Frm_Portwise::Cmb_Port_Click() {
    if (busy_) {
        // The line is in use: show the port that is, rather than one that was never opened.
        const QSignalBlocker quiet(Cmb_Port);
        Cmb_Port->setCurrentIndex(Comm1.commPort() - 1);
        return;
    }
    const BusyScope busy(*this);
    // From here until a probe finds an adaptor the setting controls stay disabled, as they would
    // otherwise still offer the settings of the adaptor on the old port.
    DISABLE_FRAME();
    Cmb_Port->setEnabled(false);
    // Closing must come first: open() returns true at once on a line that is already open, so the
    // new number would never be opened.
    Comm1.close();
    Comm1.setCommPort(Cmb_Port->currentText().toInt());
    if (!Comm1.open()) platform::MsgBox(kCannotOpenPort, platform::MsgButtons::Ok, kErrorTitle, platform::MsgIcon::Exclamation);
    Check_TL770MX();
    // Enabled again whatever the probe found, so that another port can be tried after a failure.
    Cmb_Port->setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Probe and read-back

void Frm_Portwise::Check_TL770MX() {
    switch (exchanges_.probe([this] { setStatus(kSearching); })) {
    case adaptor::ProbeOutcome::Silence:
        setStatus(kNotDetected);
        DISABLE_FRAME();
        break;
    case adaptor::ProbeOutcome::WrongAnswer:
        setStatus(kWrongAdaptor);
        DISABLE_FRAME();
        break;
    case adaptor::ProbeOutcome::Present:
        // Set ahead of the read-back, so that a time-out text from READ_EEPROM replaces it and
        // stays visible.
        setStatus(kReady);
        READ_EEPROM();
        ENABLE_FRAME();  // also when the read-back timed out
        break;
    }
}

// Asks the adaptor for its three bytes and selects the matching option in every group. On a
// time-out the selections, the values to send and lastReadBack_ all stay as they were.
void Frm_Portwise::READ_EEPROM() {
    const std::optional<adaptor::SettingBytes> bytes = exchanges_.readBack();
    if (!bytes) {
        setStatus(kReadTimeOut);
        return;
    }
    lastReadBack_ = bytes;
    const auto [h, d, p] = *bytes;
    const adaptor::HostSettings host = adaptor::decodeHostByte(h);
    const adaptor::DiscoverySettings discovery = adaptor::decodeDiscoveryByte(d);
    // Each selection raises its group's click, which keeps the group's value to send in step.
    Hspeed[std::size_t(host.rateIndex)]->setChecked(true);
    CCTRL[host.ignoreCts ? 0 : 1]->setChecked(true);
    FCTRL[host.ignoreDsr ? 0 : 1]->setChecked(true);
    OPT_Mode[discovery.secondaryOnly ? 1 : 0]->setChecked(true);
    Opt_Dis[discovery.oneSlot ? 0 : 1]->setChecked(true);
    OPT_DTime[std::size_t(discovery.timeChoice)]->setChecked(true);
    Opt_PP[std::size_t(adaptor::decodeProtocolByte(p))]->setChecked(true);
}

// ---------------------------------------------------------------------------------------------
// Writes and store

void Frm_Portwise::writeSetting(std::uint8_t command, const std::function<std::uint8_t()>& composeValue,
                                const QString& takenText) {
    const BusyScope busy(*this);
    setStatus(kConfiguring);
    const adaptor::WriteOutcome outcome = exchanges_.write(
        command, composeValue, [this] { setStatus(kUpdating); }, [this] { setStatus(kNotChanged); });
    switch (outcome) {
    case adaptor::WriteOutcome::Taken:
        setStatus(takenText);
        // Selects the options from what the adaptor now reports, not from what was sent. If this
        // read times out, its error text replaces takenText.
        READ_EEPROM();
        break;
    case adaptor::WriteOutcome::Refused:
        setStatus(kNotChanged);
        break;
    case adaptor::WriteOutcome::Silent:
        // No read-back follows here, so the selections stay as the user left them and
        // lastReadBack_ keeps the earlier bytes.
        setStatus(kInForceUntilPowerOff);
        break;
    case adaptor::WriteOutcome::LineFailed:
        setStatus(kCannotWrite);
        break;
    }
}

void Frm_Portwise::CmdSend_Click() {
    if (busy_) return;
    // A group that was never selected has no value; sending a made-up one would change the
    // adaptor behind the user's back.
    if (!Hspeed_Tag || !FCTRL_Tag || !CCTRL_Tag) {
        setStatus(kChooseFirst);
        return;
    }
    // The value_or(0) fallbacks do not come into play: all three values were present above, and
    // nothing in this class empties them again.
    writeSetting(
        adaptor::command::kWriteHByte,
        [this] { return adaptor::composeHostByte(Hspeed_Tag.value_or(0), FCTRL_Tag.value_or(0), CCTRL_Tag.value_or(0)); },
        kHByteSet);
}

void Frm_Portwise::Send_D_Click() {
    if (busy_) return;
    // As for the H-Byte; the time alone may be unselected, which sends the 3 s code.
    if (!OPT_Mode_Tag || !Opt_Dis_Tag) {
        setStatus(kChooseFirst);
        return;
    }
    writeSetting(
        adaptor::command::kWriteDByte,
        [this] {
            return adaptor::composeDiscoveryByte(selectedTime(), Opt_Dis_Tag.value_or(0), OPT_Mode_Tag.value_or(0));
        },
        kDByteSet);
}

void Frm_Portwise::Send_P_Click() {
    if (busy_) return;
    if (!Opt_PP_Tag) {  // as for the H-Byte
        setStatus(kChooseFirst);
        return;
    }
    writeSetting(
        adaptor::command::kWritePByte, [this] { return adaptor::composeProtocolByte(Opt_PP_Tag.value_or(0)); },
        kPByteSet);
}

void Frm_Portwise::Cmd_SaveConfig_Click() {
    if (busy_) return;
    const BusyScope busy(*this);
    // store receives no setting, only a progress callback. Choices that were not written with a
    // Send button beforehand are thus not part of what is saved.
    switch (exchanges_.store([this] { setStatus(kUploading); })) {
    case adaptor::StoreOutcome::Stored:
        setStatus(kFlashUpdated);
        break;
    case adaptor::StoreOutcome::NotStored:
        setStatus(kFlashNotUpdated);
        break;
    case adaptor::StoreOutcome::TimedOut:
        setStatus(kFlashNotUpdated);
        // An adaptor that stops answering is treated like a failed probe: the controls stay
        // disabled until a port choice finds it again. NotStored leaves them enabled for another
        // try.
        DISABLE_FRAME();
        break;
    }
}

// The selected time among "1" to "5"; none when the hidden "6" or nothing is selected.
std::optional<int> Frm_Portwise::selectedTime() const {
    // checkedId gives -1 when nothing is selected, which the lower bound catches before the id can
    // serve as an index into the time codes.
    const int id = OPT_DTime_Group->checkedId();
    if (id < 0 || id >= int(adaptor::kDiscoveryTimeCodes.size())) return std::nullopt;
    return id;
}

// ---------------------------------------------------------------------------------------------
// Values to send

void Frm_Portwise::Hspeed_Click(int Index) { Hspeed_Tag = Index; }
void Frm_Portwise::FCTRL_Click(int Index) { FCTRL_Tag = Index == 0 ? adaptor::kIgnoreDsrBit : 0; }
void Frm_Portwise::CCTRL_Click(int Index) { CCTRL_Tag = Index == 0 ? adaptor::kIgnoreCtsBit : 0; }
// Here index 1, Secondary only, carries the bit; in the other three two-way groups index 0 does.
void Frm_Portwise::OPT_Mode_Click(int Index) { OPT_Mode_Tag = Index == 0 ? 0 : adaptor::kSecondaryOnlyBit; }
void Frm_Portwise::Opt_Dis_Click(int Index) { Opt_Dis_Tag = Index == 0 ? adaptor::kOneSlotBit : 0; }
void Frm_Portwise::Opt_PP_Click(int Index) { Opt_PP_Tag = Index; }

// ---------------------------------------------------------------------------------------------
// Setting controls and status

QList<QWidget*> Frm_Portwise::settingControls() const {
    // Frame1 and Cmb_Port must stay out of this list: the port choice has to work while no adaptor
    // is found. Cmd_SaveConfig lies in Frame1 and so needs its own entry.
    QList<QWidget*> controls;
    const auto add = [&controls](const auto& options) { controls.append(QList<QWidget*>(options.begin(), options.end())); };
    add(Hspeed);
    add(CCTRL);
    add(FCTRL);
    add(OPT_Mode);
    add(Opt_Dis);
    add(OPT_DTime);
    add(Opt_PP);
    controls << CmdSend << Send_D << Send_P << Cmd_SaveConfig;
    controls << Frame2 << Frame3 << Frame4 << Frame5 << Frame6 << Frame7 << Frame8;
    return controls;
}

void Frm_Portwise::DISABLE_FRAME() {
    for (QWidget* control : settingControls()) control->setEnabled(false);
}

void Frm_Portwise::ENABLE_FRAME() {
    // Qt keeps a widget's own enabled flag apart from its parent's. The options come before their
    // frames in the list, so after a disable they become usable only when the frame itself is
    // enabled a few steps later.
    for (QWidget* control : settingControls()) control->setEnabled(true);
}

void Frm_Portwise::setStatus(const QString& text) {
    if (text == status_) return;
    status_ = text;
    // status_ keeps the text as given; only the copy for the box loses its CR LF pairs. Each new
    // text replaces the last, so the box is no log.
    Txt_Result->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
