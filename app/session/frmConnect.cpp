#include "app/session/frmConnect.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

#include "app/common/CommDef.h"
#include "app/comms/CommFuncs.h"
#include "app/links/Comms.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CommsSettings.h"
#include "app/links/IrDAComms.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/links/NumberBox.h"
#include "app/session/HelpPages.h"
#include "app/common/Language.h"
#include "app/session/LinkWindows.h"
#include "app/common/PageOpenFlags.h"
#include "app/session/Pages.h"
#include "app/session/ProgramEnd.h"
#include "app/common/SessionState.h"
#include "app/comms/LinkState.h"
#include "app/comms/ModemCall.h"
#include "app/links/ShowMessageDialog.h"
#include "app/common/UserDefs.h"
#include "app/session/UserFile.h"
#include "app/common/UtilityFuncs.h"
#include "app/session/dlgAddUser.h"
#include "app/session/frmMenuPage.h"
#include "platform/EventWait.h"
#include "platform/InputGate.h"
#include "platform/Fonts.h"
#include "platform/MsgBox.h"
#include "platform/OptionChoice.h"
#include "platform/Twips.h"

using language::LangText;
using platform::Twips;

using namespace LinkWindows;

namespace {

const QString kCaption = QStringLiteral("Tazmek ZR-KESTRIX");
const QString kMessageTitle = QStringLiteral("ZR-Kestrix");
const QString kCrLf = QStringLiteral("\r\n");
const QString kEndUser = QLatin1String(UserDefs::kEndUser);
const QString kServiceType = QLatin1String(UserDefs::kServiceUser);
const QString kWizardType = QLatin1String(UserDefs::kWizardType);
const QString kOffline = QStringLiteral("Connect Mode: OFFLINE");
const QString kUserTypeLine = QStringLiteral("User Type: ");
const QString kNoUserToLogIn = QStringLiteral("No user to log in - the name list is empty");
const QString kCommsError = QStringLiteral("IrDA Communications Error");
const QString kLoggingOut = QStringLiteral("Status: Logging out - closing the link...");
const QString kToolUnreachable = QStringLiteral("Unable to connect to Tunewand. Please Log out and try again");
constexpr int kPortCount = 30;
constexpr int kWindowWidth = 9600;
constexpr int kWindowHeight = 7200;

// A caption as the status shows it: its access-key marks are not shown ("&&" stays one "&").
QString withoutAccessKeys(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && ++i == caption.size()) break;
        shown += caption[i];
    }
    return shown;
}

// The status line of a connection: the connect-mode text and the port.
QString connectModeLines(const QString& modeText) {
    return withoutAccessKeys(LangText[36] + QLatin1Char(' ') + modeText + kCrLf + LangText[26]) +
           QStringLiteral(" COM") + QString::number(CommDef::ConnectChan);
}

void message(const QString& text, const QString& title = kMessageTitle) {
    platform::MsgBox(text, platform::MsgButtons::Ok, title);
}

// --- Building the controls (positions in twips) ---

template <class W>
W* placeOnConnect(W* widget, QWidget* parent, const QString& name, int left, int top, int width, int height) {
    widget->setParent(parent);
    widget->setObjectName(name);
    widget->setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
    return widget;
}

void setBackground(QWidget* widget, const QColor& colour, bool filled) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(filled);
}

// The pages that log-out may unload, in the order in which it looks for the first loaded one.
// The main menu is not in the page table: it is the session's own window.
struct UnloadEntry {
    const bool* open;
    std::optional<Pages::Page> page;  // none: the main menu
};

void unloadMenu() {
    if (frmMenuPage* menu = frmMenuPage::instance()) menu->close();
}

}  // namespace

