#include "tests/windows/WindowCatalogue.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cstring>

#include "adaptorsetup/Frm_Portwise.h"
#include "app/common/CommDef.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/SessionState.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/Language.h"
#include "app/common/OptionDefs.h"
#include "app/common/Relays.h"
#include "app/common/UserDefs.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkState.h"
#include "app/common/OptionCards.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/IrDAStackFactory.h"
#include "app/links/Comms.h"
#include "app/links/IrDAComms.h"
#include "app/links/ShowMessageDialog.h"
#include "app/links/frmZRModemControl.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmVirtualNameplate.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/frmDatalog.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/datalog/frmChoiceXThree.h"
#include <QScrollBar>
#include "app/pages/datalog/ColumnChart.h"
#include "app/pages/eeprom/frmNewTorqueCal.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/pages/monitor/dlgOperatorNotes.h"
#include "app/pages/monitor/frmCorchat.h"
#include "app/pages/monitor/frmDoctor.h"
#include "app/pages/monitor/frmShadow.h"
#include "app/pages/monitor/ShadowRam.h"
#include "app/pages/monitor/frmLCD.h"
#include "app/pages/monitor/dlgJumpCondition.h"
#include "app/pages/monitor/frmSpool.h"
#include "app/pages/monitor/frmTest.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmCorvascMonitor.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfMonitor.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmSettingTool.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "app/pages/settingtool/frmVeskSettingTool.h"
#include "app/common/JumpDat.h"
#include "app/common/SpoolDefs.h"
#include "app/session/ClickLabel.h"
#include "app/session/PasswordHash.h"
#include "app/session/ProgramEnd.h"
#include "app/session/SingleCopy.h"
#include "app/session/ViewerReport.h"
#include "app/session/dlgAddUser.h"
#include "app/session/dlgDialog.h"
#include "app/session/dlgFileViewer.h"
#include "app/session/dlgLanguage.h"
#include "app/session/frmAbout.h"
#include "app/session/frmConnect.h"
#include "app/session/frmHelp.h"
#include "app/session/frmMenuPage.h"
#include "platform/Fonts.h"
#include "platform/SettingsStore.h"
#include "tests/support/CommsState.h"
#include "tests/support/FakeIrDAStack.h"
#include "tests/datalog/DatalogFixtures.h"
#include "tests/support/MemoryLink.h"
#include "sim/ActuatorSim.h"
#include "sim/DemoPeers.h"
#include "sim/SettingToolSim.h"
#include "app/pages/settingtool/ToolDatalogData.h"

