#include "app/pages/monitor/frmSpool.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <utility>

#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/CommDef.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/JumpDat.h"
#include "app/common/Language.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/TorqueDefs.h"
#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/BlockFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkState.h"
#include "app/comms/CommsLog.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/DatalogDownload.h"
#include "app/links/NumberBox.h"
#include "app/pages/datalog/DatalogRequests.h"
#include "app/pages/datalog/BarProgress.h"
#include "app/pages/datalog/DfgDownloadHeader.h"
#include "app/pages/datalog/DfgFile.h"
#include "app/pages/monitor/PlaybackRules.h"
#include "app/pages/monitor/StatusPanels.h"
#include "app/pages/monitor/frmLCD.h"
#include "app/pages/monitor/frmSpoolWidgets.h"
#include "app/session/ActuatorClock.h"
#include "app/session/HelpPages.h"
#include "app/common/FileFilters.h"
#include "platform/FileDialogs.h"
#include "platform/MsgBox.h"
#include "platform/OptionChoice.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"

using platform::Twips;
using platform::TwipsRect;
using StatusDisplay::Lamp;
using DfgFile::DfgVariant;
using namespace SpoolPage;

namespace {

const QString kSettingsSection = QStringLiteral("Spool Settings");
const QString kReplaceQuestion = QStringLiteral("Warning - A Log File has already been saved named:%1 - Delete & Replace?");

constexpr int kPageWidth = 13200;
constexpr int kPageHeight = 9000;
// The status, time and event rows: a short caption, then the box. The boxes start a little left of
// the design's 840 twips so that the longest status ("No pointer data (Block E0 missing)") shows
// whole on one line; the progress bar just below leaves no room for a second.
constexpr int kCaptionWidth = 580;
constexpr int kBoxLeft = 720;
constexpr int kLeftColumnRight = 3420;  // the right edge of the controls down the left of the page
constexpr std::uint8_t kSpoolFunction = 0x29;
constexpr std::uint8_t kClearDatalogFunction = 0x2B;
constexpr std::uint8_t kControlConfigurationRegister = 110;
constexpr std::size_t kRemoteSourceLabel = 25;  // lblStatMon(25): from the file's header, not a record

// A lamp label: a box filled with the lamp's colour. Drawn with the palette rather than a style
// sheet, which would make every repaint of the display many times slower.
void setLamp(QLabel* l, Lamp colour) {
    const QColor c = QColor::fromRgb(QRgb(colour));
    if (l->autoFillBackground() && l->palette().color(QPalette::Window) == c) return;
    l->setFrameShape(QFrame::Box);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
}

void setIfChanged(QLabel* l, const QString& text) {
    if (l->text() != text) l->setText(text);
}

void showIndicator(QLabel* l, const StatusDisplay::Indicator& indicator) {
    setIfChanged(l, indicator.caption);
    setLamp(l, indicator.colour);
}

// A display label's unlit look: its caption and colour as built, kept on the label so that the
// display can go back to it when no record is shown.
const char* const kDesignCaption = "designCaption";
const char* const kDesignLamp = "designLamp";
const QString kRelayTriggerDesign = QStringLiteral("Relay Trigger");

void setDesignLamp(QLabel* l, Lamp colour) {
    setLamp(l, colour);
    l->setProperty(kDesignCaption, l->text());
    l->setProperty(kDesignLamp, uint(colour));
}

void showDesign(QLabel* l) {
    showIndicator(l, {l->property(kDesignCaption).toString(), Lamp(l->property(kDesignLamp).toUInt())});
}

}  // namespace

frmSpool::frmSpool(QWidget* parent) : PageForm(PageOpenFlags::SpoolPageOpen, QStringLiteral("Tazmek ZR-KESTRIX"), parent) {
    setObjectName(QStringLiteral("frmSpool"));
    setFixedSize(Twips(kPageWidth), Twips(kPageHeight));
    setMouseTracking(true);
    buildControls();
    buildPlayback();
    buildDisplay();
    buildChrome();
    tmrCheckForData = new QTimer(this);
    tmrCheckForData->setObjectName(QStringLiteral("tmrCheckForData"));
    tmrCheckForData->setInterval(SpoolRun::kTickMs);
    connect(tmrCheckForData, &QTimer::timeout, this, &frmSpool::tmrCheckForData_Timer);
    tickBase_.start();
    tickClock = [this] { return tickBase_.elapsed(); };
    recordSource = &liveSource_;

    // Load.
    SetDefaultHelpFolder();
    CommDef::datawaiting = false;
    RemoteSourceRead = false;
    JumpDat::SetJumpConditionNames();
    LoadSpoolSettings();
    SetSpoolMode();
    // The debug box is the wizard's: the wizard mode with its type (a Log In in the wizard mode
    // takes the chosen user's type, and with it that user's page), as the session changes.
    const auto showDebugBox = [this] {
        txtTextDebug->setVisible(UserDefs::IsWizardUser(QLatin1String(UserDefs::kWizardType)));
    };
    showDebugBox();
    UserDefs::FollowSessionType(this, showDebugBox);
    ShowJumpCondition();
    HideMainMenu();
}

frmSpool::~frmSpool() {
    // A run must not outlive its page: the file is closed and the stream no longer expected.
    if (run_.Running()) CommDef::SpoolActive = false;
    if (hourglass_) QApplication::restoreOverrideCursor();
    // Closing the window takes the focus from a time box, which would check it on a page that
    // is half gone: the boxes stop reporting to the page first.
    for (QLineEdit* box : {txtSecs, txtMins, txtHours}) box->disconnect(this);
}

void frmSpool::Form_Unload() {
    tmrCheckForData->stop();
    tmrReplay->stop();
    if (run_.Running()) {
        run_.Stop();
        CommDef::SpoolActive = false;
    }
    CloseOpenFile();
}

// --- Layout ---