frmConnect::frmConnect(QWidget* parent) : PageForm(PageOpenFlags::ConnectPageOpen, kCaption, parent) {
    setObjectName(QStringLiteral("frmConnect"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(kWindowWidth), Twips(kWindowHeight));
    setMouseTracking(true);
    createControls();
    connectHandlers();
    connect(&LinkState::notifier(), &LinkState::Notifier::lost, this, [this] { showLinkLost(); });
    connect(&ModemCall::notifier(), &ModemCall::Notifier::changed, this, [this] { showModemCall(); });
}

void frmConnect::showModemCall() {
    // A Log In or Log Out writes the whole status as it ends.
    if (linkCommandRunning_ || UserDefs::LoggedInUser.isEmpty()) return;
    QStringList lines = lblStatus->text().split(kCrLf);
    for (const QString& line : modemCallLines_) lines.removeOne(line);
    modemCallLines_ = ModemCall::StatusLines();
    // The actuator is no longer reached: it is ready again only once a log-in identifies it.
    if (!modemCallLines_.isEmpty()) lines.removeAll(withoutAccessKeys(LangText[27]));
    lblStatus->setText((lines + modemCallLines_).join(kCrLf));
}

// The status says that the link is lost and how to get it back. What no longer holds goes: the
// line that said the actuator was ready, and the on-line connect mode, which reads off line in its
// place until the next log-in.
void frmConnect::showLinkLost() {
    QStringList onLineModes;
    for (const int mode : {24, 37, 38})  // serial IrDA, modem, actuator responding
        onLineModes << withoutAccessKeys(LangText[36] + QLatin1Char(' ') + LangText[mode]);
    // Each on-line mode came with the port under it (a modem log-in has two: the call, the
    // actuator answering): the one mode that holds names the port once.
    const QString portLine = withoutAccessKeys(LangText[26]);
    QStringList lines;
    bool modeReplaced = false;
    for (const QString& line : lblStatus->text().split(kCrLf)) {
        if (line == withoutAccessKeys(LangText[27])) continue;
        if (onLineModes.contains(line)) {
            if (!modeReplaced) lines << kOffline;
            modeReplaced = true;
            continue;
        }
        if (line.startsWith(portLine) && lines.contains(line)) continue;
        lines << line;
    }
    lines << QStringLiteral("LINK LOST: ") + LinkState::LostReason() << QStringLiteral("Log In again to reconnect.");
    lblStatus->setText(lines.join(kCrLf));
}

frmConnect::~frmConnect() {
    // Released without an unload: the flag and the settings, but the program goes on.
    if (!SecondInstance()) PageOpenFlags::ConnectPageOpen = false;
    if (loaded_ && !SessionState::ConnectSettingsSaved) SaveConnectSettings(platform::SettingsReport::Log);
}

int frmConnect::IrDAAlertSeconds(int waitMs) { return std::max(1, waitMs / 1000 - 2); }

QString frmConnect::RememberedPlaceholder() { return QString(8, QLatin1Char('*')); }

void frmConnect::createControls() {
    lblConnect = placeOnConnect(new QLabel(QStringLiteral("Configure PC-Actuator Connection and Log-In")), this,
                       QStringLiteral("lblConnect"), 0, 0, kWindowWidth, 495);
    lblConnect->setAlignment(Qt::AlignCenter);
    lblConnect->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #800000; font-weight: bold; }"));

    // Step 1: the user.
    fraUser = placeOnConnect(new QGroupBox(QStringLiteral("Step 1: Select User")), this, QStringLiteral("fraUser"), 120, 600,
                    4560, 1920);
    lblOperatorName = placeOnConnect(new QLabel(QStringLiteral("&Name:")), fraUser, QStringLiteral("lblOperatorName"), 120,
                            390, 1000, 255);
    cboName = placeOnConnect(new DropDownList, fraUser, QStringLiteral("cboName"), 1200, 330, 3180, 315);
    lblEnterPW = placeOnConnect(new QLabel(QStringLiteral("Pass&word:")), fraUser, QStringLiteral("lblEnterPW"), 120, 810,
                       1000, 255);
    txtPassword = placeOnConnect(new QLineEdit, fraUser, QStringLiteral("txtPassword"), 1200, 750, 3180, 315);
    NumberBox::MarkAsText(txtPassword);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(UserDefs::kMaxPasswordLength);
    cmdAddNewUser = placeOnConnect(new QPushButton(QStringLiteral("&Edit User Details")), fraUser,
                          QStringLiteral("cmdAddNewUser"), 1200, 1260, 2160, 420);
    lblOperatorName->setBuddy(cboName);
    lblEnterPW->setBuddy(txtPassword);

    // Step 3: logging in.
    fraLogIn = placeOnConnect(new QGroupBox(QStringLiteral("Step 3: Log In")), this, QStringLiteral("fraLogIn"), 120, 2640,
                     4560, 3600);
    chkRemember = placeOnConnect(new QCheckBox(QStringLiteral("Remem&ber Name && Password (Auto-Login)")), fraLogIn,
                        QStringLiteral("chkRemember"), 120, 330, 4320, 255);
    lblWarning = placeOnConnect(new QLabel(QStringLiteral("Password Protection Disabled")), fraLogIn,
                       QStringLiteral("lblWarning"), 120, 660, 4320, 285);
    lblWarning->setAlignment(Qt::AlignCenter);
    lblWarning->setStyleSheet(QStringLiteral("QLabel { color: yellow; background-color: #800000; font-weight: bold; }"));
    lblWarning->hide();
    cmdLogin = placeOnConnect(new QPushButton(QStringLiteral("&Log In")), fraLogIn, QStringLiteral("cmdLogin"), 120, 1080,
                     2055, 420);
    cmdLogout = placeOnConnect(new QPushButton(QStringLiteral("Log &Out")), fraLogIn, QStringLiteral("cmdLogout"), 2385, 1080,
                      2055, 420);
    // The status box grows a line at each step of a log-in: it scrolls, and keeps its latest line
    // in view.
    scrStatus = placeOnConnect(new QScrollArea, fraLogIn, QStringLiteral("scrStatus"), 120, 1620, 4320, 1860);
    scrStatus->setFrameStyle(QFrame::Box | QFrame::Plain);
    scrStatus->setWidgetResizable(true);
    scrStatus->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblStatus = new StatusLine::Label;
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblStatus->setWordWrap(true);
    lblStatus->setMargin(2);
    QFont bold = lblStatus->font();
    bold.setBold(true);
    lblStatus->setFont(bold);
    scrStatus->setWidget(lblStatus);
    QScrollBar* statusScroll = scrStatus->verticalScrollBar();
    connect(statusScroll, &QScrollBar::rangeChanged, statusScroll,
            [statusScroll](int, int max) { statusScroll->setValue(max); });

    // Step 2: the connection.
    fraConnectMode = placeOnConnect(new QGroupBox(QStringLiteral("Step 2: Select Connect Mode")), this,
                           QStringLiteral("fraConnectMode"), 4800, 600, 4440, 5640);
    const char* const modeCaptions[] = {"Off Line - &Review File", "On Line - &Serial IrDA Connect", "&Modem",
                                        "On Line - &USB IrDA Connect"};
    for (int i = 0; i < 4; ++i)
        optMode[i] = platform::InFrameChoice(placeOnConnect(new QRadioButton(QString::fromLatin1(modeCaptions[i])),
                                                            fraConnectMode, QStringLiteral("optMode_%1").arg(i), 120,
                                                            330 + 330 * i, 4080, 285),
                                             i);
    modeGroup_ = platform::FrameChoice(fraConnectMode);
    optMode[1]->setChecked(true);
    lblPort = placeOnConnect(new QLabel(QStringLiteral("&Port:")), fraConnectMode, QStringLiteral("lblPort"), 120, 1770, 700,
                    255);
    cboPort = placeOnConnect(new QComboBox, fraConnectMode, QStringLiteral("cboPort"), 840, 1710, 1400, 315);
    lblPort->setBuddy(cboPort);

    fraDongleType = placeOnConnect(new QGroupBox(QStringLiteral("IrDA PC Adaptor Type")), fraConnectMode,
                          QStringLiteral("fraDongleType"), 120, 2220, 4080, 1380);
    for (int i = 0; i < 3; ++i)
        optDongle[i] = platform::InFrameChoice(placeOnConnect(new QRadioButton, fraDongleType,
                                                              QStringLiteral("optDongle_%1").arg(i), 120, 300 + 330 * i,
                                                              3800, 285),
                                               i);
    dongleGroup_ = platform::FrameChoice(fraDongleType);
    optDongle[1]->setChecked(true);
    fraDongleType->hide();

    fraActorST = placeOnConnect(new QGroupBox(QStringLiteral("Connection")), fraConnectMode, QStringLiteral("fraActorST"), 120,
                       3720, 4080, 1020);
    const char* const targetCaptions[] = {"ZR or ZRT", "Setting Tool"};
    for (int i = 0; i < 2; ++i)
        OptConMode[i] = platform::InFrameChoice(placeOnConnect(new QRadioButton(QString::fromLatin1(targetCaptions[i])),
                                                               fraActorST, QStringLiteral("OptConMode_%1").arg(i), 120,
                                                               300 + 330 * i, 3800, 285),
                                                i);
    targetGroup_ = platform::FrameChoice(fraActorST);
    OptConMode[0]->setChecked(true);
    ShowsSerialComms = placeOnConnect(new QCheckBox(QStringLiteral("Shows Serial Comms")), fraConnectMode,
                             QStringLiteral("ShowsSerialComms"), 120, 4920, 4080, 285);

    // The Main Menu link, lit while the pointer is over it, and the help image.
    shpHotSquare = placeOnConnect(new QFrame, this, QStringLiteral("shpHotSquare"), 120, 6360, 660, 660);
    setBackground(shpHotSquare, Qt::yellow, true);
    shpHotSquare->hide();
    imgMainMenu = placeOnConnect(new ClickLabel(QString(QChar(0x25C4)), this), this, QStringLiteral("imgMainMenu"), 180, 6420,
                        540, 540);
    imgMainMenu->setAlignment(Qt::AlignCenter);
    imgMainMenu->setCursor(Qt::PointingHandCursor);
    lblMain = placeOnConnect(new ClickLabel(QStringLiteral("Main Menu"), this), this, QStringLiteral("lblMain"), 840, 6570,
                    1500, 285);
    setBackground(lblMain, Qt::red, false);
    lblMain->setCursor(Qt::PointingHandCursor);
    imgHelp = placeOnConnect(new ClickLabel(QStringLiteral("?"), this), this, QStringLiteral("imgHelp"), 8580, 6360, 660, 660);
    imgHelp->setAlignment(Qt::AlignCenter);
    imgHelp->setToolTip(QStringLiteral("Launch Help for this page"));
    imgHelp->setCursor(Qt::PointingHandCursor);
    const QFont large = platform::FormFont(QString(), 2 * platform::kDefaultPoints, true);
    imgHelp->setFont(large);
    imgMainMenu->setFont(large);

    // The wizard strip: an invisible strip at the right edge.
    lblSecret = placeOnConnect(new ClickLabel(this), this, QStringLiteral("lblSecret"), kWindowWidth - 180, 600, 180, 5640);
}

void frmConnect::connectHandlers() {
    cboName->onDropDown = [this] { cboName_Change(); };
    connect(cboName, &QComboBox::activated, this, &frmConnect::cboName_Change);
    connect(cboPort, &QComboBox::activated, this, &frmConnect::cboPort_Click);
    connect(chkRemember, &QCheckBox::toggled, this, &frmConnect::chkRemember_Click);
    // Only the user's edits: the window's own changes of the box keep the remembered log-in.
    connect(txtPassword, &QLineEdit::textEdited, this, &frmConnect::txtPassword_Change);
    connect(cmdAddNewUser, &QPushButton::clicked, this, &frmConnect::cmdAddNewUser_Click);
    connect(modeGroup_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) optMode_Click(id);
    });
    connect(dongleGroup_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) optDongle_Click(id);
    });
    connect(targetGroup_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) OptConMode_Click(id);
    });
    connect(cmdLogin, &QPushButton::clicked, this, &frmConnect::cmdLogin_Click);
    connect(cmdLogout, &QPushButton::clicked, this, &frmConnect::cmdLogout_Click);
    connect(imgMainMenu, &ClickLabel::clicked, this, &frmConnect::imgMainMenu_Click);
    connect(lblMain, &ClickLabel::clicked, this, &frmConnect::imgMainMenu_Click);
    connect(imgMainMenu, &ClickLabel::mouseMoved, this, [this] { lightMainMenuLink(true); });
    connect(lblMain, &ClickLabel::mouseMoved, this, [this] { lightMainMenuLink(true); });
    for (ClickLabel* link : {imgMainMenu, lblMain}) connect(link, &ClickLabel::left, this, [this] { lightMainMenuLink(false); });
    connect(imgHelp, &ClickLabel::clicked, this, &frmConnect::imgHelp_Click);
    connect(lblSecret, &ClickLabel::clicked, this, &frmConnect::lblSecret_Click);
}