namespace windows {
namespace {

const QString kMain = QStringLiteral("ZRKESTRIX");
const QString kAdaptor = QStringLiteral("Portwise_TL770MX");

// What a serial IrDA dongle that is not there reports: the port cannot be opened.
const QString kPortError = QStringLiteral("Cannot open /dev/ttyS3: No such file or directory");

std::vector<std::unique_ptr<FakeIrDAStack>>& fakeStacks() {
    static std::vector<std::unique_ptr<FakeIrDAStack>> stacks;
    return stacks;
}

template <class W, class... Args>
W* shown(WindowSession& session, Args&&... args) {
    auto* window = new W(std::forward<Args>(args)...);
    session.keep(window);
    WindowSession::showLaidOut(window);
    return window;
}

void logInAs(const char* name, const char* type) {
    UserDefs::LoggedInUser = QString::fromLatin1(name);
    UserDefs::CurrentUserType = QString::fromLatin1(type);
}

// --- The main menu ---

std::vector<layoutcheck::Overlap> menuOverlaps() {
    std::vector<layoutcheck::Overlap> overlaps{
        {QStringLiteral("lblAlert"), QStringLiteral("lblmenu")},  // a status line over the title line
        {QStringLiteral("imgBlankRollover"), QStringLiteral("lblTazmekURL")},
        {QStringLiteral("lblTazmekURL"), QStringLiteral("imgZO2Whole")},  // the web address over the picture
        {QStringLiteral("imgBlankRollover"), QStringLiteral("imgZO2Whole")},
        {QStringLiteral("imgHot_4"), QStringLiteral("imgHot_5")},
    };
    for (int i = 1; i <= 8; ++i) overlaps.push_back({QStringLiteral("imgHot_%1").arg(i), QStringLiteral("imgZO2Whole")});
    return overlaps;
}

QWidget* menuAfterScan(WindowSession& session) {
    auto* menu = shown<frmMenuPage>(session);
    menu->lblAlert->setText(QStringLiteral("Requesting Data From ZR..."));
    menu->lblAlert->setVisible(true);
    menu->imgZO2Whole_MouseMove(4000, 3000);  // hot image 5 lit
    return menu;
}

// --- The log-in window ---

frmConnect* connectWith(WindowSession& session, int mode) {
    auto* window = shown<frmConnect>(session);
    window->optMode[std::size_t(mode)]->click();
    return window;
}

QWidget* connectRemembering(WindowSession& session) {
    frmConnect* window = connectWith(session, 3);
    window->chkRemember->click();
    return window;
}

// A serial IrDA log-in whose dongle port cannot be opened: the status box holds every line of
// the log-in and the port's error last.
QWidget* connectAfterIrDALogIn(WindowSession& session) {
    frmConnect* window = connectWith(session, 1);
    window->cmdLogin->click();
    return window;
}

// The lit square lies behind the Main Menu image.
const std::vector<layoutcheck::Overlap> kMainMenuLinkOverlaps{
    {QStringLiteral("shpHotSquare"), QStringLiteral("imgMainMenu")}};

// --- Dialogs of the session ---

QWidget* alertWithLongestMessage(WindowSession&) {
    ShowMessageDialog(QStringLiteral("Warning - Unknown IrDA device connected: Nokia 6310i"), QStringLiteral("IrDA Problem?"), 0);
    dlgDialogMessage* alert = dlgDialogMessage::loaded();
    WindowSession::showLaidOut(alert);
    return alert;
}

QWidget* viewerWithReport(WindowSession& session) {
    GlobalsAndDefs::ViewerMode = 3;
    QString report;
    for (int i = 1; i <= 60; ++i)
        report += QStringLiteral("%1  Event record %2: valve position 45%, torque 62%, status 0x1F\r\n")
                      .arg(i, 3)
                      .arg(i);
    GlobalsAndDefs::ViewerText = report;
    return shown<dlgFileViewer>(session);
}

QWidget* userEditorChanging(WindowSession& session) {
    auto* editor = shown<dlgAddUser>(session);
    editor->optChange->click();
    return editor;
}

// --- The link windows ---

Comms* serialLinkWindow(WindowSession& session, bool debug) {
    // The debug log is shown only to a session with the service tools.
    if (debug && !UserDefs::HasServiceAccess(UserDefs::CurrentUserType)) logInAs("Ann", "Tazmek Service");
    auto* window = shown<Comms>(session);
    window->chkDebug->setChecked(debug);
    return window;
}

QWidget* serialLinkForTheWizard(WindowSession& session) {
    logInAs("tolbrek", "Wizard");
    Comms* window = serialLinkWindow(session, true);
    window->Form_Activate();
    window->ShowCommEvent(1004);  // the longest line event
    return window;
}

IrDAComms* irdaLinkWindow(WindowSession& session, bool debug) {
    if (debug) logInAs("tolbrek", "Wizard");
    auto* window = shown<IrDAComms>(session);
    window->Form_Activate();
    window->chkDebug->setChecked(debug);
    return window;
}

QWidget* modemSetupIn(WindowSession& session, int mode) {
    platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("ZRModemMode"), QString::number(mode));
    return shown<frmZRModemControl>(session);
}

// --- The pages ---

template <class Page>
WindowState page(const char* name, Pages::Page entry, std::vector<layoutcheck::Overlap> overlaps = {}) {
    return {kMain, QString::fromLatin1(name), [](WindowSession& s) -> QWidget* { return shown<Page>(s); },
            std::move(overlaps), entry};
}

WindowState softwarePageFor(const char* state, const char* type) {
    return {kMain, QStringLiteral("frmSoftware-") + QLatin1String(state),
            [type](WindowSession& s) -> QWidget* {
                logInAs(std::strcmp(type, "Wizard") == 0 ? "tolbrek" : "Ann", type);
                return shown<frmSoftware>(s);
            },
            kMainMenuLinkOverlaps, Pages::Page::Software};
}

// The configuration page on one tab of SSTab1, for a service user (who sees every control) with a
// configuration in memory, so that every control is enabled and shows its table caption.
WindowState configureOnTab(int tab) {
    return {kMain, QStringLiteral("frmConfigure-tab") + QString::number(tab),
            [tab](WindowSession& s) -> QWidget* {
                logInAs("Ann", "Tazmek Service");
                GetAndSaveSettings::SettingsLoaded = true;
                language::SetTriggerTexts();
                auto* window = shown<frmConfigure>(s);
                GetAndSaveSettings::SettingsLoaded = false;
                Relays::reset();
                window->SSTab1->setTabEnabled(tab, true);
                window->SSTab1->setCurrentIndex(tab);
                WindowSession::showLaidOut(window);
                return window;
            },
            {}, Pages::Page::Configure};
}

// --- The part-turn page and the nameplate window ---

// The part-turn page for the Wizard (who also sees the ramps and the controller) with a drive's
// settings in memory.
frmZRT* partTurnPageForTheWizard(WindowSession& s) {
    logInAs("tolbrek", "Wizard");
    auto& zrt = OptionDefs::Settings;
    zrt.ZRTType = 4;
    zrt.ZRTSpeed = 60;
    zrt.ZRTSlowSpeed = 30;
    zrt.ZRTRamp = 20;
    zrt.ZRTSlowRamp = 40;
    zrt.ZRTPiGain = 7;
    zrt.ZRTPiIntegralTime = 9;
    zrt.ZRTBoardVersion = QStringLiteral("Q101");
    SessionState::ConfigFilePath = QStringLiteral("/tmp/drive.ucf");
    GetAndSaveSettings::SettingsLoaded = true;
    auto* window = shown<frmZRT>(s);
    GetAndSaveSettings::SettingsLoaded = false;
    SessionState::ConfigFilePath.clear();
    OptionDefs::reset();
    return window;
}

// The same with the monitor running with values shown (the ramp and controller boxes wait).
QWidget* partTurnPageMonitoring(WindowSession& s) {
    frmZRT* window = partTurnPageForTheWizard(s);
    CommDef::ConnectMode = 1;
    window->cmdRunStop_Click();
    CommDef::ConnectMode = 0;
    window->tmrMonitorLoop->stop();
    window->txtMdata[0]->setText(QStringLiteral("60  %"));
    window->txtMdata[1]->setText(QStringLiteral("20.00  A"));
    window->txtMdata[2]->setText(QStringLiteral("135  C"));
    for (QCheckBox* box : window->chkStatus) box->setChecked(true);
    return window;
}

// The nameplate window drawing a plate text held in the configuration image: in the
// manufacturing data (188) or, as older actuators keep it, in the user notes (140).
WindowState nameplateWith(const char* state, const char* plate, int at = 188) {
    return {kMain, QStringLiteral("frmVirtualNameplate-") + QLatin1String(state),
            [plate, at](WindowSession& s) -> QWidget* {
                auto& image = EEPromDatDefs::EEPROMImage;
                std::fill(image.begin() + 188, image.begin() + 255, std::uint8_t(0xFF));
                const QByteArray text(plate);
                std::copy(text.begin(), text.end(), image.begin() + at);
                GetAndSaveSettings::SettingsLoaded = true;
                auto* window = shown<frmVirtualNameplate>(s);
                GetAndSaveSettings::SettingsLoaded = false;
                GetAndSaveSettings::resetFetchedTexts();
                image.fill(0);
                return window;
            },
            {}, Pages::Page::VirtualNameplate};
}

// --- The option-card pages ---

// The alert line lies over the header band; the lit square behind the Main Menu image.
const std::vector<layoutcheck::Overlap> kOptionPageOverlaps{
    {QStringLiteral("lblAlert"), QStringLiteral("lblZRConfHeader")},
    {QStringLiteral("shpHotSquare"), QStringLiteral("imgMainMenu")}};

// An option page with a card's settings in memory (the simulated actuator's demo cards), for a
// user of the given type; the Modbus page lays itself out by the card's version.
template <class Page>
WindowState optionPageWithCard(const char* state, Pages::Page entry, const char* userType, std::int16_t modbusVersion) {
    return {kMain, QString::fromLatin1(state),
            [userType, modbusVersion](WindowSession& s) -> QWidget* {
                logInAs("Ann", userType);
                auto& c = OptionDefs::Settings;
                c.ModbusSettingsType = modbusVersion;
                c.ModbusAddress = 17;
                c.ModbusBaudCode = 6;
                c.ModbusDeadband = 20;
                c.ModbusLossAction = 5;
                c.ModbusAuxInputMask = 0xDF;
                c.DeviceNetAddress = 12;
                c.DeviceNetBaudCode = 1;
                c.DeviceNetLossAction = 9;
                c.DeviceNetSlowModeRange = 100;
                c.DeviceNetMoveDetector = 50;
                c.DeviceNetSerialNumber = {0x12, 0x34, 0x56, 0x78};
                GetAndSaveSettings::SettingsLoaded = true;
                auto* window = shown<Page>(s);
                GetAndSaveSettings::SettingsLoaded = false;
                OptionDefs::reset();
                return window;
            },
            kOptionPageOverlaps, entry};
}

// The monitor bars of the two-wire network and Profibus pages: each fill and pointer lies over
// its track, the pointer across the fill's end.
std::vector<layoutcheck::Overlap> monitorPageOverlaps(std::initializer_list<std::array<const char*, 3>> bars) {
    std::vector<layoutcheck::Overlap> overlaps = kOptionPageOverlaps;
    for (const auto& [track, fill, pointer] : bars) {
        overlaps.push_back({QString::fromLatin1(fill), QString::fromLatin1(track)});
        overlaps.push_back({QString::fromLatin1(pointer), QString::fromLatin1(track)});
        overlaps.push_back({QString::fromLatin1(pointer), QString::fromLatin1(fill)});
    }
    return overlaps;
}
const std::vector<layoutcheck::Overlap>& corvascOverlaps() {
    static const auto overlaps = monitorPageOverlaps(
        {{"shpPosit_2", "shpPosit_1", "shpDmdCursor"}, {"shpPosit_3", "shpPosit_0", "shpActCursor"}});
    return overlaps;
}
const std::vector<layoutcheck::Overlap>& profibusOverlaps() {
    static const auto overlaps = monitorPageOverlaps(
        {{"shpTorqueBase", "shpTorque", "shpTPointer"}, {"shpPosBase", "shpPosition", "shpPPointer"}});
    return overlaps;
}

// The two-wire network and Profibus pages with a card's settings in memory.
template <class Page>
WindowState networkPageWithCard(const char* state, Pages::Page entry, const std::vector<layoutcheck::Overlap>& overlaps) {
    return {kMain, QString::fromLatin1(state),
            [](WindowSession& s) -> QWidget* {
                logInAs("Ann", "Commissioning");
                auto& c = OptionDefs::Settings;
                c.CorvascLowSetPoint = 10;
                c.CorvascHighSetPoint = 90;
                c.CorvascDeadband = 20;
                c.CorvascMotionInhibit = 5;
                c.CorvascAddress = 12;
                c.CorvascBaudCode = 3;
                c.CorvascAuxInputMask = 0xDF;
                c.CorvascPositionDeviation = 51;
                c.CorvascPositionUpdateTime = 30;
                c.CorvascTravelTimeBytes = {60, 0};
                c.ProfibusLossAction = 7;
                c.ProfibusHighSetPoint = 100;
                c.ProfibusDeadband = 10;
                c.ProfibusMotionInhibit = 3;
                c.ProfibusAddress = 9;
                c.ProfibusChannelFlags = 3;
                c.ProfibusAuxInputMask = 0xDF;
                c.ProfibusLossPosition = 50;
                c.ProfibusCommsTimeout = 20;
                GetAndSaveSettings::SettingsLoaded = true;
                auto* window = shown<Page>(s);
                GetAndSaveSettings::SettingsLoaded = false;
                OptionDefs::reset();
                return window;
            },
            overlaps, entry};
}

// A monitor window with some lamps lit.
template <class Monitor>
WindowState monitorWithLamps(const char* state, std::function<void(Monitor&)> light) {
    return {kMain, QString::fromLatin1(state), [light](WindowSession& s) -> QWidget* {
                auto* window = shown<Monitor>(s);
                light(*window);
                return window;
            },
            {}};
}

// The analogue positioner page: its monitor bars lie over their tracks like the other monitors'.
const std::vector<layoutcheck::Overlap>& trevolantOverlaps() {
    static const auto overlaps = monitorPageOverlaps(
        {{"shpPosit_5", "shpPosit_4", "shpPpointer"}, {"shpPosit_7", "shpPosit_6", "Shape2"}});
    return overlaps;
}

// The analogue positioner page filled from a card, and monitoring with values shown.
WindowState trevolantWithCard(const char* state, bool monitoring) {
    return {kMain, QString::fromLatin1(state),
            [monitoring](WindowSession& s) -> QWidget* {
                logInAs("Ann", "Commissioning");
                auto& c = OptionDefs::Settings;
                c.TrevolantInputConfig = 0x05;
                c.TrevolantLossAction = 3;
                c.TrevolantLowSetPoint = 5;
                c.TrevolantHighSetPoint = 95;
                c.TrevolantDeadband = 25;
                c.TrevolantMotionInhibit = 5;
                c.TrevolantMainBytes[0] = 0x40;
                OptionDefs::TrevolantCardIdent = QStringLiteral("F201");
                GetAndSaveSettings::SettingsLoaded = true;
                auto* window = shown<frmTrevolant>(s);
                GetAndSaveSettings::SettingsLoaded = false;
                OptionDefs::reset();
                if (monitoring) {
                    window->cmdRunStop->setText(QStringLiteral("Stop"));
                    window->lblProcDmd->setText(QStringLiteral("50.0%"));
                    window->lblProcFb->setText(QStringLiteral("47.5%"));
                    window->lblProcErr->setText(QStringLiteral("-2.5%"));
                    window->lblStatOpMode->setText(QStringLiteral("Auto"));
                    window->lblStatMIT->setText(QStringLiteral("Inactive"));
                    window->lblStatInput->setText(QStringLiteral("Lost - High"));
                    window->lblStatReq->setText(QStringLiteral("Error!"));
                }
                return window;
            },
            trevolantOverlaps(), Pages::Page::Trevolant};
}

// A page that shows one card's settings (a card page, the part-turn page), opened for the first
// time after a log-in whose read found none of its card, with an earlier actuator's read of that
// card still in memory: the page shows none of it, greyed, and is laid out all the same.
template <class Page>
WindowState pageShowingNoCard(const char* state, Pages::Page entry, const std::vector<layoutcheck::Overlap>& overlaps) {
    return {kMain, QString::fromLatin1(state),
            [](WindowSession& s) -> QWidget* {
                logInAs("Ann", "Commissioning");
                // The earlier actuator's read: every card's settings, the Vesk module a Profibus one.
                OptionDefs::Settings.ModbusSettingsType = 3;
                OptionDefs::Settings.VeskBusFieldbusType = 2;
                for (const OptionCards::Kind card : OptionCards::kKinds) LinkGate::NoteCardRead(card);
                // The log-in to this one, whose read found no option card.
                LinkState::Clear();
                const std::int16_t mode = CommDef::ConnectMode;
                CommDef::ConnectMode = 2;
                LinkGate::NoteRead(LinkGate::Read::Settings);
                LinkGate::NoteCardsFound();
                GetAndSaveSettings::SettingsLoaded = true;
                auto* window = shown<Page>(s);
                GetAndSaveSettings::SettingsLoaded = false;
                CommDef::ConnectMode = mode;
                OptionDefs::reset();
                // In the state it is named for, or the layout check would cover a page filled as any other.
                if (window->lblAlert->text() != QLatin1String("Option card not fitted - no settings read"))
                    ADD_FAILURE() << window->objectName().toStdString() << " shows its card: "
                                  << window->lblAlert->text().toStdString();
                return window;
            },
            overlaps, entry};
}

// The Vesk option module page laid out for one fieldbus type (word 47), with the module's
// words in memory.
WindowState veskForType(const char* state, int fieldbusType, const char* userType) {
    return {kMain, QString::fromLatin1(state),
            [fieldbusType, userType](WindowSession& s) -> QWidget* {
                logInAs("Ann", userType);
                auto& c = OptionDefs::Settings;
                c.ModbusSettingsType = 3;
                c.VeskBusFieldbusType = std::uint16_t(fieldbusType);
                c.VeskBusAddress = 17;
                c.VeskBusBaudCode = 6;
                c.VeskBusLossAction = 5;
                c.VeskBusAuxInputMask = 0xDF;
                c.VeskBusProfibusId = 0x0A05;
                c.VeskBusPartialStrokeTimer = 0x8000 | 60;
                c.VeskBusTagBytes = {'V', 'F', '1', '-', '1', '0', ' ', ' ', ' ', ' ', ' ', ' '};
                c.VeskBusPnicVersionBytes = {' ', 'P', '2', ' ', '1', '.', '0', '0', 0, 0, 0, 0};
                OptionDefs::OptionSoftwareVersion = QStringLiteral("M301");
                GetAndSaveSettings::SettingsLoaded = true;
                auto* window = shown<frmVeskOption>(s);
                GetAndSaveSettings::SettingsLoaded = false;
                OptionDefs::reset();
                return window;
            },
            kOptionPageOverlaps, Pages::Page::VeskOption};
}

// The data-logger page showing the simulated actuator's data logger on one tab, with the
// readout of one column filled where the tab has one.
WindowState datalogOnTab(int tab) {
    return {kMain, QStringLiteral("frmDatalog-tab") + QString::number(tab),
            [tab](WindowSession& s) -> QWidget* {
                logInAs("Ann", "Tazmek Service");
                GlobalsAndDefs::MainSoftwareType = 4;
                auto* window = shown<frmDatalog>(s);
                sim::ActuatorModel model;
                sim::FillDemoDatalog(model, 400000000);
                BlockDefsAndFuncs::BlockDat = datalogtest::storeFrom(model);
                window->SyncSeconds = 1'100'000'000;
                window->DatalogTimeStamp = QStringLiteral(" Tue 15 Dec 2026 02:06:52");
                window->ShowDecodedData();
                window->lblStatus->setText(QStringLiteral("Data Loaded"));
                window->SSTab1->setCurrentIndex(tab);
                if (tab == 0) window->TorqueChartHovered(window->shpOpenBorder, 12);
                if (tab == 2) window->StartsChartHovered(window->shpCloseBorderStarts, 97);
                WindowSession::showLaidOut(window);
                return window;
            },
            {}, Pages::Page::Datalog};
}

// The torque profile page as a user of the type sees it, with a profile shown: the closing
// direction off (grey bars, its coefficients hidden) when `closingOff`, and the readout of an
// opening stall column.
WindowState torqueProfileFor(const char* state, const char* type, bool closingOff) {
    return {kMain, QStringLiteral("frmTorqueProfile-") + QLatin1String(state),
            [type, closingOff](WindowSession& s) -> QWidget* {
                logInAs("Ann", type);
                auto* window = shown<frmTorqueProfile>(s);
                const int open[5] = {10, -16, 18, 35, 3}, close[5] = {12, 20, 20, 30, 95};
                for (std::size_t i = 0; i < 5; ++i) {
                    window->hsbOpen[i]->setValue(open[i]);
                    window->hsbClose[i]->setValue(close[i]);
                }
                window->chkClose->setChecked(!closingOff);
                window->ChartHovered(true, 1);
                window->lblAlert->setText(QStringLiteral("Torque Profile Date File Loaded"));
                WindowSession::showLaidOut(window);
                return window;
            },
            {}, Pages::Page::TorqueProfile};
}

// The choice of curves for a reference file.
QWidget* curveChoice(WindowSession& session) { return shown<frmChoiceXThree>(session); }

// The event monitor in one of its modes (0 Real Time, 1 View File, 2 Get Datalog) showing a
// record with every lamp lit that a record can light, the relays set and a remote source read.
WindowState spoolPageIn(int mode) {
    return {kMain, QStringLiteral("frmSpool-mode") + QString::number(mode),
            [mode](WindowSession& s) -> QWidget* {
                logInAs("Ann", "Commissioning");
                GlobalsAndDefs::MainSoftwareType = 4;  // no virtual display window
                language::SetTriggerTexts();
                auto* window = shown<frmSpool>(s);
                window->OptMode[std::size_t(mode)]->click();
                SpoolRecord& r = SpoolDefs::SpoolDat;
                r = SpoolRecord{};
                r.PositionPercent = 100;
                r.TorquePercent = 118;
                r.StatusB = 0x22;
                r.StatusC = 0x42;
                r.RelayStatus = 0x5A;
                r.StatusE = 0x27;
                r.Temperature = 0xFB;
                window->PageRelaySettings = {0x2D, 0x3F, 0x04, 0x07, 0x10, 0x21, 0x3C, 0x01};
                window->ControlConfiguration = 1u << 11;
                window->ShowRemoteSource();
                window->ShowRelaySettings();
                window->ShowLiveRecord();
                if (mode == 1) {
                    window->lblLastEvent->setText(QStringLiteral("10000"));
                    window->ShowPlaybackControls(true);
                }
                Relays::reset();
                WindowSession::showLaidOut(window);
                return window;
            },
            kMainMenuLinkOverlaps, Pages::Page::Spool};
}

// The event monitor playing a file back: the replay running ("Stop"), a mark set ("Clear") and
// the signal with the longest name chosen for the jumps.
WindowState spoolPageReplaying() {
    return {kMain, QStringLiteral("frmSpool-replaying"),
            [](WindowSession& s) -> QWidget* {
                logInAs("Ann", "Commissioning");
                GlobalsAndDefs::MainSoftwareType = 4;
                auto* window = shown<frmSpool>(s);
                window->OptMode[1]->click();
                window->lblLastEvent->setText(QStringLiteral("10000"));
                window->ShowPlaybackControls(true);
                JumpDat::JumpBit = 16;  // "Interrupter Timer Active"
                window->ShowJumpCondition();
                JumpDat::JumpBit = JumpDat::kNoJumpBit;
                window->cmdRunStop_Click();
                window->tmrReplay->stop();  // the caption stays; no record is read
                window->FileKind = 1;
                window->cmdMarkZero_Click();
                WindowSession::showLaidOut(window);
                return window;
            },
            kMainMenuLinkOverlaps, Pages::Page::Spool};
}

// The actuator that `zrsim actuator` simulates, with the options given, answering on the serial
// link; it stays until the next window asks for one (the session's end resets the link factory).
struct SimulatedActuator {
    sim::ActuatorSim actuator;
    MemoryLink link{actuator};
};
SimulatedActuator& simulatedActuator(const sim::DemoOptions& options) {
    static std::unique_ptr<SimulatedActuator> current;
    current = std::make_unique<SimulatedActuator>();
    sim::FillDemo(current->actuator, options);
    CommDef::ConnectMode = 1;
    CommDef::LinkMode = 2;
    CommDef::CommsTimeout = 5;
    CommDef::CommsRetries = 1;
    CommsLinks::setSerialLinkFactory([] { return &current->link; });
    return *current;
}

// The event monitor ten seconds into a live run against the simulated actuator: the valve
// travelling, with its valve alarm on; with an older generation the virtual display follows.
frmSpool* spoolLiveRun(WindowSession& s, const char* version) {
    logInAs("Ann", "Commissioning");
    sim::DemoOptions options;
    options.valveAlarm = true;
    options.version = version;
    SimulatedActuator& simulated = simulatedActuator(options);
    auto* window = shown<frmSpool>(s);
    auto now = std::make_shared<qint64>(1000);
    window->tickClock = [now] { return *now; };
    window->tmrCheckForData->setInterval(60 * 60 * 1000);  // ticked here
    window->cmdStartSpool->click();
    for (int q = 0; q < 12 && window->run().Running(); ++q) {
        if (simulated.actuator.spooling()) simulated.actuator.spoolTick();
        for (int i = 0; i < 5 && !SpoolDefs::SpoolRecordWaiting; ++i) QCoreApplication::processEvents();
        for (int t = 0; t < 2; ++t) {
            *now += 125;
            window->tmrCheckForData_Timer();
        }
    }
    if (frmLCD* lcd = window->lcdWindow()) s.keep(lcd);
    WindowSession::showLaidOut(window);
    return window;
}
QWidget* spoolLiveRunSimulated(WindowSession& s) { return spoolLiveRun(s, "V205"); }
QWidget* virtualDisplaySimulated(WindowSession& s) {
    frmLCD* lcd = spoolLiveRun(s, "V103")->lcdWindow();
    if (!lcd) ADD_FAILURE() << "the live run of an older generation shows no virtual display";
    return lcd;
}

// The data-logger page with the file made from the simulated setting tool's datalog loaded.
WindowState datalogFromTool() {
    return {kMain, QStringLiteral("frmDatalog-tool-datalog"),
            [](WindowSession& s) -> QWidget* {
                logInAs("Ann", "Commissioning");
                GlobalsAndDefs::MainSoftwareType = 4;
                sim::SettingToolSim tool;
                sim::FillDemo(tool);
                const QByteArray sent = sim::SettingToolStore::datalogBytes(*tool.store().datalogs[0]);
                const std::span<const std::uint8_t> received(reinterpret_cast<const std::uint8_t*>(sent.constData()),
                                                             std::size_t(sent.size()));
                const ToolDatalogData::FirstBlock first = ToolDatalogData::FormatEEpromData(received);
                const QByteArray records = ToolDatalogData::FormatDLData(received, true);
                const QString path = s.env.filePath(QStringLiteral("fromtool.dfg"));
                const QDateTime at(QDate(2026, 12, 15), QTime(9, 30));
                QString error;
                if (!ToolDatalogData::WriteToolDfg(
                        path, ToolDatalogData::ToolDfgBytes(QStringLiteral("fromtool"), at, first.version, first.image, records, true, 4),
                        &error))
                    ADD_FAILURE() << error.toStdString();
                auto* window = shown<frmDatalog>(s);
                s.boxes.fileAnswers.push_back(path);
                window->cmdFileLoad_Click();
                window->SSTab1->setCurrentIndex(0);
                WindowSession::showLaidOut(window);
                return window;
            },
            {}, Pages::Page::Datalog};
}

// The jump-condition list with one signal chosen.
QWidget* jumpConditionChosen(WindowSession& s) {
    JumpDat::JumpBit = 22;
    auto* window = shown<dlgJumpCondition>(s);
    JumpDat::JumpBit = JumpDat::kNoJumpBit;
    return window;
}

// The virtual display with the digits "88", every annunciator, icon and lamp lit.
QWidget* virtualDisplayLit(WindowSession& s) {
    auto* window = shown<frmLCD>(s);
    window->imgPanel->setDisplay({0x06, 0x7F, 0x7F, 0x3F}, 0x07, 0xFF);
    window->imgPanel->setLamps({0x00FF00, 0xFFFF00, 0xFF0000, 0xFF0000});
    return window;
}

// The service-notes dialog as a user of the type sees it; with a configuration in memory its
// boxes hold the fetched texts at their longest (16 bytes and a dot, 48 bytes and a dot).
QWidget* serviceNotesFor(WindowSession& session, const char* type, bool loaded) {
    logInAs("Ann", type);
    if (loaded) {
        for (std::size_t i = 0; i < GetAndSaveSettings::IdCodes.size(); ++i)
            GetAndSaveSettings::IdCodes[i] = QStringLiteral("WWWWWWWWWWWWWWW%1.").arg(i);
        GetAndSaveSettings::UserNotes = QString(48, QLatin1Char('W')) + QLatin1Char('.');
        GetAndSaveSettings::ManufacturingData = QString(65, QLatin1Char('W'));
        GetAndSaveSettings::SettingsLoaded = true;
    }
    auto* dialog = shown<dlgOperatorNotes>(session);
    GetAndSaveSettings::SettingsLoaded = false;
    return dialog;
}

// --- The engineering windows of the test, diagnostics and EEPROM pages ---

// The test page after a battery test: the charge bar stands inside the battery body.
QWidget* testPageWithBattery(WindowSession& session) {
    auto* page = shown<frmTest>(session);
    page->ShowBatteryResult(0x02);
    return page;
}

// The diagnostics page with every check in alarm (the longest texts) and every lamp lit.
QWidget* doctorWithAlarms(WindowSession& session) {
    auto* page = shown<frmDoctor>(session);
    page->ShowDiagnosis({1 << 6, 0x1C, 0xFFFF, 0xFFFF, 0xFFFF});
    return page;
}

// The shadow RAM viewer with a full list and one record in detail.
QWidget* shadowViewerListed(WindowSession& session) {
    for (std::size_t i = 0; i < ShadowRam::Image.size(); ++i) ShadowRam::Image[i] = std::uint8_t(i * 37);
    ShadowRam::ShadowReadTime = QDateTime(QDate(2026, 12, 28), QTime(23, 59, 58));
    auto* viewer = shown<frmShadow>(session);
    viewer->Text2->setPlainText(ShadowRam::ListText(4.0e9, ShadowRam::ShadowReadTime));
    viewer->Text1->setText(QStringLiteral("84"));
    viewer->Command3->click();
    ShadowRam::reset();
    return viewer;
}

// --- The torque calibration windows ---

// The calibration window with the widest values each box takes and a long bar code typed.
QWidget* torqueCalibrationFilled(WindowSession& session) {
    auto* window = shown<frmTorqueCal>(session, nullptr);
    for (QLineEdit* box : {window->txtCLOffset, window->txtACLOffset}) box->setText(QStringLiteral("65535"));
    for (QLineEdit* box : {window->txtCLScale, window->txtACLScale, window->txtNormal}) box->setText(QStringLiteral("255"));
    window->txtBarCode->setText(QStringLiteral("ZT0123464-30250"));
    window->txtThrust->setText(QStringLiteral("12000"));
    return window;
}

QWidget* sensorCalibrationTyped(WindowSession& session) {
    auto* window = shown<frmNewTorqueCal>(session);
    window->txtOldBarcode->setText(QStringLiteral("30250"));
    window->txtNewBarcode->setText(QStringLiteral("25240"));
    return window;
}

// --- The adaptor utility ---

QWidget* adaptorOnTab(WindowSession& session, int tab) {
    auto* window = shown<Frm_Portwise>(session);
    window->SSTab1->setCurrentIndex(tab);
    WindowSession::showLaidOut(window);
    return window;
}

const std::vector<layoutcheck::Overlap> kAdaptorOverlaps{
    {QStringLiteral("Frame1"), QStringLiteral("SSTab1")}};  // in the tab control's area, on no tab

template <class W>
std::function<QWidget*(WindowSession&)> plain() {
    return [](WindowSession& s) -> QWidget* { return shown<W>(s); };
}

// The setting-tool explorer as a service user sees it: the service frame, a filled slot grid
// (slot 10 and datalog 2 selected by their bitmaps), a transfer under way.
QWidget* explorerForService(WindowSession& s) {
    logInAs("Ann", "Tazmek Service");
    auto* w = shown<frmVeskSettingTool>(s);
    for (int i = 0; i < 10; ++i)
        w->lblconfigTitle[std::size_t(i)]->setText(QStringLiteral("          Configuration %1 - %2").arg(i + 1).arg(i == 9 ? "Full" : "Empty"));
    for (int i = 0; i < 4; ++i)
        w->lbldataTitle[std::size_t(i)]->setText(QStringLiteral("         Datalogger %1 - %2").arg(i + 1).arg(i == 1 ? "Full" : "Empty"));
    w->imgConfigIcon[9]->show();
    w->imgDataIcon[1]->show();
    w->lblconfigTitle_Click(9);
    w->Label1->setText(QStringLiteral("Saving   Configuration 10 As plant.ucf"));
    w->ProgressBar1->show();
    w->EnableStatus(true);
    return w;
}

// The virtual setting tool with the whole display lit and a button held.
QWidget* settingToolLit(WindowSession& s) {
    auto* w = shown<frmSettingTool>(s);
    SpoolDefs::SpoolDat.LcdDigit1 = SpoolDefs::SpoolDat.LcdDigit2 = 0x7F;
    SpoolDefs::SpoolDat.LcdDigit3 = SpoolDefs::SpoolDat.LcdDigit4 = 0x7F;
    SpoolDefs::SpoolDat.LcdAnnunciators = 0x07;
    SpoolDefs::SpoolDat.LcdIcons = 0xFF;
    SpoolDefs::SpoolDat.LedFlags = 0x0F;
    w->ShowLCD();
    w->ShowLED();
    w->imgHot[0]->show();
    for (QWidget* beam : w->linBeam) beam->show();
    return w;
}

// The display mirror lays annunciators and icons over the digits, as the actuator's panel does.
std::vector<layoutcheck::Overlap> settingToolOverlaps() {
    std::vector<layoutcheck::Overlap> o;
    for (const char* a : {"imgY", "imgX1", "imgX2"}) {
        for (int n = 1; n <= 4; ++n) o.push_back({QString::fromLatin1(a), QStringLiteral("imgLCD%1").arg(n)});
        for (int i = 1; i <= 8; ++i) o.push_back({QString::fromLatin1(a), QStringLiteral("imgIconS_%1").arg(i)});
        for (const char* b : {"imgY", "imgX1", "imgX2"}) o.push_back({QString::fromLatin1(a), QString::fromLatin1(b)});
    }
    for (int i = 1; i <= 8; ++i)
        for (int n = 1; n <= 4; ++n) o.push_back({QStringLiteral("imgIconS_%1").arg(i), QStringLiteral("imgLCD%1").arg(n)});
    for (int i = 0; i < 4; ++i) o.push_back({QStringLiteral("shpLed_%1").arg(i), QStringLiteral("imgPanel")});
    return o;
}

}  // namespace