void frmSpool::buildControls() {
    lblMonitor = label(this, QStringLiteral("lblMonitor"), QStringLiteral("Datalog Event Monitor && Viewer").replace(QStringLiteral("&&"), QStringLiteral("&")),
                       TwipsRect(0, 0, kPageWidth, 300));
    lblMonitor->setAlignment(Qt::AlignCenter);
    lblMonitor->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #800000; font-weight: bold; }"));

    fraMode = placed(new QGroupBox(QStringLiteral("Mode"), this), QStringLiteral("fraMode"), TwipsRect(120, 420, 3300, 1300));
    const char* modeCaptions[3] = {"&Real Time", "View &File", "Get &Datalog"};
    const int modeTop[3] = {300, 940, 620};  // Real Time, then Get Datalog, then View File
    for (int i = 0; i < 3; ++i) {
        OptMode[std::size_t(i)] =
            platform::InFrameChoice(placed(new QRadioButton(QLatin1String(modeCaptions[i]), fraMode),
                                           indexed("OptMode", i), TwipsRect(240, modeTop[i], 2900, 285)));
        connect(OptMode[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { OptMode_Click(i); });
    }
    OptMode[0]->setChecked(true);

    cmdStartSpool = button(this, QStringLiteral("cmdStartSpool"), QStringLiteral("&Start"), TwipsRect(120, 1820, 1600, 420));
    cmdGet = button(this, QStringLiteral("cmdGet"), QStringLiteral("&Get Data"), TwipsRect(1820, 1820, 1600, 420));
    fraRunTime = placed(new QGroupBox(QStringLiteral("Run Time"), this), QStringLiteral("fraRunTime"), TwipsRect(120, 2340, 3300, 1300));
    const char* runCaptions[3] = {"Seconds:", "Minutes:", "Hours:"};
    const char* runNames[3] = {"txtSecs", "txtMins", "txtHours"};
    const char* runDefaults[3] = {"10", "00", "00"};
    QLineEdit** boxes[3] = {&txtSecs, &txtMins, &txtHours};
    for (int i = 0; i < 3; ++i) {
        const int top = 300 + 320 * i;
        lblRunTime[std::size_t(i)] = label(fraRunTime, indexed("lblRunTime", i), QLatin1String(runCaptions[i]), TwipsRect(240, top, 1200, 255));
        *boxes[i] = placed(new QLineEdit(QLatin1String(runDefaults[i]), fraRunTime), QLatin1String(runNames[i]), TwipsRect(1500, top - 30, 800, 300));
    }
    connect(txtSecs, &QLineEdit::editingFinished, this, &frmSpool::txtSecs_Validate);
    connect(txtMins, &QLineEdit::editingFinished, this, &frmSpool::txtMins_Validate);
    connect(txtHours, &QLineEdit::editingFinished, this, &frmSpool::txtHours_Validate);
    const std::pair<QLineEdit*, SpoolRun::TimeBox> timeBoxes[] = {
        {txtSecs, SpoolRun::TimeBox::Seconds}, {txtMins, SpoolRun::TimeBox::Minutes}, {txtHours, SpoolRun::TimeBox::Hours}};
    for (const auto& [box, kind] : timeBoxes) NumberBox::Attach(box, SpoolRun::TimeBoxRule(kind), {cmdStartSpool});

    chkOneShot = placed(new QCheckBox(QStringLiteral("&One-Shot"), this), QStringLiteral("chkOneShot"), TwipsRect(120, 3740, 1600, 285));
    chkSaveToFile = placed(new QCheckBox(QStringLiteral("Sav&e To File"), this), QStringLiteral("chkSaveToFile"), TwipsRect(1820, 3740, 1600, 285));
    connect(chkOneShot, &QCheckBox::clicked, this, &frmSpool::chkOneShot_Click);
    connect(chkSaveToFile, &QCheckBox::clicked, this, &frmSpool::chkSaveToFile_Click);

    cmdFile = button(this, QStringLiteral("cmdFile"), QStringLiteral("Select File"), TwipsRect(120, 4140, 1600, 375));
    txtFileName = placed(new QLineEdit(kNoFile, this), QStringLiteral("txtFileName"), TwipsRect(120, 4600, 3300, 315));
    txtFileName->setReadOnly(true);
    cmdClear = button(this, QStringLiteral("cmdClear"), QStringLiteral("&Zero Datalog Data"), TwipsRect(120, 5040, 3300, 375));

    lblStatLab = label(this, QStringLiteral("lblStatLab"), QStringLiteral("Status:"), TwipsRect(120, 5560, kCaptionWidth, 255));
    lblStatus = label(this, QStringLiteral("lblStatus"), QStringLiteral("Inactive"), TwipsRect(kBoxLeft, 5520, kLeftColumnRight - kBoxLeft, 315));
    setLamp(lblStatus, Lamp::PaleYellow);
    // What a spool run or a clear reported is of the last link's actuator.
    LinkGate::OnNewLink(lblStatus, [this] { setStatus(QStringLiteral("Inactive"), Lamp::PaleYellow); });
    ProgressBar1 = placed(new QProgressBar(this), QStringLiteral("ProgressBar1"), TwipsRect(120, 5960, 3300, 255));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);

    cmdViewLCDPanel = button(this, QStringLiteral("cmdViewLCDPanel"), QStringLiteral("&Virtual Display"), TwipsRect(120, 6340, 1600, 375));
    cmdReportExcel = button(this, QStringLiteral("cmdReportExcel"), QStringLiteral("&Create .csv File"), TwipsRect(1820, 6340, 1600, 375));
    cmdReportExcel->hide();

    Label4 = label(this, QStringLiteral("Label4"), QStringLiteral("Time:"), TwipsRect(120, 6860, kCaptionWidth, 255));
    lblTime = label(this, QStringLiteral("lblTime"), kTimeDesign, TwipsRect(kBoxLeft, 6820, kLeftColumnRight - kBoxLeft, 315));
    setLamp(lblTime, Lamp::PaleYellow);
    lblEventIndex = label(this, QStringLiteral("lblEventIndex"), QStringLiteral("Event:"), TwipsRect(120, 7260, kCaptionWidth, 255));
    lblEvent = label(this, QStringLiteral("lblEvent"), QStringLiteral("0"), TwipsRect(kBoxLeft, 7220, 800, 315));
    setLamp(lblEvent, Lamp::PaleYellow);
    lbl1stEvent = label(this, QStringLiteral("lbl1stEvent"), QStringLiteral("1"), TwipsRect(1740, 7260, 500, 255));
    lblLastEvent = label(this, QStringLiteral("lblLastEvent"), QStringLiteral("1000000"), TwipsRect(2340, 7260, 1080, 255));
    lblLastEvent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTextDebug = placed(new QLineEdit(this), QStringLiteral("txtTextDebug"), TwipsRect(120, 7940, 3300, 300));
    NumberBox::MarkAsText(txtTextDebug);

    connect(cmdStartSpool, &QPushButton::clicked, this, &frmSpool::cmdStartSpool_Click);
    connect(cmdGet, &QPushButton::clicked, this, &frmSpool::cmdGet_Click);
    connect(cmdFile, &QPushButton::clicked, this, &frmSpool::cmdFile_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmSpool::cmdClear_Click);
    connect(cmdViewLCDPanel, &QPushButton::clicked, this, &frmSpool::cmdViewLCDPanel_Click);
    connect(cmdReportExcel, &QPushButton::clicked, this, &frmSpool::cmdReportExcel_Click);
}