// --- Loading ---

void frmConnect::setVisible(bool visible) {
    if (visible && !loaded_) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        Form_Load();
    }
    PageForm::setVisible(visible);
}

void frmConnect::Form_Load() {
    if (loaded_) return;
    loaded_ = true;

    // 1. The ports.
    {
        const QSignalBlocker blocker(cboPort);
        cboPort->clear();
        for (int port = 1; port <= kPortCount; ++port) cboPort->addItem(QStringLiteral("COM") + QString::number(port));
    }
    // 2. The users.
    LoadUserFile();
    // 3. The remember box.
    chkRemember->setChecked(ConnectSettings::StoredRemember());
    chkRemember_Click();
    // 4. The remembered log-in: no password is stored, only a verifier; while it matches the
    // remembered entry's user, a masked placeholder stands in the password box.
    remembered_.reset();
    verifiedUser_.reset();
    txtPassword->clear();
    // The type stays "End User" unless the remembered user is still in the file, whole and
    // unchanged: the stored type alone grants nothing.
    QString type = kEndUser;
    if (chkRemember->isChecked()) {
        const int entry = ConnectSettings::StoredNameIndex(cboName->count());
        if (cboName->count() > 0) {
            const QSignalBlocker blocker(cboName);
            cboName->setCurrentIndex(entry);
        }
        RememberedLogin::Identity user;
        if (RememberedLogin::IdentityOfSlot(entry + 1, user) &&
            RememberedLogin::VerifierMatches(ConnectSettings::StoredVerifier(), user)) {
            remembered_ = Remembered{entry, user};
            txtPassword->setText(RememberedPlaceholder());
            type = user.type;
        }
    }
    UserDefs::SetSessionType(type);
    // 5.
    SessionState::ConnectSettingsSaved = false;
    // 6.
    ApplyConnectLabels();
    // 7. The stored connection choice; LinkMode holds it as it is (3 for USB IrDA) until Log In.
    const int mode = ConnectSettings::StoredConnectMode();
    CommDef::LinkMode = std::int16_t(mode);
    selectMode(mode);
    // 8. The target always starts as the actuator.
    const int dongle = ConnectSettings::StoredDongleType();
    selectTarget(0);
    selectDongle(dongle);
    // 9.
    fraDongleType->setVisible(CommDef::LinkMode == 1);
    // 10.
    CommDef::ConnectChan = std::int16_t(ConnectSettings::StoredConnectChan());
    {
        const QSignalBlocker blocker(cboPort);
        cboPort->setCurrentIndex(CommDef::ConnectChan - 1);
    }
    // 11. The connection controls for the selected option.
    const int shown = selectedMode();
    if (shown == 1 || shown == 3) {
        layOutConnection(shown);
    } else {
        lblPort->show();
        cboPort->show();
        optDongle[0]->setText(QStringLiteral("Win7 at 115200"));
        optDongle[1]->setText(QStringLiteral("Extended Systems"));
        optDongle[2]->setText(QStringLiteral("Quenvax"));
        optDongle[0]->hide();
        fraDongleType->hide();
    }
    // 12.
    lblStatus->setText(UserDefs::LoggedInUser.isEmpty()
                           ? QStringLiteral("Status: No user logged in")
                           : QStringLiteral("Status: User '") + UserDefs::LoggedInUser + QStringLiteral("' already logged in"));
    // 13.
    ShowsSerialComms->setChecked(false);
}