WindowSession::WindowSession() {
    resetSessionState();
    language::reset();
    OptionDefs::reset();
    GetAndSaveSettings::reset();
    for (const char* name : {"english.txt", "userdat.zrp"})
        QFile::copy(QStringLiteral(ZR_PROGRAM_FOLDER "/") + QLatin1String(name), env.filePath(QLatin1String(name)));
    language::LoadLanguageFile(QStringLiteral("english.txt"));
    // Without the language file most captions would be empty, and pass any check.
    if (language::LangText[16].isEmpty())
        ADD_FAILURE() << "english.txt was not loaded from " ZR_PROGRAM_FOLDER ": build zr_resources (or ZRKESTRIX) first";
    UserDefs::setUserDataFolder(env.filePath(QStringLiteral("data")));
    PasswordHash::setDefaultIterationsForTest(3);
    ProgramEnd::setHook([] {});
    platform::SetApplicationFont();

    // The IrDA log-in: a dongle whose port cannot be opened, and no long waits.
    frmConnect::IrDAConnectWaitMs = 50;
    IrDAComms::waits = {0, 0, 0, 0};
    IrDAComms::setAlertHook([](const QString&, const QString&, int) {});
    IrDAStackFactory::setIrDAStackCreator([]() -> ZandrellIrDA::IIrDAStack* {
        fakeStacks().push_back(std::make_unique<FakeIrDAStack>());
        fakeStacks().back()->failInitialise(kPortError, ZandrellIrDA::E_FAIL);
        return fakeStacks().back().get();
    });
}