void frmSpool::buildDisplay() {
    using Kind = StatusSymbol::Kind;
    const auto frame = [this](const char* name, const char* caption, int left, int top, int width, int height) {
        return placed(new QGroupBox(QLatin1String(caption), this), QLatin1String(name), TwipsRect(left, top, width, height));
    };
    const auto statMon = [this](QWidget* parent, int index, const char* caption, int left, int top, int width) {
        QLabel* l = label(parent, indexed("lblStatMon", index), QLatin1String(caption), TwipsRect(left, top, width, 255));
        l->setAlignment(Qt::AlignCenter);
        setDesignLamp(l, Lamp::Grey);
        lblStatMon[std::size_t(index)] = l;
        return l;
    };

    // Valve position: the bar, its scale, the label and the travel lamps.
    QGroupBox* position = frame("fraPosition", "Valve Position", 3600, 420, 3300, 2900);
    shpPosit = placed(new LevelBar(QColor(0, 128, 255), position), QStringLiteral("shpPosit"), TwipsRect(200, 400, 450, 2200));
    label(position, QStringLiteral("lblPositTop"), QStringLiteral("100%"), TwipsRect(700, 360, 600, 255));
    label(position, QStringLiteral("lblPositBottom"), QStringLiteral("0%"), TwipsRect(700, 2380, 600, 255));
    lblPosition = label(position, indexed("lblPosition", 0), QStringLiteral("?"), TwipsRect(1400, 330, 1700, 315));
    lblPosition->setAlignment(Qt::AlignCenter);
    setDesignLamp(lblPosition, Lamp::PaleYellow);
    const std::pair<int, const char*> positionLamps[] = {{10, "OPEN LIMIT"},        {11, "CLOSE LIMIT"},       {3, "MOVING ACLKWISE"},
                                                         {15, "Interrupter Active"}, {0, "Contactor CLKWISE"}, {2, "Contactor ACLKWISE"}};
    int top = 780;
    for (const auto& [index, caption] : positionLamps) {
        statMon(position, index, caption, 1400, top, 1700);
        top += 330;
    }

    // Torque: the bar over 0-120 % (the band above 100 % red) and its lamps.
    QGroupBox* torque = frame("fraTorque", "Torque", 7000, 420, 2500, 2900);
    shpTorque = placed(new LevelBar(QColor(0, 192, 0), torque, 20.0 / 120.0, QColor(255, 0, 0)), QStringLiteral("shpTorque"),
                       TwipsRect(200, 400, 450, 2200));
    label(torque, QStringLiteral("lblTorqueTop"), QStringLiteral("100%"), TwipsRect(700, 640, 600, 255));
    label(torque, QStringLiteral("lblTorqueBottom"), QStringLiteral("0%"), TwipsRect(700, 2380, 600, 255));
    label(torque, QStringLiteral("lblTorqueCaption"), QStringLiteral("% Torque"), TwipsRect(1350, 330, 1000, 255))->setAlignment(Qt::AlignCenter);
    lblTorque = label(torque, indexed("lblTorque", 0), QStringLiteral("?"), TwipsRect(1350, 650, 1000, 315));
    lblTorque->setAlignment(Qt::AlignCenter);
    setDesignLamp(lblTorque, Lamp::PaleYellow);
    statMon(torque, 32, "TORQUE TRIP", 850, 1110, 1550);
    statMon(torque, 18, "MOTOR STALLED", 850, 1440, 1550);

    // Supply: battery, monitor relay, the supply lamps and the temperature.
    QGroupBox* supply = frame("fraSupply", "Supply", 9600, 420, 3480, 2900);
    battery = placed(new StatusSymbol(Kind::Battery, QStringLiteral("Battery"), supply), QStringLiteral("shpStatMon_67"), TwipsRect(150, 300, 1300, 660));
    switches[StatusDisplay::MonitorRelay] =
        placed(new StatusSymbol(Kind::Switch, QStringLiteral("Monitor Relay"), supply), QStringLiteral("shpStatMon_1"), TwipsRect(1700, 300, 1600, 660));
    statMon(supply, 31, "+24V OUT OK", 150, 1100, 3180);
    statMon(supply, 27, "  MAINS OK", 150, 1420, 3180);
    statMon(supply, 28, "PHASE LOSS", 150, 1740, 3180);
    statMon(supply, 4, "Thermostat TRIPPED", 150, 2060, 3180);
    label(supply, QStringLiteral("lblTempCaption"), QStringLiteral("Temp:"), TwipsRect(150, 2450, 700, 255));
    lblProcessorTemp = label(supply, QStringLiteral("lblProcessorTemp"), QStringLiteral("?"), TwipsRect(900, 2410, 1200, 315));
    setDesignLamp(lblProcessorTemp, Lamp::PaleYellow);

    // Remote inputs: four push-button contacts and the two interlock switches.
    QGroupBox* remote = frame("fraRemote", "Remote Inputs", 3600, 3420, 3300, 2600);
    const std::pair<StatusDisplay::Contact, const char*> remoteContacts[] = {
        {StatusDisplay::RemoteOpen, "Open"}, {StatusDisplay::RemoteMaintain, "Maintained"},
        {StatusDisplay::RemoteClose, "Close"}, {StatusDisplay::Esd, "ESD"}};
    int left = 120;
    for (const auto& [c, caption] : remoteContacts) {
        contacts[c] = placed(new StatusSymbol(Kind::Contact, QLatin1String(caption), remote), indexed("shpStatMon", 61 + c), TwipsRect(left, 300, 760, 1000));
        left += 780;
    }
    switches[StatusDisplay::OpenInterlock] = placed(new StatusSymbol(Kind::Switch, QStringLiteral("Open Interlock"), remote),
                                                    QStringLiteral("fraStatMon_74"), TwipsRect(120, 1450, 1480, 1000));
    switches[StatusDisplay::CloseInterlock] = placed(new StatusSymbol(Kind::Switch, QStringLiteral("Close Interlock"), remote),
                                                     QStringLiteral("fraStatMon_71"), TwipsRect(1700, 1450, 1480, 1000));

    // Local inputs: the three selector switches and two contacts.
    QGroupBox* local = frame("fraLocal", "Local Inputs", 7000, 3420, 2500, 2600);
    const std::tuple<StatusDisplay::Switch, const char*, const char*> localSwitches[] = {
        {StatusDisplay::LocalSelected, "Local ", "fraStatMon_51"},
        {StatusDisplay::LocalStop, "Local Stop ", "fraStatMon_54"},
        {StatusDisplay::RemoteSelected, "Remote", "fraStatMon_57"}};
    left = 90;
    for (const auto& [s, caption, name] : localSwitches) {
        switches[s] = placed(new StatusSymbol(Kind::Switch, QLatin1String(caption), local), QLatin1String(name), TwipsRect(left, 300, 740, 1000));
        left += 780;
    }
    contacts[StatusDisplay::LocalOpen] = placed(new StatusSymbol(Kind::Contact, QStringLiteral("Open"), local), QStringLiteral("shpStatMon_65"),
                                                TwipsRect(300, 1450, 800, 1000));
    contacts[StatusDisplay::LocalClose] = placed(new StatusSymbol(Kind::Contact, QStringLiteral("Close"), local), QStringLiteral("shpStatMon_66"),
                                                 TwipsRect(1400, 1450, 800, 1000));

    // Alarms and the remote source.
    QGroupBox* alarms = frame("fraAlarms", "Alarms", 9600, 3420, 3480, 2600);
    const char* alarmCaptions[3] = {"Control Status", "Actuator Status", "Valve Status"};
    for (int i = 0; i < 3; ++i) {
        lblAlarm[std::size_t(i)] = label(alarms, indexed("lblAlarm", i + 2), QLatin1String(alarmCaptions[i]), TwipsRect(150, 330 + 400 * i, 3180, 315));
        lblAlarm[std::size_t(i)]->setAlignment(Qt::AlignCenter);
        setDesignLamp(lblAlarm[std::size_t(i)], Lamp::PaleYellow);
    }
    label(alarms, QStringLiteral("lblRemoteSource"), QStringLiteral("Remote Source"), TwipsRect(150, 1650, 3180, 255));
    QLabel* source = label(alarms, indexed("lblStatMon", 25), QStringLiteral("??"), TwipsRect(150, 1950, 3180, 315));
    source->setAlignment(Qt::AlignCenter);
    setDesignLamp(source, Lamp::PaleYellow);
    lblStatMon[kRemoteSourceLabel] = source;

    // Indication contacts S1-S8 with their trip-on settings.
    QGroupBox* contactsFrame = frame("fraRelays", "Indication Contacts", 3600, 6120, 9480, 2180);
    for (int i = 0; i < 8; ++i) {
        const int x = 120 + 1160 * i;
        relays[std::size_t(i)] = placed(new StatusSymbol(Kind::Relay, QStringLiteral("S%1").arg(i + 1), contactsFrame), indexed("Shape1", i),
                                        TwipsRect(x, 300, 1100, 900));
        QLabel* trip = label(contactsFrame, indexed("lblRelTrig", i), kRelayTriggerDesign, TwipsRect(x, 1260, 1100, 820));
        trip->setWordWrap(true);
        trip->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        lblRelTrig[std::size_t(i)] = trip;
    }
}