void frmConnect::ApplyConnectLabels() {
    lblConnect->setText(LangText[16]);
    fraUser->setTitle(LangText[17]);
    fraConnectMode->setTitle(LangText[18]);
    fraLogIn->setTitle(LangText[19]);
    lblOperatorName->setText(LangText[20]);
    lblEnterPW->setText(LangText[21]);
    cmdAddNewUser->setText(LangText[22]);
    optMode[0]->setText(LangText[23]);
    optMode[1]->setText(LangText[24]);
    optMode[2]->setText(LangText[25]);
    lblPort->setText(LangText[26]);
    chkRemember->setText(LangText[28]);
    lblWarning->setText(LangText[29]);
    lblStatus->setText(LangText[31]);
    lblMain->setText(LangText[15]);
}

void frmConnect::LoadUserFile() {
    const std::optional<UserDefs::LoginUserList> list = UserDefs::ReadUsersForLogin();
    if (!list) return;  // the file could not be read: the list stays as it was
    {
        const QSignalBlocker blocker(cboName);
        cboName->clear();
        cboName->addItems(list->names);
        cboName->setCurrentIndex(0);
    }
    txtPassword->setVisible(!list->hidePassword);
    lblEnterPW->setVisible(!list->hidePassword);
}

// --- The user, the port and the remember box ---

void frmConnect::cboName_Change() {
    txtPassword->clear();
    chkRemember->setChecked(false);
    dropRememberedLogin();
}

void frmConnect::txtPassword_Change() { dropRememberedLogin(); }

void frmConnect::dropRememberedLogin() { remembered_.reset(); }

void frmConnect::cboPort_Click() {
    CommDef::ConnectChan = std::int16_t(cboPort->currentIndex() + 1);
    platform::ReportSettingsSave(ConnectSettings::SaveConnectChan(CommDef::ConnectChan), platform::SettingsReport::Message);
}

void frmConnect::chkRemember_Click() { lblWarning->setVisible(chkRemember->isChecked()); }