WindowSession::~WindowSession() {
    for (const QPointer<QWidget>& window : windows_) delete window.data();
    if (auto* serial = Comms::loadedWindow()) serial->Unload();
    if (auto* irda = IrDAComms::loadedWindow()) irda->Unload();
    if (dlgDialogMessage* alert = dlgDialogMessage::loaded()) alert->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CommsLinks::reset();
    IrDAStackFactory::reset();
    fakeStacks().clear();
    IrDAComms::setAlertHook({});
    IrDAComms::waits = {};
    frmConnect::IrDAConnectWaitMs = 12000;
    ProgramEnd::setHook({});
    PasswordHash::setDefaultIterationsForTest(0);
    UserDefs::setUserDataFolder(QString());
    SingleCopy::Release();
    resetSessionState();
}

QWidget* WindowSession::keep(QWidget* window) {
    windows_.emplace_back(window);
    return window;
}

void WindowSession::showLaidOut(QWidget* window) {
    window->show();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

const std::vector<WindowState>& Catalogue() {
    using Page = Pages::Page;
    static const std::vector<WindowState> catalogue{
        // The main menu: nobody logged in; after an option scan, with a hot image lit.
        {kMain, QStringLiteral("frmMenuPage"), plain<frmMenuPage>(), menuOverlaps()},
        {kMain, QStringLiteral("frmMenuPage-scanned"), menuAfterScan, menuOverlaps()},
        // The log-in window: each connection choice shows its own controls.
        {kMain, QStringLiteral("frmConnect-offline"), [](WindowSession& s) -> QWidget* { return connectWith(s, 0); },
         kMainMenuLinkOverlaps},
        {kMain, QStringLiteral("frmConnect-serial-irda"),
         [](WindowSession& s) -> QWidget* { return connectWith(s, 1); }, kMainMenuLinkOverlaps},
        {kMain, QStringLiteral("frmConnect-modem"), [](WindowSession& s) -> QWidget* { return connectWith(s, 2); },
         kMainMenuLinkOverlaps},
        {kMain, QStringLiteral("frmConnect-usb-irda"), [](WindowSession& s) -> QWidget* { return connectWith(s, 3); },
         kMainMenuLinkOverlaps},
        {kMain, QStringLiteral("frmConnect-remember"), connectRemembering, kMainMenuLinkOverlaps},
        {kMain, QStringLiteral("frmConnect-irda-log-in"), connectAfterIrDALogIn, kMainMenuLinkOverlaps},
        // The session's dialogs.
        {kMain, QStringLiteral("frmAbout"), plain<frmAbout>(), {}},
        {kMain, QStringLiteral("frmHelp"), plain<frmHelp>(), {}},
        {kMain, QStringLiteral("dlgDialogMessage"), alertWithLongestMessage, {}},
        {kMain, QStringLiteral("dlgFileViewer"), viewerWithReport, {}},
        {kMain, QStringLiteral("dlgAddUser-add"), plain<dlgAddUser>(), {}},
        {kMain, QStringLiteral("dlgAddUser-change"), userEditorChanging, {}},
        {kMain, QStringLiteral("dlgLanguage"), plain<dlgLanguage>(), {}},
        {kMain, QStringLiteral("dlgDialog"), plain<dlgDialog>(), {}},
        // The configuration page's service-notes dialog.
        {kMain, QStringLiteral("dlgOperatorNotes-end-user"),
         [](WindowSession& s) { return serviceNotesFor(s, "End User", false); }, {}},
        {kMain, QStringLiteral("dlgOperatorNotes-service"),
         [](WindowSession& s) { return serviceNotesFor(s, "Tazmek Service", true); }, {}},
        // The EEPROM page's torque calibration windows.
        {kMain, QStringLiteral("frmTorqueCal"), [](WindowSession& s) -> QWidget* { return shown<frmTorqueCal>(s, nullptr); },
         {}},
        {kMain, QStringLiteral("frmTorqueCal-filled"), torqueCalibrationFilled, {}},
        {kMain, QStringLiteral("frmNewTorqueCal"), sensorCalibrationTyped, {}},
        // The link windows, short and with their log; the modem set-up dialog in each mode.
        {kMain, QStringLiteral("Comms"), [](WindowSession& s) -> QWidget* { return serialLinkWindow(s, false); }, {}},
        {kMain, QStringLiteral("Comms-debug"), [](WindowSession& s) -> QWidget* { return serialLinkWindow(s, true); },
         {}},
        {kMain, QStringLiteral("Comms-wizard"), serialLinkForTheWizard, {}},
        {kMain, QStringLiteral("IrDAComms"), [](WindowSession& s) -> QWidget* { return irdaLinkWindow(s, false); }, {}},
        {kMain, QStringLiteral("IrDAComms-debug"), [](WindowSession& s) -> QWidget* { return irdaLinkWindow(s, true); },
         {}},
        {kMain, QStringLiteral("frmZRModemControl-off"), [](WindowSession& s) { return modemSetupIn(s, 0); }, {}},
        {kMain, QStringLiteral("frmZRModemControl-auto-dial"), [](WindowSession& s) { return modemSetupIn(s, 1); }, {}},
        {kMain, QStringLiteral("frmZRModemControl-auto-answer"), [](WindowSession& s) { return modemSetupIn(s, 2); },
         {}},
        // The pages, one entry (or more) for each entry of the page table.
        page<frmConfigure>("frmConfigure", Page::Configure),
        configureOnTab(0),
        configureOnTab(1),
        configureOnTab(2),
        configureOnTab(3),
        configureOnTab(4),
        configureOnTab(5),
        configureOnTab(6),
        page<frmVirtualNameplate>("frmVirtualNameplate", Page::VirtualNameplate),
        nameplateWith("multi-turn", "B7654321,WD-1234-56-78,ZR,F14,B,24,95,WT,415350,07/25,R3-LINE2"),
        nameplateWith("part-turn", "A1234567,WD-0042-01-01,ZRT250,F10,30,CDC4,415350,06/26,R7"),
        nameplateWith("old-short", "SN1234567890A,01/02/03,RIG4,WD-0042-01-01", 140),
        page<frmZRT>("frmZRT", Page::ZRT, kMainMenuLinkOverlaps),
        {kMain, QStringLiteral("frmZRT-wizard"), partTurnPageForTheWizard, kMainMenuLinkOverlaps, Page::ZRT},
        {kMain, QStringLiteral("frmZRT-wizard-monitoring"), partTurnPageMonitoring, kMainMenuLinkOverlaps, Page::ZRT},
        pageShowingNoCard<frmZRT>("frmZRT-no-module", Page::ZRT, kMainMenuLinkOverlaps),
        page<frmDatalog>("frmDatalog", Page::Datalog),
        datalogOnTab(0),
        datalogOnTab(1),
        datalogOnTab(2),
        datalogOnTab(3),
        datalogFromTool(),
        page<frmTorqueProfile>("frmTorqueProfile", Page::TorqueProfile),
        torqueProfileFor("service", "Tazmek Service", false),
        torqueProfileFor("commissioning-closing-off", "Commissioning", true),
        {kMain, QStringLiteral("frmChoiceXThree"), curveChoice, {}},
        page<frmSpool>("frmSpool", Page::Spool, kMainMenuLinkOverlaps),
        spoolPageIn(0),
        spoolPageIn(1),
        spoolPageIn(2),
        spoolPageReplaying(),
        {kMain, QStringLiteral("dlgJumpCondition"), jumpConditionChosen, {}},
        {kMain, QStringLiteral("frmLCD"), virtualDisplayLit, {}},
        {kMain, QStringLiteral("frmSpool-live-simulated"), spoolLiveRunSimulated, kMainMenuLinkOverlaps, Page::Spool},
        {kMain, QStringLiteral("frmLCD-simulated"), virtualDisplaySimulated, {}},
        page<frmTest>("frmTest", Page::Test),
        {kMain, QStringLiteral("frmTest-battery"), testPageWithBattery,
         {{QStringLiteral("shpBat_2"), QStringLiteral("shpBat_0")}}, Page::Test},
        page<frmDoctor>("frmDoctor", Page::Doctor, kMainMenuLinkOverlaps),
        {kMain, QStringLiteral("frmDoctor-alarms"), doctorWithAlarms, kMainMenuLinkOverlaps, Page::Doctor},
        page<frmCorchat>("frmCorchat", Page::Corchat),
        {kMain, QStringLiteral("frmShadow-listed"), shadowViewerListed, {}},
        {kMain, QStringLiteral("frmSRAMfill"), plain<frmSRAMfill>(), {}},
        softwarePageFor("end-user", "End User"),
        softwarePageFor("service", "Tazmek Service"),
        softwarePageFor("wizard", "Wizard"),
        page<frmTrevolant>("frmTrevolant", Page::Trevolant, trevolantOverlaps()),
        trevolantWithCard("frmTrevolant-card", false),
        trevolantWithCard("frmTrevolant-monitoring", true),
        pageShowingNoCard<frmTrevolant>("frmTrevolant-no-card", Page::Trevolant, trevolantOverlaps()),
        page<frmCorvasc>("frmCorvasc", Page::Corvasc, corvascOverlaps()),
        networkPageWithCard<frmCorvasc>("frmCorvasc-card", Page::Corvasc, corvascOverlaps()),
        pageShowingNoCard<frmCorvasc>("frmCorvasc-no-card", Page::Corvasc, corvascOverlaps()),
        monitorWithLamps<frmCorvascMonitor>("frmCorvascMonitor-lamps",
                                            [](frmCorvascMonitor& m) { m.ShowWords(0x8204, 0x0421); }),
        page<frmModbus>("frmModbus", Page::Modbus, kOptionPageOverlaps),
        optionPageWithCard<frmModbus>("frmModbus-mark1", Page::Modbus, "Commissioning", 1),
        optionPageWithCard<frmModbus>("frmModbus-mark2", Page::Modbus, "Commissioning", 2),
        pageShowingNoCard<frmModbus>("frmModbus-no-card", Page::Modbus, kOptionPageOverlaps),
        page<frmProfibus>("frmProfibus", Page::Profibus, profibusOverlaps()),
        networkPageWithCard<frmProfibus>("frmProfibus-card", Page::Profibus, profibusOverlaps()),
        pageShowingNoCard<frmProfibus>("frmProfibus-no-card", Page::Profibus, profibusOverlaps()),
        monitorWithLamps<frmProfMonitor>("frmProfMonitor-lamps",
                                         [](frmProfMonitor& m) { m.ShowRegisters({0x41, 0x02, 0x80}, 0x01, 0xC0); }),
        page<frmDevicenet>("frmDevicenet", Page::Devicenet, kOptionPageOverlaps),
        optionPageWithCard<frmDevicenet>("frmDevicenet-maker", Page::Devicenet, "Tazmek", 0),
        pageShowingNoCard<frmDevicenet>("frmDevicenet-no-card", Page::Devicenet, kOptionPageOverlaps),
        page<frmSettingTool>("frmSettingTool", Page::SettingTool, settingToolOverlaps()),
        {kMain, QStringLiteral("frmSettingTool-lit"), settingToolLit, settingToolOverlaps()},
        page<frmVeskOption>("frmVeskOption", Page::VeskOption, kOptionPageOverlaps),
        veskForType("frmVeskOption-modbus", 1, "Commissioning"),
        veskForType("frmVeskOption-profibus", 2, "Tazmek"),
        veskForType("frmVeskOption-profibus-end-user", 2, "End User"),
        veskForType("frmVeskOption-foundation", 3, "Commissioning"),
        veskForType("frmVeskOption-devicenet", 4, "Commissioning"),
        pageShowingNoCard<frmVeskOption>("frmVeskOption-no-module", Page::VeskOption, kOptionPageOverlaps),
        {kMain, QStringLiteral("frmVeskSettingTool"), plain<frmVeskSettingTool>(), {}},
        {kMain, QStringLiteral("frmVeskSettingTool-service"), explorerForService, {}},
        // The adaptor utility, on each of its tabs.
        {kAdaptor, QStringLiteral("Frm_Portwise-host"), [](WindowSession& s) { return adaptorOnTab(s, 0); },
         kAdaptorOverlaps},
        {kAdaptor, QStringLiteral("Frm_Portwise-discovery"), [](WindowSession& s) { return adaptorOnTab(s, 1); },
         kAdaptorOverlaps},
        {kAdaptor, QStringLiteral("Frm_Portwise-protocol"), [](WindowSession& s) { return adaptorOnTab(s, 2); },
         kAdaptorOverlaps},
    };
    return catalogue;
}

}  // namespace windows