void frmSpool::buildChrome() {
    PageChrome::Layout layout(8400, kPageWidth - 660, PageChrome::RedFrame(), [this] { imgHelp_Click(); });
    layout.leave = [this] { MainMenu_Click(); };
    chrome_ = PageChrome::BuildFor(this, layout);
}

void frmSpool::mouseMoveEvent(QMouseEvent* event) {
    PageChrome::Light(chrome_, false);
    PageForm::mouseMoveEvent(event);
}

void frmSpool::MainMenu_Click() {
    if (!imgMainMenu->isEnabled()) return;  // not while a run holds the page
    SaveSpoolSettings();
    ShowMainMenu();
}

void frmSpool::imgHelp_Click() { ShowHelpPage(QStringLiteral("MonitorPage.htm")); }

// --- Status line and busy state ---

void frmSpool::setStatus(const QString& text, Lamp colour) {
    lblStatus->setText(text);
    setLamp(lblStatus, colour);
}

void frmSpool::setStatusText(const QString& text) { lblStatus->setText(text); }

void frmSpool::SetSpoolBusy(bool busy) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdStartSpool, fraMode, fraRunTime, imgMainMenu, lblMain, cmdFile}) w->setEnabled(!busy);
    // A run's records go to the file it started with: the choice is fixed while it runs.
    chkSaveToFile->setEnabled(!busy && selectedMode() == RealTime);
    SetHourglass(busy);
    busy_ = busy;
}

// The pointer alone; set once however often it is asked for, so each set is undone once.
void frmSpool::SetHourglass(bool busy) {
    if (busy == hourglass_) return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    hourglass_ = busy;
}

void frmSpool::ShowTimeLabels(bool visible) {
    Label4->setVisible(visible);
    lblTime->setVisible(visible);
}

void frmSpool::ShowEventLabels(bool visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{lblEventIndex, lblEvent}) w->setVisible(visible);
}

// --- The display ---

void frmSpool::ShowPosition(std::uint8_t positionByte, const std::array<std::uint8_t, 3>& encoderCount) {
    setIfChanged(lblPosition, StatusDisplay::PositionText(positionByte, encoderCount, TorqueDefs::PositionData));
    shpPosit->setCoverHeight(StatusDisplay::CoverHeight(shpPosit->height(), positionByte, 100));
}

void frmSpool::ShowTorque(std::uint8_t torque) {
    setIfChanged(lblTorque, StatusDisplay::PercentText(torque));
    shpTorque->setCoverHeight(StatusDisplay::CoverHeight(shpTorque->height(), torque, 120));
}

void frmSpool::ShowStatusLamps() {
    const StatusDisplay::StatusLamps lamps = StatusDisplay::MapStatusLamps(SpoolDefs::SpoolDat);
    for (int i = 0; i < StatusDisplay::kContactCount; ++i) contacts[std::size_t(i)]->setState(lamps.contactClosed[std::size_t(i)]);
    for (int i = 0; i < StatusDisplay::kSwitchCount; ++i) switches[std::size_t(i)]->setState(lamps.switchMade[std::size_t(i)]);
    battery->setState(lamps.batteryLow);
    for (const StatusDisplay::StatusLabel& l : lamps.labels) showIndicator(lblStatMon[std::size_t(l.index)], l.indicator);
}

void frmSpool::ShowRelaySettings() {
    for (int i = 0; i < 8; ++i) lblRelTrig[std::size_t(i)]->setText(StatusDisplay::RelayTripText(PageRelaySettings[std::size_t(i)]));
}

void frmSpool::ShowRelayStates() {
    for (int i = 0; i < 8; ++i)
        ShowRelay(i, PageRelaySettings[std::size_t(i)] & 1, (SpoolDefs::SpoolDat.RelayStatus >> i) & 1);
}

void frmSpool::ShowRelay(int relay, bool normallyClosed, bool relayBit) {
    const StatusDisplay::RelayState state = StatusDisplay::MapRelay(relayBit, normallyClosed);
    relays[std::size_t(relay)]->setState(state.made, state.arm);
}

void frmSpool::ShowAlarms() {
    const auto alarms = StatusDisplay::MapAlarms(SpoolDefs::SpoolDat);
    for (int i = 0; i < 3; ++i) showIndicator(lblAlarm[std::size_t(i)], alarms[std::size_t(i)]);
}

void frmSpool::ShowTemp(bool live) {
    // The data-log reading applies to an event played back from a data-log file. The kind of the
    // loaded file decides, not the last file dialog: a page that views a named file without one
    // (opening on it, a mode change) reads its events the same way.
    const auto kind = !live && FileKind == 2 ? StatusDisplay::RecordKind::DatalogEvent : StatusDisplay::RecordKind::Live;
    setIfChanged(lblProcessorTemp, StatusDisplay::TemperatureText(SpoolDefs::SpoolDat, GlobalsAndDefs::MainSoftwareType, kind));
}

void frmSpool::ShowEventAndTime(bool live) {
    if (!live && FileKind == 0) return;  // nothing loaded: the label keeps its text
    const auto kind = live ? StatusDisplay::RecordKind::Live
                           : (FileKind == 2 ? StatusDisplay::RecordKind::DatalogEvent : StatusDisplay::RecordKind::SpoolFile);
    const auto texts = StatusDisplay::EventTimeText(SpoolDefs::SpoolDat, kind, GlobalsAndDefs::ClockSync, MarkTime,
                                                    GlobalsAndDefs::MainSoftwareType, SyncSeconds, RtcSeconds);
    if (texts.time) setIfChanged(lblTime, *texts.time);
    if (kind == StatusDisplay::RecordKind::DatalogEvent) txtTextDebug->setText(texts.debug);
}

void frmSpool::ShowRemoteSource() { lblStatMon[kRemoteSourceLabel]->setText(StatusDisplay::RemoteSourceText(ControlConfiguration)); }