void frmConnect::cmdAddNewUser_Click() {
    if (UserDefs::LoggedInUser.isEmpty()) {
        message(LangText[32]);
        return;
    }
    {
        dlgAddUser editor;
        editor.exec();
    }
    LoadUserFile();
}

// --- The connection options ---

void frmConnect::selectMode(int index) {
    {
        const QSignalBlocker blocker(modeGroup_);
        optMode[std::size_t(index)]->setChecked(true);
    }
    optMode_Click(index, platform::SettingsReport::Log);
}

void frmConnect::selectDongle(int index) {
    {
        const QSignalBlocker blocker(dongleGroup_);
        optDongle[std::size_t(index)]->setChecked(true);
    }
    optDongle_Click(index, platform::SettingsReport::Log);
}

void frmConnect::selectTarget(int index) {
    {
        const QSignalBlocker blocker(targetGroup_);
        OptConMode[std::size_t(index)]->setChecked(true);
    }
    OptConMode_Click(index);
}

int frmConnect::selectedMode() const { return modeGroup_->checkedId(); }

void frmConnect::layOutConnection(int index) {
    const bool portShown = index >= 1 && index <= 3;
    lblPort->setVisible(portShown);
    cboPort->setVisible(portShown);
    switch (index) {
    case 1:  // serial IrDA: the dongle types
        optDongle[1]->setText(QStringLiteral("Extended Systems"));
        optDongle[2]->setText(QStringLiteral("Quenvax"));
        optDongle[0]->hide();
        fraDongleType->show();
        fraActorST->hide();
        break;
    case 2:  // modem: the target keeps its visibility
        fraDongleType->hide();
        break;
    case 3:  // USB IrDA: the adaptor's line settings
        optDongle[0]->setText(QStringLiteral("Win7 at 115200"));
        optDongle[1]->setText(QStringLiteral("Windows XP"));
        optDongle[2]->setText(QStringLiteral("Win7 at 9600"));
        optDongle[0]->show();
        fraDongleType->show();
        fraActorST->show();
        break;
    default:  // off-line
        fraDongleType->hide();
        fraActorST->hide();
        break;
    }
}

void frmConnect::optMode_Click(int Index, platform::SettingsReport how) {
    unloadSerialWindow();
    layOutConnection(Index);
    if (Index == 3 && OptConMode[1]->isChecked())
        message(QStringLiteral("Please align IrDA dongle and Tunewand.  Click 'Log In' and then press the download "
                               "button on the Setting Tool"));
    CommDef::ConnectMode = std::int16_t(Index);
    platform::ReportSettingsSave(ConnectSettings::SaveConnectMode(Index), how);
}

void frmConnect::optDongle_Click(int /*Index*/, platform::SettingsReport how) {
    platform::ReportSettingsSave(ConnectSettings::SaveDongleType(optDongle[1]->isChecked()), how);
}

void frmConnect::OptConMode_Click(int Index) {
    SessionState::SettingToolLink = Index == 1;
    if (Index == 1)
        message(QStringLiteral("Please align IrDA dongle and Tunewand. Press the download button on the Setting Tool  "
                               "and then Click 'Log In'"));
}

ConnectSettings::WindowChoices frmConnect::currentChoices() const {
    ConnectSettings::WindowChoices choices;
    choices.selectedMode = selectedMode();
    choices.remember = chkRemember->isChecked();
    choices.dongle1Selected = optDongle[1]->isChecked();
    choices.nameIndex = cboName->currentIndex();
    if (verifiedUser_)
        choices.verifiedUser = verifiedUser_;
    else if (remembered_)
        choices.verifiedUser = remembered_->user;
    return choices;
}

void frmConnect::SaveConnectSettings(platform::SettingsReport how) {
    platform::ReportSettingsSave(ConnectSettings::SaveConnectSettings(currentChoices()), how);
}

// --- Log In ---

void frmConnect::appendStatus(const QString& text) { lblStatus->setText(lblStatus->text() + kCrLf + text); }

void frmConnect::showLogInSucceeded() {
    QStringList lines = lblStatus->text().split(kCrLf);
    if (lines.contains(LangText[35])) return;
    lines.insert(std::min<qsizetype>(1, lines.size()), LangText[35]);  // under the user's name
    lblStatus->setText(lines.join(kCrLf));
}

void frmConnect::enableControls(bool enabled) {
    // The controls, not the window: a disabled window would disable the message boxes and the
    // explorer that Log In opens over it.
    for (QWidget* control : std::initializer_list<QWidget*>{fraUser, fraConnectMode, fraLogIn, imgMainMenu, lblMain,
                                                            imgHelp, lblSecret})
        control->setEnabled(enabled);
}

frmConnect::PasswordCheck frmConnect::checkPassword(int entry, int slot) const {
    const auto accepted = [](bool yes) { return yes ? PasswordCheck::Accepted : PasswordCheck::Refused; };
    const QString typed = txtPassword->text();
    if (remembered_ && remembered_->entry == entry && typed == RememberedPlaceholder()) {
        // The remembered user must still be the one in that slot, unchanged.
        RememberedLogin::Identity now;
        if (RememberedLogin::IdentityOfSlot(slot, now) && now.name == remembered_->user.name &&
            now.type == remembered_->user.type && now.passwordHash == remembered_->user.passwordHash)
            return PasswordCheck::Accepted;
    }
    const QString& stored = UserDefs::Users[std::size_t(slot)].Password;
    // An empty slot (slot 0, or a list without users) holds the empty password.
    if (stored.isEmpty()) return accepted(typed.isEmpty());
    if (UserDefs::OldPasswordMatches(stored, typed)) return PasswordCheck::AcceptedOldLine;
    return accepted(UserDefs::PasswordMatches(stored, typed));
}

void frmConnect::cmdLogin_Click() {
    if (linkCommandRunning_) return;
    linkCommandRunning_ = true;
    enableControls(false);
    QPointer<frmConnect> self(this);
    const bool stillHere = logIn();
    if (!stillHere || !self) return;
    // A link lost while the log-in waited: its status lines were written after the loss.
    if (LinkState::Lost() && !lblStatus->text().contains(QStringLiteral("LINK LOST"))) showLinkLost();
    linkCommandRunning_ = false;
    enableControls(true);
    // Log Out clicked while the log-in waited for the modem call: it runs now that the log-in
    // has ended.
    if (std::exchange(logOutAfterLogIn_, false)) cmdLogout_Click();
}

bool frmConnect::logIn() {
    SessionState::NewLink();

    const int entry = cboName->currentIndex();
    // A log-in is always as an entry of the list (a user, or the placeholder of a file without
    // users). The list is empty only when the user file could not be read; then nobody logs in,
    // the wizard mode included.
    if (entry < 0) {
        message(kNoUserToLogIn);
        lblStatus->setText(kNoUserToLogIn);
        return true;
    }
    // Entry k is user slot k + 1; the placeholder entry gives slot 0, which never holds a user.
    const int slot = UserDefs::LogInSlotOf(entry);
    // Only the wizard mode entered at the hidden strip skips the check, never a user's name.
    if (!UserDefs::WizardMode) {
        const PasswordCheck check = checkPassword(entry, slot);
        if (check == PasswordCheck::Refused) {
            message(LangText[33]);
            lblStatus->setText(LangText[33]);
            return true;
        }
        // A password line from an older file passes once and is replaced by its hash at once.
        if (check == PasswordCheck::AcceptedOldLine)
            UserDefs::ReplacePasswordLine(slot, UserDefs::HashPassword(txtPassword->text()));
        UserDefs::LoggedInUser = entry >= 0 ? cboName->itemText(entry) : QString();
        RememberedLogin::Identity user;
        if (RememberedLogin::IdentityOfSlot(slot, user))
            verifiedUser_ = user;
        else
            verifiedUser_.reset();
    }
    UserDefs::SetSessionType(UserDefs::LogInTypeOf(slot));
    CommDef::ConnectChan = std::int16_t(cboPort->currentIndex() + 1);

    // Any open link is closed first.
    QPointer<frmConnect> self(this);
    unloadSerialWindow();
    unloadIrDAWindow();
    if (!self) return false;
    // The new link starts whole; it is identified below before anything is written to it.
    LinkState::Clear();

    // A modem log-in has its call still to bring up: it says that it succeeded only once the
    // actuator or the tool answers over the call.
    const int mode = selectedMode();
    lblStatus->setText(userNameLine() + kCrLf + kUserTypeLine + UserDefs::CurrentUserType);
    modemCallLines_.clear();
    if (mode != 2) showLogInSucceeded();
    switch (mode) {
    case 1: return logInSerialIrDA();
    case 2: return logInModem();
    case 3: return logInUsbIrDA();
    case 0:
        CommDef::LinkMode = 0;
        appendStatus(kOffline);
        return true;
    default:
        CommDef::LinkMode = 1;
        appendStatus(QStringLiteral("DEFAULT: direct IrDA connect"));
        loadIrDAWindow();
        return true;
    }
}

bool frmConnect::logInSerialIrDA() {
    appendStatus(connectModeLines(LangText[24]));
    CommDef::LinkMode = 1;
    loadIrDAWindow();
    appendStatus(QStringLiteral("IrDA link Initiated - attempting to connect..."));
    ShowMessageDialog(QStringLiteral("Attempting to connect..."), QStringLiteral("IrDA link Initiated"),
                      IrDAAlertSeconds());
    if (!waitForIrDALink()) return false;
    // The log-in cleared the text: what it holds now the link reported in this wait.
    appendStatus(CommDef::IrDAStatusText.isEmpty() ? kNoIrDADevice : CommDef::IrDAStatusText);
    if (!SessionState::SettingToolLink) return true;

    if (!showSettingToolExplorer(false)) return false;
    closeSerialPortIfOpen();
    selectMode(0);
    return true;
}

// The link window's discovery and connection events arrive during the wait. It runs in slices of
// a second, so the status line counts down and shows what the link has reported so far: the alert
// that announces the wait closes before it ends. Returns false when this window went away.
bool frmConnect::waitForIrDALink() {
    QPointer<frmConnect> self(this);
    const QString status = lblStatus->text();
    QElapsedTimer clock;
    clock.start();
    for (qint64 left = IrDAConnectWaitMs; left > 0; left = IrDAConnectWaitMs - clock.elapsed()) {
        lblStatus->setText(status + kCrLf + IrDAWaitLine(int((left + 999) / 1000), CommDef::IrDAStatusText));
        UtilityFuncs::WaitMs(std::int32_t(std::min<qint64>(left, 1000)));
        if (!self) return false;
    }
    lblStatus->setText(status);
    return true;
}

QString frmConnect::IrDAWaitLine(int secondsLeft, const QString& linkStatus) {
    QString line = QStringLiteral("Waiting for the IrDA link: ") + QString::number(secondsLeft) + QStringLiteral(" s");
    if (!linkStatus.isEmpty()) line += QStringLiteral(" - ") + linkStatus;
    return line;
}