bool frmSpool::GetRemoteSource() {
    CommFuncs::Long value = 0;
    if (!CommFuncs::PeekContRegWord(kControlConfigurationRegister, value)) {
        platform::MsgBox(QStringLiteral("Comms Timeout Failure attempting to get configuration settings from ZR - check communications link (Error 132027)"),
                         platform::MsgButtons::Ok, kProgramTitle);
        return false;
    }
    ControlConfiguration = std::uint32_t(value);
    return true;
}

bool frmSpool::GetRelaySettings() { return DatalogRequests::GetRelaySettings(PageRelaySettings); }

frmLCD* frmSpool::lcdWindow() const { return lcd_; }

frmLCD* frmSpool::lcd() {
    if (!lcd_) {
        lcd_ = new frmLCD(this);
        lcd_->ShowOnTop();
    }
    return lcd_;
}

void frmSpool::ShowLCD() {
    if (GlobalsAndDefs::MainSoftwareType > 3) return;
    const SpoolRecord& r = SpoolDefs::SpoolDat;
    lcd()->imgPanel->setDisplay({r.LcdDigit1, r.LcdDigit2, r.LcdDigit3, r.LcdDigit4}, r.LcdAnnunciators, r.LcdIcons);
}

void frmSpool::ShowLED() {
    if (GlobalsAndDefs::MainSoftwareType > 3) return;
    lcd()->imgPanel->setLamps(StatusDisplay::LedColours(SpoolDefs::SpoolDat.LedFlags));
}

void frmSpool::cmdViewLCDPanel_Click() {
    if (GlobalsAndDefs::MainSoftwareType >= 4) {
        platform::MsgBox(QStringLiteral("Sorry not currently supported for this software version"), platform::MsgButtons::Ok, kProgramTitle);
        return;
    }
    lcd()->ShowOnTop();
}

void frmSpool::ShowLiveRecord() { ShowRecordPanels(true, true); }

void frmSpool::ShowRecordPanels(bool live, bool virtualDisplay) {
    const SpoolRecord& r = SpoolDefs::SpoolDat;
    ShowPosition(r.PositionPercent, r.PositionCount);
    ShowTorque(r.TorquePercent);
    ShowStatusLamps();
    if (virtualDisplay) {
        ShowLCD();
        ShowLED();
    }
    ShowRelayStates();
    ShowAlarms();
    // The live tick shows the time before the temperature, playback the other way round.
    if (live) {
        ShowEventAndTime(true);
        ShowTemp(true);
    } else {
        ShowTemp(false);
        ShowEventAndTime(false);
    }
}

void frmSpool::ClearRecordPanels(bool fileSettingsToo) {
    for (QLabel* l : {lblPosition, lblTorque, lblProcessorTemp}) showDesign(l);
    for (QLabel* l : lblAlarm) showDesign(l);
    for (std::size_t i = 0; i < lblStatMon.size(); ++i)
        if (lblStatMon[i] && (fileSettingsToo || i != kRemoteSourceLabel)) showDesign(lblStatMon[i]);
    shpPosit->setCoverHeight(shpPosit->height());
    shpTorque->setCoverHeight(shpTorque->height());
    for (StatusSymbol* s : contacts) s->setState(false);
    for (StatusSymbol* s : switches) s->setState(false);
    battery->setState(false);
    for (StatusSymbol* s : relays) s->setState(false, 0);
    if (fileSettingsToo)
        for (QLabel* l : lblRelTrig) l->setText(kRelayTriggerDesign);
}

void frmSpool::ShowNoFileLoaded() {
    PlaybackLast = 0;
    SetUpPlayback();
    ClearRecordPanels(true);
}

// --- Modes ---

int frmSpool::selectedMode() const {
    if (OptMode[0]->isChecked()) return RealTime;
    if (OptMode[2]->isChecked()) return GetDatalogMode;
    return ViewFile;
}

void frmSpool::SetFileKind() { FileKind = PlaybackNavigation::FileKindOf(txtFileName->text()); }

void frmSpool::loadNamedFile() {
    if (FileKind == 2)
        LoadDatalogFile();
    else
        LoadSpoolFile();
}

void frmSpool::SetSpoolMode() {
    const int mode = selectedMode();
    const bool realTime = mode == RealTime, getDatalog = mode == GetDatalogMode, viewFile = mode == ViewFile;
    cmdStartSpool->setVisible(realTime);
    fraRunTime->setVisible(realTime);
    cmdGet->setVisible(getDatalog);
    ProgressBar1->setVisible(getDatalog);
    chkSaveToFile->setVisible(!viewFile);
    chkSaveToFile->setEnabled(realTime);
    const bool fileShown = !realTime || chkSaveToFile->isChecked();
    cmdFile->setVisible(fileShown);
    txtFileName->setVisible(fileShown);
    lblStatLab->setVisible(!viewFile);
    lblStatus->setVisible(!viewFile);
    ShowTimeLabels(!getDatalog);
    ShowEventLabels(viewFile);
    // The events of a named data log can be exported; a spool file holds no event records.
    cmdReportExcel->setVisible(viewFile && PlaybackNavigation::FileKindOf(txtFileName->text()) == 2);
    ShowPlaybackControls(viewFile);
    if (!realTime) cmdViewLCDPanel->hide();

    if (realTime) {
        MonitorMode = RealTime;
    } else if (getDatalog) {
        MonitorMode = GetDatalogMode;
    } else if (MonitorMode != NoUsableFile) {
        SetFileKind();
        if (FileKind == 0) {
            // Only a .spl or .dfg file is read: any other name is not loaded as one.
            MonitorMode = NoUsableFile;
        } else {
            loadNamedFile();
            ShowJumpCondition();
            MonitorMode = ViewFile;
        }
    }
    ProgressBar1->setValue(0);
}

void frmSpool::CloseOpenFile() {
    EndPlayback();  // no replay reads a file no longer open
    // A run's file closed before the run ended (the page closing mid-run) may fail to take its
    // name: the message says where its records are.
    const auto failure = writer_.Close();
    SpoolFileOpen = false;
    reader_.Close();
    if (failure) platform::MsgBox(*failure, platform::MsgButtons::Ok, kProgramTitle);
}

void frmSpool::OptMode_Click(int index) {
    OptMode[std::size_t(index)]->setChecked(true);
    if (ReplayRunning()) {
        StopReplay();
        UtilityFuncs::WaitMs(300);
    }
    CloseOpenFile();
    if (selectedMode() != ViewFile)
        txtFileName->setText(kNoFile);
    else
        MonitorMode = ViewFile;  // choosing the mode loads the named file (again)
    SetSpoolMode();
    SetSpoolBusy(false);
    setStatus(QStringLiteral("Inactive"), Lamp::PaleYellow);
}

void frmSpool::chkSaveToFile_Click() { SetSpoolMode(); }

void frmSpool::chkOneShot_Click() {
    const bool boxes = !chkOneShot->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{txtSecs, txtMins, txtHours, lblRunTime[0], lblRunTime[1], lblRunTime[2]}) w->setVisible(boxes);
}