bool frmConnect::logInModem() {
    appendStatus(connectModeLines(LangText[37]));
    CommDef::LinkMode = 2;
    QPointer<frmConnect> self(this);
    // Requests reach the actuator or the setting tool only over a call; without one they would
    // go to the modem itself and only time out.
    bool callUp = false;
    if (!waitForModemCall(callUp)) return false;
    // The user left the wait with Log Out, which follows; or the link went during it, which its
    // one message and the status's lost-link lines report: nothing more to try or to say.
    if (logOutAfterLogIn_ || LinkState::Lost()) return true;
    if (!SessionState::SettingToolLink) {
        if (!callUp)
            lblStatus->setText(kCommsError);
        else if (!probeActuatorVersion())
            return false;
    } else {
        const bool toolAnswered = callUp && CommFuncs::ReadToolFormat();
        if (!self) return false;
        if (toolAnswered) {
            showLogInSucceeded();
            if (!showSettingToolExplorer(false)) return false;
        } else {
            message(kToolUnreachable);
        }
        appendStatus(kOffline);
        selectMode(0);
    }
    // The dial command from the serial link window's box; when that window is not loaded, from
    // the stored value its box shows (rather than loading the window again just for a text).
    if (Comms* window = loadedSerialWindow()) {
        CommDef::DialString = window->txtPhoneNumber->text();
    } else {
        CommsSettings::Values current;
        current.phoneNumber = CommDef::DialString;
        CommDef::DialString = CommsSettings::Load(current).phoneNumber;
    }
    return true;
}

// Loads the serial link window (its load initialises the modem) and shows it with its dial
// panel; unless a call is up already, waits with events running until the user's dial brings
// one up, the link is lost (the port's device went away), the user clicks Log Out, the window
// goes, or ModemCallWaitMs pass. Returns false when this window went away meanwhile (the
// program is ending).
bool frmConnect::waitForModemCall(bool& callUp) {
    QPointer<frmConnect> self(this);
    const QPointer<Comms> window = serialWindow();
    if (!self) return false;
    callUp = false;
    if (!window) return true;
    window->show();
    if (!window->modemCallUp() && !LinkState::Lost()) {
        const QString status = lblStatus->text();
        appendStatus(QStringLiteral("Waiting for the modem call: Dial from the Communications window"));
        // The wait is for the user's dial: the Communications window stays usable in it; of this
        // one only Log Out, which ends the wait.
        const platform::UsableInNextWait dialling(window);
        offerLogOutDuringCallWait(true);
        const auto over = [&] {
            return !self || !window || window->modemCallUp() || LinkState::Lost() || logOutAfterLogIn_;
        };
        // In slices, so that the program's account of its waits holds only what it waited.
        QElapsedTimer clock;
        clock.start();
        for (qint64 left = ModemCallWaitMs; left > 0 && !over(); left = ModemCallWaitMs - clock.elapsed())
            platform::PumpEvents(int(std::min<qint64>(left, kCallWaitSliceMs)), over);
        if (!self) return false;
        offerLogOutDuringCallWait(false);
        lblStatus->setText(status);
    }
    callUp = window && window->modemCallUp();
    return true;
}

void frmConnect::offerLogOutDuringCallWait(bool offered) {
    // Log In's controls are disabled: the frame that holds Log Out is enabled for it alone.
    fraLogIn->setEnabled(offered);
    cmdLogin->setEnabled(!offered);
    chkRemember->setEnabled(!offered);
    platform::KeepUsableInWaits(cmdLogout, offered);
    waitingForCall_ = offered;
}

bool frmConnect::logInUsbIrDA() {
    CommDef::UsbIrdaMode = true;
    CommDef::LinkMode = 2;
    QPointer<frmConnect> self(this);
    if (ShowsSerialComms->isChecked())
        if (Comms* window = serialWindow()) window->show();
    // "Windows XP" keeps the line settings the serial link window chose.
    const QString lineSettings = UsbIrdaLineSettings(dongleGroup_->checkedId());
    if (!lineSettings.isEmpty())
        if (Comms* window = serialWindow()) window->setLineSettings(lineSettings);
    if (!self) return false;

    if (!SessionState::SettingToolLink) return probeActuatorVersion();

    const bool toolAnswered = CommFuncs::ReadToolFormat();
    if (!self) return false;
    if (toolAnswered) {
        if (!showSettingToolExplorer(true)) return false;
    } else {
        message(kToolUnreachable);
    }
    appendStatus(kOffline);
    selectMode(0);
    closeSerialPortIfOpen();
    return true;
}

bool frmConnect::probeActuatorVersion() {
    QPointer<frmConnect> self(this);
    CommFuncs::GetSoftwareVersion();
    if (!self) return false;
    if (GlobalsAndDefs::MainSoftwareType != 0) {
        showLogInSucceeded();
        appendStatus(connectModeLines(LangText[38]) + kCrLf + withoutAccessKeys(LangText[27]));
    } else {
        lblStatus->setText(kCommsError);
    }
    return true;
}

bool frmConnect::showSettingToolExplorer(bool refreshFirst) {
    QPointer<frmConnect> self(this);
    // Its unload unloads the link window that served the tool and sets LinkMode 0.
    Pages::showSettingToolExplorer(this, refreshFirst);
    return !self.isNull();
}

// --- Log Out ---