bool frmSpool::checkTimeBox(SpoolRun::TimeBox box, QLineEdit* edit) {
    std::optional<SpoolRun::Refusal> refusal = SpoolRun::CheckTimeBox(box, edit->text());
    if (!refusal) refusal = SpoolRun::CheckTotalTime(txtSecs->text(), txtMins->text(), txtHours->text());
    if (!refusal || checkingTimeBox_) return !refusal;
    // Left for Start, which reads the three boxes itself: its one message names the box.
    if (QApplication::focusWidget() == cmdStartSpool) return false;
    checkingTimeBox_ = true;
    platform::MsgBox(refusal->text, platform::MsgButtons::Ok, refusal->title);
    edit->setFocus();  // the focus stays in the box
    checkingTimeBox_ = false;
    return false;
}

bool frmSpool::txtSecs_Validate() { return checkTimeBox(SpoolRun::TimeBox::Seconds, txtSecs); }
bool frmSpool::txtMins_Validate() { return checkTimeBox(SpoolRun::TimeBox::Minutes, txtMins); }
bool frmSpool::txtHours_Validate() { return checkTimeBox(SpoolRun::TimeBox::Hours, txtHours); }

// --- Settings ---

void frmSpool::SaveSpoolSettings() {
    platform::SettingsBatch batch(kSettingsSection);
    const auto save = [&batch](const char* key, const QString& value) { batch.save(QLatin1String(key), value); };
    save("Save To File", chkSaveToFile->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    save("Mode", QString::number(selectedMode()));
    save("One Shot", chkOneShot->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    save("Secs", txtSecs->text());
    save("Mins", txtMins->text());
    save("Hours", txtHours->text());
    save("File Name", txtFileName->text());
    save("Jump Bit", QString::number(JumpDat::JumpBit));
    platform::ReportSettingsSave(batch.saved(), platform::SettingsReport::Message);
}

void frmSpool::LoadSpoolSettings() {
    const auto value = [](const char* key, const char* fallback) {
        return platform::GetSetting(kSettingsSection, QLatin1String(key), QLatin1String(fallback));
    };
    // A value that cannot be taken ends the loading there; the values before it stay applied.
    const auto number = [](const QString& text, int& out) {
        bool ok = false;
        out = text.trimmed().toInt(&ok);
        return ok;
    };
    [&] {
        int n = 0;
        if (!number(value("Jump Bit", "999"), n)) return;
        JumpDat::JumpBit = std::int16_t(n);
        if (!number(value("Save To File", "0"), n)) return;
        if (chkSaveToFile->isChecked() != (n != 0)) {
            chkSaveToFile->setChecked(n != 0);
            chkSaveToFile_Click();
        }
        txtFileName->setText(value("File Name", "No File Selected"));
        if (!number(value("Mode", "0"), n) || n < 0 || n > 2) return;
        if (!OptMode[std::size_t(n)]->isChecked()) OptMode_Click(n);
        if (!number(value("One Shot", "0"), n)) return;
        if (chkOneShot->isChecked() != (n != 0)) {
            chkOneShot->setChecked(n != 0);
            chkOneShot_Click();
        }
        txtSecs->setText(value("Secs", "10"));
        txtMins->setText(value("Mins", "00"));
        txtHours->setText(value("Hours", "00"));
    }();
}

// --- File selection ---

void frmSpool::cmdFile_Click() { chooseFile(nullptr); }

void frmSpool::chooseFile(const LinkGate::UserWait* gate) {
    cmdFile->setEnabled(false);
    SetSpoolMode();
    CloseOpenFile();
    const bool viewing = selectedMode() == ViewFile;
    const auto cancelled = [this] {
        cmdFile->setEnabled(true);
        cmdReportExcel->hide();
        platform::MsgBox(kNoFile, platform::MsgButtons::Ok, kProgramTitle);
        txtFileName->setText(kNoFile);
        MonitorMode = NoUsableFile;
        ShowPlaybackControls(false);
    };
    for (;;) {
        platform::FileDialogRequest request;
        request.initialPath = txtFileName->text() == kNoFile ? QString() : txtFileName->text();
        if (viewing) {
            request.kind = platform::FileDialogKind::Open;
            request.filter = FileFilters::Datalog + QLatin1Char('|') + FileFilters::Spool;
            request.title = QStringLiteral("Select DataLog or Spool File to View");
        } else {
            request.kind = platform::FileDialogKind::Save;
            const bool datalog = selectedMode() == GetDatalogMode;
            request.filter = datalog ? FileFilters::Datalog : FileFilters::Spool;
            request.title = datalog ? QStringLiteral("Select/Specify Datalog File to Save") : QStringLiteral("Select/Specify Spool File to Save");
            SelectedFileKind = datalog ? 2 : 1;
            request.confirmOverwrite = false;  // the page asks its own question below
        }
        const QString path = platform::ShowFileDialog(request);
        // Inside a command the link is looked at first, Cancel included: a loss while the dialog
        // was up has been told, and the press in the dialog started the user's next action.
        if (gate && !gate->Pass()) return cmdFile->setEnabled(true);
        if (path.isEmpty()) return cancelled();
        txtFileName->setText(path);
        if (viewing) {
            SetFileKind();
            cmdReportExcel->setVisible(FileKind == 2);  // a spool file has no events to export
            SelectedFileKind = FileKind == 1 ? 1 : 2;
            if (SelectedFileKind != 1) cmdViewLCDPanel->hide();
            if (lcd_) lcd_->hide();
            if (FileKind == 0) {
                platform::MsgBox(QStringLiteral("File extension must be .spl (for realtime spooled data) or .dfg (for datalog digital data)"),
                                 platform::MsgButtons::Ok, kProgramTitle);
                MonitorMode = NoUsableFile;
            } else {
                MonitorMode = ViewFile;
            }
            break;
        }
        if (!QFileInfo::exists(path)) break;
        const bool replace = platform::MsgBox(QStringLiteral("Warning - File already exists. Delete & Replace?"), platform::MsgButtons::YesNo,
                                              QStringLiteral("File Already Exists"), platform::MsgIcon::Critical, 1) == platform::MsgResult::Yes;
        if (gate && !gate->Pass()) return cmdFile->setEnabled(true);
        if (replace) {
            // The earlier file stays until a whole new one replaces it; the Get or Start that
            // writes it does not ask again.
            replaceAgreed_ = path;
            break;
        }
    }
    if (MonitorMode == ViewFile) {
        if (SelectedFileKind == 2)
            LoadDatalogFile();
        else
            LoadSpoolFile();
    }
    cmdFile->setEnabled(true);
    cmdReportExcel->setEnabled(true);
}

// --- Spool files ---

void frmSpool::LoadSpoolFile() {
    EndPlayback();  // the file on view is replaced
    const SpoolFile::SpoolReader::OpenResult opened = reader_.Open(txtFileName->text());
    if (opened.status != SpoolFile::SpoolReader::Status::Loaded) {
        if (opened.status == SpoolFile::SpoolReader::Status::Failed)
            platform::MsgBox(opened.message, platform::MsgButtons::Ok, kProgramTitle);
        txtFileName->setText(kNoFile);
        ShowNoFileLoaded();
        return;
    }
    const SpoolFile::SpoolHeader& h = reader_.Header();
    GlobalsAndDefs::MainSoftwareType = std::int16_t(h.softwareType);
    if (h.softwareType == 4) cmdViewLCDPanel->hide();
    ControlConfiguration = h.controlConfiguration;
    PageRelaySettings = h.relaySettings;
    GlobalsAndDefs::ClockSync = h.clockSync;
    ShowRemoteSource();
    ShowRelaySettings();
    PlaybackLast = reader_.RecordCount();
    SetUpPlayback();
    // A run that received nothing leaves a header alone: there is no record to show, and nothing
    // of an earlier file's record stays lit.
    if (PlaybackLast > 0)
        ShowSpoolRecord();
    else
        ClearRecordPanels(false);
}

// --- Data-log files ---

void frmSpool::ClearBlockData() {
    auto& store = BlockDefsAndFuncs::BlockDat;
    store.RxBlockCount = 0;
    store.RxBlockListCount = 0;
    store.RxBlockList.fill(0);
    for (DataBlock& row : store.Block) row = DataBlock{};
}

bool frmSpool::SaveDatalogFile(const QDateTime& pcTime) {
    DfgFile::DfgHeader header = DfgFile::DownloadHeader(pcTime, PageRelaySettings);
    header.controlConfiguration = std::uint16_t(ControlConfiguration & 0xFFFF);
    GlobalsAndDefs::ActuatorSoftwareVersion = DfgFile::SoftwareText(header.softwareType, header.mainSoftwareVersion);
    const auto result = DfgFile::WriteDfgFile(txtFileName->text(), header, BlockDefsAndFuncs::BlockDat, DfgVariant::EventMonitor);
    SetSpoolBusy(false);
    if (result.status != DfgFile::WriteResult::Status::Saved) {
        platform::MsgBox(result.message, platform::MsgButtons::Ok, kProgramTitle);
        setStatusText(QStringLiteral("File Not Saved"));
        return false;
    }
    setStatusText(QStringLiteral("File Saved"));
    return true;
}

bool frmSpool::LoadDatalogFile() {
    EndPlayback();  // the file on view is replaced
    const DfgFile::ReadResult read = DfgFile::ReadDfgFile(txtFileName->text(), DfgVariant::EventMonitor);
    // A notice about a file that was read all the same is shown before its contents are used.
    if (!read.missing && !read.message.isEmpty()) platform::MsgBox(read.message, platform::MsgButtons::Ok, kProgramTitle);
    if (!read.ok) {
        txtFileName->setText(kNoFile);
        ShowNoFileLoaded();
        return false;
    }
    const DfgFile::DfgContents& c = read.contents;
    GlobalsAndDefs::MainSoftwareType = std::int16_t(c.softwareType);
    TorqueDefs::PositionData = c.positionData;
    PageRelaySettings = c.relaySettings;
    ControlConfiguration = c.controlConfiguration;
    SyncSeconds = c.syncSeconds;
    RtcSeconds = c.rtcSeconds;
    ShowRemoteSource();
    ShowRelaySettings();
    ClearBlockData();
    DfgFile::CommitBlocks(c, BlockDefsAndFuncs::BlockDat, DfgVariant::EventMonitor);
    PlaybackLast = PlaybackRules::DatalogPlaybackLast(BlockDefsAndFuncs::BlockDat.DatalogPointer);
    SetUpPlayback();
    ShowDatalogEvent();
    return true;
}

// --- Get Datalog and Zero Datalog Data ---

bool frmSpool::AgreeToReplace(const QString& path) {
    const bool agreed = std::exchange(replaceAgreed_, QString()) == path;
    // Nothing is deleted here: the writers put a new file in place only once it is whole.
    return agreed || !QFileInfo::exists(path) ||
           LinkGate::Confirm(kReplaceQuestion.arg(path), platform::MsgButtons::YesNo, QStringLiteral("File Already Exists - Replace?"),
                             platform::MsgIcon::Critical, 1);
}

void frmSpool::cmdGet_Click() {
    if (!LinkGate::Pass()) return;
    if (txtFileName->text() == kNoFile) {
        const LinkGate::UserWait wait;
        platform::MsgBox(QStringLiteral("No File Selected - Please Select a log file to save datalog data in first"), platform::MsgButtons::Ok,
                         kProgramTitle);
        if (!wait.Pass()) return;
        chooseFile(&wait);
        if (!wait.Pass() || txtFileName->text() == kNoFile) return;
    }
    setLamp(lblStatus, Lamp::PaleYellow);
    cmdGet->setEnabled(false);
    const auto finish = [this] {
        cmdGet->setEnabled(true);
        SetSpoolBusy(false);
    };
    const QString path = txtFileName->text();
    if (!AgreeToReplace(path)) return finish();
    SetSpoolBusy(true);
    if (!RemoteSourceRead) {
        if (!GetRemoteSource()) return finish();
        ShowRemoteSource();
        RemoteSourceRead = true;
        GetRelaySettings();
        ShowRelaySettings();
    }
    const bool headerRead = DatalogRequests::ReadDownloadHeader(PageRelaySettings);
    ShowRelaySettings();
    if (!headerRead) {
        setStatusText(QStringLiteral("File Not Saved"));
        return finish();
    }
    const QDateTime pcTime = QDateTime::currentDateTime();
    ClearBlockData();
    BarProgress progress(lblStatus, ProgressBar1, [](QLabel* l, bool alarm) { setLamp(l, alarm ? Lamp::Red : Lamp::PaleYellow); });
    // Only a complete download is written: a file of part of the log would pass for the whole.
    const bool saved = GetDatalog(progress) ? SaveDatalogFile(pcTime) : (setStatusText(QStringLiteral("File Not Saved")), false);
    cmdGet->setEnabled(true);
    if (saved && platform::MsgBox(QStringLiteral("File Saved - do you want to load and view data?"), platform::MsgButtons::YesNo,
                                  QStringLiteral("View Saved File?"), platform::MsgIcon::Critical, 1) == platform::MsgResult::Yes)
        OptMode_Click(ViewFile);
    finish();
}

void frmSpool::cmdClear_Click() {
    if (!LinkGate::Pass()) return;
    if (!LinkGate::Confirm(QStringLiteral("Do you really want to clear ALL datalogger data?"), platform::MsgButtons::YesNo,
                           language::LangText[286], platform::MsgIcon::Critical, 1))
        return;
    SetSpoolBusy(true);
    setStatusText(QStringLiteral("Clearing Data..."));
    FuncRequest request = MakeRequest(kClearDatalogFunction);
    setStatusText(ZRfunc(request) ? QStringLiteral("Data Cleared") : QStringLiteral("Failed to clear data!"));
    SetSpoolBusy(false);
}

// --- Live spooling ---

void frmSpool::setRunTimeBoxesRunning(bool running) {
    const QString style = running ? QStringLiteral("QLineEdit { background-color: black; color: #00FF00; }")
                                  : QStringLiteral("QLineEdit { background-color: #80FFFF; color: black; }");
    for (QLineEdit* box : {txtSecs, txtMins, txtHours}) box->setStyleSheet(style);
}

void frmSpool::RestoreRunTimeBoxes() {
    txtSecs->setText(RunTimeTexts[0]);
    txtMins->setText(RunTimeTexts[1]);
    txtHours->setText(RunTimeTexts[2]);
    setRunTimeBoxesRunning(false);
}

void frmSpool::cmdStartSpool_Click() {
    if (busy_) return;
    if (!LinkGate::Pass()) return;
    // A timed run reads the three boxes: one that holds no time is refused before any request.
    if (!chkOneShot->isChecked() && !NumberBox::AllAccepted(this, cmdStartSpool)) return;
    const bool saving = chkSaveToFile->isChecked();
    const QString path = txtFileName->text();
    if (saving) {
        if (path == kNoFile) {
            platform::MsgBox(QStringLiteral("Please Select a log file first"), platform::MsgButtons::Ok, kProgramTitle);
            return;
        }
        if (!AgreeToReplace(path)) return;
    }
    // The file's header takes the software version, relay settings and clock read here: a read
    // that goes unanswered ends the Start with one message, before the spool request, so no run
    // and no file carry a header of guesses.
    const auto failStart = [this](const QString& what) {
        platform::MsgBox(QStringLiteral("Failed spool! - no answer to the ") + what + QStringLiteral(" request - check communications link"),
                         platform::MsgButtons::Ok, kProgramTitle);
        setStatus(QStringLiteral("Failed spool!"), Lamp::Yellow);
    };
    if (!RemoteSourceRead) {
        if (!GetRemoteSource()) return;
        if (!CommFuncs::GetSoftwareVersion()) return failStart(QStringLiteral("software version"));
        ShowRemoteSource();
        // GetRelaySettings reports its own failure.
        if (!GetRelaySettings()) return setStatus(QStringLiteral("Failed spool!"), Lamp::Yellow);
        RemoteSourceRead = true;
        ShowRelaySettings();
    }
    if (!CommFuncs::GetSoftwareVersion()) return failStart(QStringLiteral("software version"));
    ShowRelaySettings();
    if (!UtilityFuncs::ReadActuatorClock()) return failStart(QStringLiteral("actuator clock"));

    RunTimeTexts = {txtSecs->text(), txtMins->text(), txtHours->text()};
    const SpoolRun::StartPlan plan = SpoolRun::PlanStart(chkOneShot->isChecked(), RunTimeTexts[0], RunTimeTexts[1], RunTimeTexts[2]);
    if (!plan.request) {
        platform::MsgBox(plan.refusal, platform::MsgButtons::Ok, kProgramTitle);
        return;
    }
    if (!chkOneShot->isChecked()) setRunTimeBoxesRunning(true);
    const auto& p = plan.request->parameters;
    FuncRequest request = MakeRequest(kSpoolFunction, p[0], p[1], p[2], p[3]);
    // The run takes only the records the actuator sends from its request on: not one an earlier
    // run left waiting, nor the record playback showed.
    SpoolDefs::ClearStream();
    unsaved_ = false;
    run_.Start(plan.request->totalCount, tickClock());
    if (!ZRfunc(request)) {
        run_.Stop();
        RestoreRunTimeBoxes();
        setStatus(QStringLiteral("Failed spool!"), Lamp::Yellow);
        return;
    }
    SpoolDefs::RunStarted();  // the wait for the first record counts from here
    CommDef::SpoolActive = true;
    tmrCheckForData->start();
    SetSpoolBusy(true);
    setStatus(QStringLiteral("Spool Running..."), Lamp::Yellow);
    if (saving) {
        SpoolFile::SpoolHeader header;
        header.softwareType = GlobalsAndDefs::MainSoftwareType;
        header.controlConfiguration = ControlConfiguration;
        header.relaySettings = PageRelaySettings;
        header.clockSync = GlobalsAndDefs::ClockSync;
        if (const auto failure = writer_.Open(path, header)) {
            // The run goes on, shown but not saved. It is marked so before the message: the run
            // ticks on while the message is read, and one that ends meanwhile (completed, silent,
            // its link lost) says so with "nothing saved", which nothing here overwrites.
            unsaved_ = true;
            setStatusText(QStringLiteral("S-Error - not saving"));
            platform::MsgBox(*failure, platform::MsgButtons::Ok, kProgramTitle);
        } else {
            SpoolFileOpen = true;
        }
    }
}

void frmSpool::tmrCheckForData_Timer() {
    // A lost link brings no more records: the run ends at this tick, keeping what was written.
    // A record that arrived before the loss is of the run, and is shown and filed first.
    const bool lost = run_.Running() && LinkState::Lost();
    const SpoolRun::TickResult tick = run_.Tick(tickClock(), *recordSource);
    if (tick.remaining) {
        txtSecs->setText((*tick.remaining)[0]);
        txtMins->setText((*tick.remaining)[1]);
        txtHours->setText((*tick.remaining)[2]);
    } else {
        RestoreRunTimeBoxes();
    }
    if (!tick.records.empty()) {
        // The newest record is shown; every one is filed and counted, in the order they came.
        SpoolDefs::SpoolDat = tick.records.back().record;
        ShowLiveRecord();
        setStatusText(QStringLiteral("Event Received"));
        for (const SpoolRun::TakenRecord& taken : tick.records) {
            if (chkSaveToFile->isChecked() && SpoolFileOpen) {
                if (const auto failure = writer_.Append(taken.record)) {
                    // A full disk: the records written before it stay, the run stops.
                    SpoolFileOpen = false;
                    EndRun();
                    setStatus(QStringLiteral("Spool Stopped - file write failed"), Lamp::Red);
                    platform::MsgBox(*failure, platform::MsgButtons::Ok, kProgramTitle);
                    return;
                }
                CommsLinks::serialLog().AppendText(QStringLiteral("Adding Spool Record to File..."));
            }
            if (taken.missed) {
                setStatusText(QStringLiteral("Missed Event!"));
                CommsLinks::serialLog().AppendText(taken.missedLog);
            }
        }
    }
    // A run whose file could not be created says at its end that nothing of it was saved (a run
    // that received nothing has nothing to save).
    const auto endText = [this](const char* text, const char* unsavedText) {
        return QLatin1String(unsaved_ ? unsavedText : text);
    };
    if (lost && tick.end != SpoolRun::RunEnd::Completed) {
        setStatus(endText("Spool Stopped - link lost", "Link lost - nothing saved"), Lamp::Red);
        return EndRun();
    }
    switch (tick.end) {
    case SpoolRun::RunEnd::None: return;
    case SpoolRun::RunEnd::Completed: setStatusText(endText("Spool Completed", "Completed - nothing saved")); break;
    case SpoolRun::RunEnd::Silence: setStatus(endText("Spool Stopped", "Stopped - nothing saved"), Lamp::PaleYellow); break;
    case SpoolRun::RunEnd::NoData: setStatus(QStringLiteral("Spool Stopped - no data received"), Lamp::PaleYellow); break;
    }
    EndRun();
}

void frmSpool::EndRun() {
    unsaved_ = false;
    run_.Stop();
    RestoreRunTimeBoxes();
    tmrCheckForData->stop();
    CommDef::SpoolActive = false;
    const auto failure = writer_.Close();
    SpoolFileOpen = false;
    SetSpoolBusy(false);
    if (failure) {
        setStatus(QStringLiteral("Spool Stopped - file not written"), Lamp::Red);
        platform::MsgBox(*failure, platform::MsgButtons::Ok, kProgramTitle);
    }
}