void frmConnect::cmdLogout_Click() {
    // During the log-in's wait for the modem call Log Out ends the wait; the log-out itself runs
    // when the log-in has ended (it closes the link window that the log-in still uses).
    if (waitingForCall_) {
        logOutAfterLogIn_ = true;
        return;
    }
    if (linkCommandRunning_) return;
    linkCommandRunning_ = true;
    enableControls(false);
    // Closing the links takes seconds (a modem call is hung up, the IrDA link closed and its
    // port given time to settle): the window says so meanwhile. It is painted now, as the IrDA
    // link's close blocks for up to a second before any wait lets the window paint itself.
    lblStatus->setText(kLoggingOut);
    repaint();
    QPointer<frmConnect> self(this);
    UserDefs::LoggedInUser.clear();
    UserDefs::WizardMode = false;
    unloadSerialWindow();
    unloadIrDAWindow();
    if (!self) return;
    linkCommandRunning_ = false;
    enableControls(true);
    lblStatus->setText(QStringLiteral("Status: No user logged in."));
    UserDefs::SetSessionType(QString());
    CommDef::DialString.clear();
    selectMode(0);
    chkRemember->setChecked(false);
    chkRemember_Click();
    txtPassword->clear();
    dropRememberedLogin();
    verifiedUser_.reset();
    UnloadOpenPage();
    SessionState::SuppressChangeNotice = true;
    GetAndSaveSettings::SettingsLoaded = false;
}

void frmConnect::UnloadOpenPage() {
    using namespace PageOpenFlags;
    static const UnloadEntry kOrder[] = {
        {&ConfigurePageOpen, Pages::Page::Configure},
        {&DatalogPageOpen, Pages::Page::Datalog},
        {&MenuPageOpen, std::nullopt},
        {&SpoolPageOpen, Pages::Page::Spool},
        {&SoftwarePageOpen, Pages::Page::Software},
        {&TrevolantPageOpen, Pages::Page::Trevolant},
        {&CorvascPageOpen, Pages::Page::Corvasc},
        {&ModbusPageOpen, Pages::Page::Modbus},
        {&ProfibusPageOpen, Pages::Page::Profibus},
        {&DeviceNetPageOpen, Pages::Page::Devicenet},
        {&DoctorPageOpen, Pages::Page::Doctor},
        {&ZRTPageOpen, Pages::Page::ZRT},
        {&TorqueProfilePageOpen, Pages::Page::TorqueProfile},
        {&VeskOptionPageOpen, Pages::Page::VeskOption},
    };
    // Every loaded page goes, the menu included: a page left loaded would keep the session's
    // values and the controls of its user type for whoever logs in next. Each page's unload
    // clears its flag and, seeing UnloadingPages, neither unloads this window nor ends the
    // program.
    SessionState::UnloadingPages = true;
    for (const UnloadEntry& entry : kOrder) {
        if (!*entry.open) continue;
        if (entry.page)
            Pages::unload(*entry.page);
        else
            unloadMenu();
    }
    SessionState::UnloadingPages = false;
}

// --- Main Menu, help, the Main Menu link's light ---

void frmConnect::imgMainMenu_Click() {
    SaveConnectSettings(platform::SettingsReport::Message);
    ShowMainMenu();
}

void frmConnect::imgHelp_Click() { ShowHelpPage(QStringLiteral("LoginPage.htm")); }

void frmConnect::lightMainMenuLink(bool lit) {
    shpHotSquare->setVisible(lit);
    lblMain->setAutoFillBackground(lit);
}

void frmConnect::mouseMoveEvent(QMouseEvent* event) {
    lightMainMenuLink(false);
    PageForm::mouseMoveEvent(event);
}

// --- Wizard mode ---

QString frmConnect::userNameLine() { return LangText[34] + QLatin1Char(' ') + UserDefs::LoggedInUser; }

void frmConnect::showSessionUser() {
    QStringList lines = lblStatus->text().split(kCrLf);
    const auto replaceOrAppend = [&lines](const QString& start, const QString& line) {
        const auto at = std::find_if(lines.begin(), lines.end(), [&start](const QString& l) { return l.startsWith(start); });
        if (at == lines.end())
            lines << line;
        else
            *at = line;
    };
    replaceOrAppend(LangText[34] + QLatin1Char(' '), userNameLine());
    replaceOrAppend(kUserTypeLine, kUserTypeLine + UserDefs::CurrentUserType);
    lblStatus->setText(lines.join(kCrLf));
}

void frmConnect::lblSecret_Click() {
    if (UserDefs::CurrentUserType.compare(kServiceType, Qt::CaseInsensitive) != 0) return;
    if (++secretClicks_ < 3) return;
    secretClicks_ = 0;
    const QString answer = platform::InputBox(QStringLiteral("Enter username"), QStringLiteral("Enter Username")).trimmed();
    if (answer.compare(UserDefs::WizardUserName(), Qt::CaseInsensitive) != 0) return;

    message(QStringLiteral("Welcome, O Master!"), QStringLiteral("Invoke Wizard mode!"));
    UserDefs::WizardMode = true;
    UserDefs::LoggedInUser = UserDefs::WizardUserName();
    UserDefs::SetSessionType(kWizardType);
    showSessionUser();
    if (CommDef::LinkMode == 1) {
        IrDAComms* window = loadedIrDAWindow();
        if (!window) window = loadIrDAWindow();
        window->show();
    } else if (Comms* window = serialWindow()) {
        window->show();
        // Quick failures for debugging: one try, one second.
        window->UpDown3->setValue(1);
        window->UpDown4->setValue(50);
    }
}

// --- Unloading ---

void frmConnect::closeEvent(QCloseEvent* event) {
    event->accept();
    if (unloaded_) return;
    unloaded_ = true;
    if (!SecondInstance()) PageOpenFlags::ConnectPageOpen = false;
    // A window that was never shown holds no choices to store.
    if (loaded_ && !SessionState::ConnectSettingsSaved) SaveConnectSettings(platform::SettingsReport::Log);
    ProgramEnd::EndProgram();
}
