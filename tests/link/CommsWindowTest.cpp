// The serial link window: its controls, settings, log, counters, page check and port retry, and
// the exchange through it to a simulated actuator on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <functional>
#include <map>
#include <memory>

#include "app/comms/BlockFuncs.h"
#include "app/common/CommDef.h"
#include "app/comms/CommFuncs.h"
#include "app/links/Comms.h"
#include "app/comms/CommsLineEvents.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkState.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/ModemDialling.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/UserDefs.h"
#include "platform/EventWait.h"
#include "platform/PortMap.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "sim/ActuatorSim.h"
#include "sim/PtyPeerRunner.h"
#include "tests/link/SerialLinkWindowBench.h"
#include "tests/support/CommsState.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {

// The bench is built on this number and the load test expects "Port: COM5", so the two change
// together. The tests of a missing or vanishing device use port 6 and map its path themselves.
constexpr int kPort = 5;

// A lamp's state is read from its palette: the lamp tests take FFFF00 as lit and 808080 as dark.
QColor background(const QWidget* w) { return w->palette().color(QPalette::Window); }

// Tests set the link mode, channel, user type and stored settings before they first call window(),
// because the load reads them. Changed afterwards, they would not shape the window under test.
class CommsWindow : public SerialLinkWindowBench {
protected:
    CommsWindow() : SerialLinkWindowBench(kPort) {}

    // The window as the exchange brings it up: created and loaded through the link factory.
    Comms* window() { return Comms::window(); }
};

// --- Controls ---

TEST_F(CommsWindow, ControlsCarryTheirNamesAndCaptions) {
    Comms* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Communications Status & Control"));
    // The numbers here are the defaults of an empty settings store. The time-out is kept in
    // fiftieths of a second, so the default of 300 shows as 6.00.
    const std::map<QString, QString> captions{
        {"lblStatus_0", "Status:"},
        {"lblPacketsSent", "Packets Sent: 0"},
        {"lblTXD", "TXD"}, {"lblRXD", "RXD"}, {"lblRTS", "RTS"}, {"lblCTS", "CTS"},
        {"lblDCD", "DCD"}, {"lblDTR", "DTR"}, {"lblDSR", "DSR"},
        {"lblScreenBuffer", "Screen Buffer Size:"},
        {"lblCharBuffSize", "5000"},
        {"chkShowTime", "Display Log &Time"},
        {"chkLongMessages", "Display &Long Messages (slower)"},
        {"chkDebug", "Deb&ug"},
        {"cmdClear", "Cl&ear Display"},
        {"cmdClipCopy", "Copy To Clip&board"},
        {"cmdFlush", "&Flush Input Buffer"},
        {"cmdExit", "&Kill Comms"},
        {"cmdSendHex", "&Send Hex String"},
        {"txtHexString", "0F0000010110"},
        {"txtByteGap", "50"}, {"txtLogByteGap", "400"}, {"txtRetry", "3"}, {"txtComtime", "6.00"},
        {"lblByteGap", "Normal gap (ms) "}, {"lblLogByteGap", "Block gap (ms) "},
        {"lblRetry", "Retries "}, {"lblComtime", "Comms timeout (s)"},
        {"lblPhoneNumber", "Dial string:"},
        {"lblInitialise", "Initialise string:"},
        {"lblHangUp", "Hang-up string:"},
        {"chkModemInit", "&Initialise Modem before dialing"},
        {"chkRedial", "&Redial on Lost/Failed Connection"},
        {"cmdDial", "&Dial"},
        {"cmdHangUp", "Dis&connect"},
        {"cmdInitModem", "Initialise &Modem"},
    };
    // The controls are looked up by object name, so renaming an object fails here even if its
    // member still works.
    for (const auto& [name, caption] : captions) {
        QWidget* c = w->findChild<QWidget*>(name);
        ASSERT_NE(c, nullptr) << name.toStdString();
        // A control is at most one of the three kinds, so one cast fills this at most. A control
        // of another kind leaves it empty and fails, as no expected caption is empty.
        QString shown;
        if (auto* l = qobject_cast<QLabel*>(c)) shown = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(c)) shown = b->text();
        if (auto* t = qobject_cast<QLineEdit*>(c)) shown = t->text();
        EXPECT_EQ(shown, caption) << name.toStdString();
    }
    // These are checked for presence only, because their content depends on the settings or on
    // what the link is doing.
    for (const char* name : {"txtDecode", "hsbChars", "frmModemMimic", "lblStatMsg", "UpDown1", "UpDown2", "UpDown3",
                             "UpDown4", "txtPhoneNumber", "txtModemInitString", "txtModemHangupString"})
        EXPECT_NE(w->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(w->hsbChars->minimum(), 100);
    EXPECT_EQ(w->hsbChars->maximum(), 30000);
    EXPECT_EQ(w->UpDown4->value(), 300);
    EXPECT_EQ(w->UpDown3->maximum(), 10);
    // isVisibleTo asks whether the control would show if the window did. The window is still
    // hidden here, so plain isVisible would be false whatever the control's own state.
    EXPECT_FALSE(w->cmdSendHex->isVisibleTo(w));
    EXPECT_FALSE(w->lblStatMsg->isVisibleTo(w));
    // The lookup needs the timers to be named children of the window. Other tests call the timer
    // handlers directly instead of waiting for these intervals.
    const std::map<QString, int> timers{{"tmrRxLed", 500}, {"tmrCommsRetry", 2500}, {"tmrDisplayInfo", 1000},
                                        {"tmrsecs", 5000}};
    for (const auto& [name, interval] : timers) {
        auto* t = w->findChild<QTimer*>(name);
        ASSERT_NE(t, nullptr) << name.toStdString();
        EXPECT_EQ(t->interval(), interval);
        EXPECT_TRUE(t->isActive());
    }
}

TEST_F(CommsWindow, LoadOnASerialLinkOpensThePortAndHidesTheModemControls) {
    Comms* w = window();
    EXPECT_TRUE(w->portOpen());
    EXPECT_TRUE(CommDef::CommsPanelActive);
    EXPECT_EQ(w->lblPort->text(), QStringLiteral("Port: COM5"));
    // The text and the hidden dial controls go together: the USB IrDA load in the next test keeps
    // both as designed.
    EXPECT_EQ(w->lblStatus[1]->text(), QStringLiteral("IrDA/RS232 Serial Mode"));
    EXPECT_FALSE(w->cmdDial->isVisibleTo(w));
    EXPECT_FALSE(w->txtPhoneNumber->isVisibleTo(w));
    EXPECT_TRUE(w->chkDebug->isVisibleTo(w));
    EXPECT_FALSE(w->isVisible()) << "loaded unseen until shown";
    // This is the short window, without the log. Ticking the debug box makes it 8370 twips high.
    EXPECT_EQ(w->height(), platform::Twips(2600));
    // The link factory must hand out the port of this same window, since a second window would
    // compete for the device.
    EXPECT_EQ(CommsLinks::serialLink(), &w->MSComm1()) << "one window at a time";
}

TEST_F(CommsWindow, UsbIrdaLoadKeepsTheDesignedModemControlsAndStatus) {
    // Both values have to be in place before the load, which decides there whether the modem
    // controls stay.
    CommDef::LinkMode = 2;
    CommDef::UsbIrdaMode = true;
    Comms* w = window();
    EXPECT_TRUE(w->portOpen());
    EXPECT_TRUE(w->cmdDial->isVisibleTo(w));
    EXPECT_EQ(w->lblStatus[1]->text(), QStringLiteral("Not Connected"));
}

// An End User's Alt keys of the locked buttons ("Copy To Clip&board", "Deb&ug", "Cl&ear Display")
// type nothing into the dial string, which is saved as it changes and dialled in later sessions;
// typing goes in as before.
TEST_F(CommsWindow, LockedButtonsLettersTypeNothingIntoTheDialString) {
    // The USB IrDA mode keeps the dial string box visible; a plain serial load hides it, and a
    // hidden box could not take the keys.
    CommDef::LinkMode = 2;
    CommDef::UsbIrdaMode = true;
    // The log-in comes before the load so that the End User's rights have already locked the three
    // buttons when the keys arrive.
    logIn(UserDefs::kEndUser);
    Comms* w = window();
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    // Without an active window the keys might not reach the box, and the unchanged text below
    // would then prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(w->txtPhoneNumber->isVisible());
    ASSERT_EQ(w->txtPhoneNumber->text(), QStringLiteral("ATDT"));
    // This is the precondition of the test: an enabled button would take its Alt key as a
    // shortcut, and the key would never get to the text box.
    for (QAbstractButton* locked : std::initializer_list<QAbstractButton*>{w->cmdClipCopy, w->chkDebug, w->cmdClear})
        ASSERT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();

    w->txtPhoneNumber->setFocus();
    // B, U and E are the letters after the ampersands in the three captions. With the buttons
    // disabled, the key presses go on to the box that has the focus.
    for (const Qt::Key key : {Qt::Key_B, Qt::Key_U, Qt::Key_E}) QTest::keyClick(w->txtPhoneNumber, key, Qt::AltModifier);
    // An edit is carried to the variable and to the store as it happens, so a stray letter would
    // show in all three places.
    EXPECT_EQ(w->txtPhoneNumber->text(), QStringLiteral("ATDT"));
    EXPECT_EQ(CommDef::DialString, QStringLiteral("ATDT"));
    EXPECT_EQ(platform::GetSetting("Comms", "PhoneNumber"), QStringLiteral("ATDT"));

    // Plain digits go in behind the existing text, giving ATDT0123, which shows that the box drops
    // the Alt keys and not typing in general.
    QTest::keyClicks(w->txtPhoneNumber, QStringLiteral("0123"));
    EXPECT_EQ(CommDef::DialString, QStringLiteral("ATDT0123"));
    EXPECT_EQ(platform::GetSetting("Comms", "PhoneNumber"), QStringLiteral("ATDT0123"));
}

// --- Settings ---

struct SettingsCase {
    // This becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Keys left out here stay absent from the store, so the load has to supply their defaults.
    std::map<QString, QString> stored;
    // Runs on the loaded window, before the keys in the store are counted.
    std::function<void(Comms&)> check;
};

class CommsSettingsLoad : public CommsWindow, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(CommsSettingsLoad, LoadsFixesUpAndSavesBack) {
    // The values go in before window() is called, because the load is what reads and corrects
    // them.
    for (const auto& [key, value] : GetParam().stored) platform::SaveSetting("Comms", key, value);
    UserDefs::CurrentUserType = QLatin1String(UserDefs::kServiceUser);  // a session that sees the stored tick
    Comms* w = window();
    ASSERT_NE(w, nullptr);
    GetParam().check(*w);
    // The load writes all twelve keys back once.
    EXPECT_EQ(platform::SettingKeys("Comms").size(), 12);
}

// Reads the store at the moment of the call, so a check sees what was really saved and not what
// the window shows. It has static storage, which lets the capture-free lambdas below use it.
const auto stored = [](const char* key) { return platform::GetSetting("Comms", key); };

INSTANTIATE_TEST_SUITE_P(
    Cases, CommsSettingsLoad,
    ::testing::Values(
        SettingsCase{"Empty",
                     {},
                     [](Comms& w) {
                         // With nothing stored the defaults appear in the boxes and in the CommDef
                         // variables, and the checks at the end find them in the store as well.
                         EXPECT_EQ(w.txtModemInitString->text(), QStringLiteral("ATE0V1X4M0S0=1"));
                         EXPECT_EQ(w.txtModemHangupString->text(), QStringLiteral(",+++,ATH0"));
                         EXPECT_EQ(w.txtPhoneNumber->text(), QStringLiteral("ATDT"));
                         EXPECT_EQ(CommDef::DialString, QStringLiteral("ATDT"));
                         EXPECT_EQ(CommDef::CommsTimeout, 300);
                         EXPECT_EQ(CommDef::CommsRetries, 3);
                         EXPECT_TRUE(w.chkModemInit->isChecked());
                         EXPECT_FALSE(w.chkRedial->isChecked());
                         EXPECT_EQ(stored("ModemInit"), QStringLiteral("ATE0V1X4M0S0=1"));
                         // Ticks are stored as the texts 1 and 0.
                         EXPECT_EQ(stored("TimeDisplay"), QStringLiteral("1"));
                         EXPECT_EQ(stored("Debug"), QStringLiteral("0"));
                         EXPECT_EQ(stored("Timeout"), QStringLiteral("300"));
                     }},
        SettingsCase{"StoredValuesAreUsedAndShown",
                     {{"Timeout", "500"}, {"Interbytegap", "75"}, {"Blockinterbytegap", "200"}, {"Retries", "5"},
                      {"PhoneNumber", "ATDT0123"}, {"Redial", "1"}, {"initialiseModem", "0"}},
                     [](Comms& w) {
                         EXPECT_EQ(CommDef::CommsTimeout, 500);
                         EXPECT_EQ(CommDef::InterByteGap, 75);
                         EXPECT_EQ(CommDef::BlockInterByteGap, 200);
                         EXPECT_EQ(CommDef::CommsRetries, 5);
                         // 500 fiftieths of a second are 10.00 seconds. The text box shows the
                         // seconds, while the up-down, the variable and the store keep the 500.
                         EXPECT_EQ(w.txtComtime->text(), QStringLiteral("10.00"));
                         EXPECT_EQ(w.UpDown4->value(), 500);
                         EXPECT_EQ(w.txtByteGap->text(), QStringLiteral("75"));
                         EXPECT_EQ(CommDef::DialString, QStringLiteral("ATDT0123"));
                         EXPECT_TRUE(w.chkRedial->isChecked());
                         EXPECT_FALSE(w.chkModemInit->isChecked());
                         EXPECT_EQ(stored("Timeout"), QStringLiteral("500"));
                     }},
        SettingsCase{"ValuesBelowOneAreFixedUp",
                     {{"Timeout", "0"}, {"Interbytegap", "-5"}, {"Blockinterbytegap", "0"}, {"Retries", "0"}},
                     [](Comms&) {
                         // Zero and negative values are replaced by the defaults, not raised to
                         // the lowest valid value: an Interbytegap of -5 gives 50, not 1.
                         EXPECT_EQ(CommDef::CommsTimeout, 300);
                         EXPECT_EQ(CommDef::InterByteGap, 50);
                         EXPECT_EQ(CommDef::BlockInterByteGap, 400);
                         EXPECT_EQ(CommDef::CommsRetries, 3);
                     }},
        SettingsCase{"GarbageCountsAsAbsent",
                     {{"Timeout", "abc"}, {"Retries", "99999"}, {"Debug", "x"}},
                     [](Comms& w) {
                         EXPECT_EQ(CommDef::CommsTimeout, 300);
                         // 99999 is a number but is still refused, and the result is the default
                         // of 3, not the up-down's maximum of 10.
                         EXPECT_EQ(CommDef::CommsRetries, 3);
                         EXPECT_FALSE(w.chkDebug->isChecked());
                     }},
        SettingsCase{"LogOptionsReachTheLogAndTheHeight",
                     {{"Debug", "1"}, {"TimeDisplay", "0"}, {"LongMessageDisplay", "0"}},
                     [](Comms& w) {
                         // This tick survives the load only because the test body sets a service
                         // user first; a session without those rights would load with the box
                         // unticked.
                         EXPECT_TRUE(w.chkDebug->isChecked());
                         // The log keeps its own copy of the flag, and received frames are dumped
                         // by that copy, so both are checked.
                         EXPECT_TRUE(w.log().debug());
                         EXPECT_FALSE(w.chkShowTime->isChecked());
                         EXPECT_FALSE(w.log().showTime());
                         EXPECT_FALSE(w.chkLongMessages->isChecked());
                         EXPECT_EQ(w.height(), platform::Twips(8370));
                     }}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.name); });

TEST_F(CommsWindow, ChangesAreSavedAtOnceAndTheUpDownsSetTheirVariables) {
    Comms* w = window();
    // Setting the text is enough to save it: no Enter, focus change or closing of the window is
    // needed.
    w->txtModemInitString->setText(QStringLiteral("ATZ"));
    EXPECT_EQ(stored("ModemInit"), QStringLiteral("ATZ"));
    w->txtPhoneNumber->setText(QStringLiteral("ATDT999"));
    EXPECT_EQ(CommDef::DialString, QStringLiteral("ATDT999"));
    EXPECT_EQ(stored("PhoneNumber"), QStringLiteral("ATDT999"));
    w->chkRedial->setChecked(true);
    EXPECT_EQ(stored("Redial"), QStringLiteral("1"));

    // One change reaches three places: the box in seconds (1000 / 50 = 20.00), the variable and
    // the store.
    w->UpDown4->setValue(1000);
    EXPECT_EQ(w->txtComtime->text(), QStringLiteral("20.00"));
    EXPECT_EQ(CommDef::CommsTimeout, 1000);
    EXPECT_EQ(stored("Timeout"), QStringLiteral("1000"));
    w->UpDown1->setValue(25);
    EXPECT_EQ(CommDef::InterByteGap, 25);
    EXPECT_EQ(w->txtByteGap->text(), QStringLiteral("25"));
    w->UpDown3->setValue(7);
    EXPECT_EQ(w->txtRetry->text(), QStringLiteral("7"));
    EXPECT_EQ(stored("Retries"), QStringLiteral("7"));

    // A time-out of 0 shows as such and is put right at the next activation.
    w->UpDown4->setValue(0);
    EXPECT_EQ(w->txtComtime->text(), QStringLiteral("0.00"));
    // The zero really is in force until the next activation, not merely displayed.
    EXPECT_EQ(CommDef::CommsTimeout, 0);
    // Activation applies the same fallback as the load, so 0 becomes 300 again.
    w->Form_Activate();
    EXPECT_EQ(CommDef::CommsTimeout, 300);
}

// One row of the activation table: the session's type, mode and name go in, and the state of the
// debug controls comes out.
struct ActivationCase {
    const char* type;
    bool wizardMode;
    bool debugEnabled;
    bool debugTicked;
    bool hexVisible;
    // Defaults to false so that just the rows about the name alone need to give it.
    bool wizardName = false;  // logged in under the wizard's name
};

TEST_F(CommsWindow, ActivationSetsTheDebugOptionByUserType) {
    // The last row shows the rule best: both the type and the name say wizard, but the mode is
    // off, so the box is enabled yet unticked and the hex controls stay hidden.
    const ActivationCase cases[] = {
        {"End User", false, false, false, false},
        {"Commissioning", false, false, false, false},
        {"Tazmek Service", false, true, false, false},
        {"Tazmek", false, true, false, false},
        {"Wizard", true, true, true, true},
        // A user of the file whose name is the wizard's, outside the wizard mode.
        {"Tazmek", false, true, false, false, true},
        {"Wizard", false, true, false, false, true},
    };
    for (const ActivationCase& c : cases) {
        SCOPED_TRACE(c.type);
        // A new window for each row, made directly and not through the link factory, so no control
        // state carries over.
        Comms w;
        // The wizard mode ticks the box, and a tick is stored at once. Without this reset it would
        // carry into the rows after the wizard's.
        platform::SaveSetting("Comms", "Debug", "0");
        UserDefs::CurrentUserType = QString::fromLatin1(c.type);
        // Only the wizard mode entered at the log-in window counts, never the name alone.
        UserDefs::WizardMode = c.wizardMode;
        UserDefs::LoggedInUser = c.wizardMode || c.wizardName ? UserDefs::WizardUserName() : QStringLiteral("someone");
        // Enabled beforehand, so that a disabled box below can only be the work of the activation.
        w.chkDebug->setEnabled(true);
        w.Form_Activate();
        EXPECT_EQ(w.chkDebug->isEnabled(), c.debugEnabled);
        EXPECT_EQ(w.chkDebug->isChecked(), c.debugTicked);
        EXPECT_EQ(w.cmdSendHex->isVisibleTo(&w), c.hexVisible);
        EXPECT_EQ(w.txtHexString->isVisibleTo(&w), c.hexVisible);
        // The height follows the tick and not the right to tick: a service user has the box
        // enabled but still gets the short window.
        EXPECT_EQ(w.height(), platform::Twips(c.debugTicked ? 8370 : 2600));
    }
}

// --- Counters, events and the log ---

TEST_F(CommsWindow, PacketCounterAndEventLine) {
    Comms* w = window();
    // The ticks are counted exactly below, so the timer must not add one of its own.
    w->tmrDisplayInfo.stop();
    // Changing the variable does not touch the label; the next display tick copies it there.
    CommDef::PacketsSent = 7;
    w->tmrDisplayInfo_Timer();
    EXPECT_EQ(w->lblPacketsSent->text(), QStringLiteral("Packets Sent: 7"));

    w->ShowCommEvent(1005);
    EXPECT_EQ(w->lblStatMsg->text(), QStringLiteral("Error: Unknown error or event"));
    EXPECT_TRUE(w->lblStatMsg->isVisibleTo(w));
    // The tick before the event does not count. Ticks one to three after it leave the line up, and
    // the fourth takes it down.
    for (int i = 0; i < 3; ++i) w->tmrDisplayInfo_Timer();
    EXPECT_TRUE(w->lblStatMsg->isVisibleTo(w)) << "up for three ticks";
    w->tmrDisplayInfo_Timer();
    EXPECT_FALSE(w->lblStatMsg->isVisibleTo(w));
    EXPECT_TRUE(w->log().text().isEmpty()) << "line events never reach the log";
}

TEST(CommsLineEvents, TextsByNumber) {
    // A number with no text of its own gets the unknown error line, even a low one such as 2 that
    // lies among the event numbers.
    const std::pair<int, const char*> cases[] = {
        {1, "Event: Spurious transmit event!"},
        {3, "Event: Change in CTS Detected"},
        {6, "Event: The Phone is Ringing"},
        {1004, "Error: Framing Error (Check baud-rates are matched)"},
        {1005, "Error: Unknown error or event"},
        {1011, "Error: Error retrieving DCB"},
        {2, "Error: Unknown error or event"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(CommsLineEvents::EventLine(value), QString::fromLatin1(text));
}

// Errors that end the link show their cause with the lost link, not as an unknown line event.
TEST(CommsLineEvents, PortErrorsThatShowAsLineEvents) {
    // An empty optional means that no event line is shown. The two errors that do show share 1005,
    // which has the unknown error text.
    const std::pair<QSerialPort::SerialPortError, std::optional<int>> cases[] = {
        {QSerialPort::DeviceNotFoundError, std::nullopt}, {QSerialPort::OpenError, std::nullopt},
        {QSerialPort::ReadError, std::nullopt},           {QSerialPort::WriteError, std::nullopt},
        {QSerialPort::ResourceError, std::nullopt},       {QSerialPort::TimeoutError, 1005},
        {QSerialPort::UnknownError, 1005},
    };
    for (const auto& [error, event] : cases) EXPECT_EQ(CommsLineEvents::EventForPortError(error), event) << error;
}

// A burst of log lines, as noise on the line gives, is drawn once at its start and once more at
// the end of the redraw interval, not once a line; what is drawn is the log, cut or not.
TEST_F(CommsWindow, ABurstOfLogLinesIsDrawnAtMostTwicePerInterval) {
    logIn(UserDefs::kServiceUser);  // the log is the service tools'
    Comms* w = window();
    // The larger buffer keeps the whole burst, while the smaller one makes the log cut its oldest
    // text, so both ways of redrawing are covered.
    for (const int bufferSize : {30000, 1000}) {
        SCOPED_TRACE(bufferSize);
        w->hsbChars->setValue(bufferSize);
        w->cmdClear->click();
        int draws = 0;
        // Connected after the clear, so that emptying the box is not counted as a draw.
        const auto counting = QObject::connect(w->txtDecode, &QPlainTextEdit::textChanged, [&] { ++draws; });
        for (int i = 0; i < 200; ++i) w->log().DisplayDecode(QByteArray(1, char(i)), 1, QStringLiteral("Rx"));
        // No events have been pumped since the burst began, so a delayed redraw cannot have run
        // yet: 200 lines have cost two changes of the box at most.
        EXPECT_LE(draws, 2);
        // The log ends its lines with CR LF, while the text box gives back LF alone. The
        // replacement works on a copy and leaves the log as it is.
        const QString shown = QString(w->log().text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_TRUE(platform::PumpEvents(2000, [&] { return w->txtDecode->toPlainText() == shown; }));
        // This total includes the draws of the burst itself as well as the delayed one.
        EXPECT_LE(draws, 4);
        // The lambda holds a reference to draws, which ends with this round. Left connected, it
        // would write to a dead variable at the next change of the box.
        QObject::disconnect(counting);
    }
}

TEST_F(CommsWindow, LogOptionsTrimmingClearAndClipboard) {
    logIn(UserDefs::kServiceUser);  // the log is the service tools'
    Comms* w = window();
    w->log().AppendText(QStringLiteral("first line"));
    // No events are pumped here: a line that follows no recent draw appears at once.
    EXPECT_TRUE(w->txtDecode->toPlainText().contains(QStringLiteral("first line")));

    w->hsbChars->setValue(100);
    EXPECT_EQ(w->lblCharBuffSize->text(), QStringLiteral("100"));
    EXPECT_EQ(w->log().ScreenBufferSize(), 100);
    // The thirty texts alone come to 200 characters (ten of 6 and twenty of 7), so a limit of 100
    // must cut the log.
    for (int i = 0; i < 30; ++i) w->log().AppendText(QStringLiteral("line %1").arg(i));
    EXPECT_LE(w->log().text().size(), 100);
    // The cut takes the oldest text, so the newest line has to survive it.
    EXPECT_TRUE(w->log().text().contains(QStringLiteral("line 29")));
    // A burst of lines is drawn together once the box's redraw interval has passed.
    const QString shown = QString(w->log().text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_TRUE(platform::PumpEvents(2000, [&] { return w->txtDecode->toPlainText() == shown; }));
    EXPECT_EQ(w->txtDecode->toPlainText(), shown);

    w->cmdClipCopy->click();
    // The copy is taken from the log and not from the box, so it keeps the CR LF line ends.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), w->log().text());

    w->cmdClear->click();
    EXPECT_TRUE(w->log().text().isEmpty());
    // Clearing empties the box immediately, without waiting for the redraw interval.
    EXPECT_TRUE(w->txtDecode->toPlainText().isEmpty());

    w->chkShowTime->setChecked(false);
    EXPECT_FALSE(w->log().showTime());
}

TEST_F(CommsWindow, DebugDumpsReceivedMessages) {
    UserDefs::CurrentUserType = QLatin1String(UserDefs::kServiceUser);  // a session with the debug log
    Comms* w = window();
    // The tick must come before the request: received frames are dumped while the box is ticked,
    // whereas transmitted ones are logged regardless.
    w->chkDebug->setChecked(true);
    FuncRequest r = MakeRequest(0x0B);
    // Asserted because without an answer there would be no received frame to look for.
    ASSERT_TRUE(ZRfunc(r));
    EXPECT_TRUE(w->log().text().contains(QStringLiteral("Rx")));
    EXPECT_EQ(w->height(), platform::Twips(8370));
}

TEST_F(CommsWindow, HexStringGoesOutAsItStands) {
    CommDef::ConnectMode = 3;  // on line: the raw frame passes the link's gate as any command does
    // The mode is what brings up the hex controls; the name and type are set with it so that the
    // session matches a real wizard log-in.
    UserDefs::WizardMode = true;
    UserDefs::LoggedInUser = UserDefs::WizardUserName();
    UserDefs::CurrentUserType = QStringLiteral("Wizard");
    Comms* w = window();
    // The load leaves the hex controls hidden; the activation shows them.
    w->Form_Activate();
    ASSERT_TRUE(w->cmdSendHex->isVisibleTo(w));
    // Takes the waiting out of the send, so the click returns without a pause.
    ModemDialling::timings().hexSendPauseMs = 0;
    w->txtHexString->setText(QStringLiteral("48484330320B0000000040"));  // a version request
    w->cmdSendHex->click();
    // The later counts build on this 2: the ordinary request makes it 3 and the click on the
    // closed port makes it 4.
    EXPECT_EQ(CommDef::PacketsSent, 2);
    // The actuator answers it. No command waits for that answer: it is logged and dropped, and
    // the next command goes out and reads its own with no box.
    EXPECT_TRUE(platform::PumpEvents(2000, [w] {
        return w->log().text().contains(QStringLiteral("Late reply dropped: function 0B, no command waiting"));
    }));
    // The dropped reply must not leave this flag set, or the next command could take the stale
    // answer for its own.
    EXPECT_FALSE(CommDef::datawaiting);
    // value(0) gives an empty array when nothing arrived, so a lost frame fails the comparison
    // instead of crashing the test.
    EXPECT_EQ(runner.requestLog().value(0), QByteArray::fromHex("48484330320B0000000040"));
    EXPECT_TRUE(w->log().text().contains(QStringLiteral("Tx")));
    FuncRequest version = MakeRequest(0x0B);
    // The same function is asked for again on purpose: if the late reply were still lying in the
    // buffer, it would be the hardest one to tell from the right answer.
    EXPECT_TRUE(ZRfunc(version));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(CommDef::PacketsSent, 3);

    w->MSComm1().close();
    w->cmdSendHex->click();
    EXPECT_EQ(CommDef::PacketsSent, 4) << "counted, but nothing sent on a closed port";
}

// --- Lifecycle ---

TEST_F(CommsWindow, PageCheckClosesTheWindowWhenNoPageIsOpen) {
    // The guarded pointer turns null when the window is deleted, which makes its end testable; a
    // raw pointer would be left dangling.
    QPointer<Comms> w = window();
    w->tmrsecs_Timer();
    EXPECT_FALSE(w.isNull()) << "the main menu is open";

    PageOpenFlags::MenuPageOpen = false;
    w->tmrsecs_Timer();
    // Unloading only marks the window for deletion. This carries the deletion out, and the pointer
    // is not null before it.
    deleteUnloaded();
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(CommDef::CommsPanelActive);
    // Asks for the loaded link without bringing up a new one, which window() would do.
    EXPECT_EQ(CommsLinks::loadedSerialLink(), nullptr);
    EXPECT_EQ(platform::GetSetting("Comms", "Up And Running"), QStringLiteral("False"));
}

TEST_F(CommsWindow, TheUserCannotCloseItButCanKillIt) {
    QPointer<Comms> w = window();
    w->close();
    deleteUnloaded();
    ASSERT_FALSE(w.isNull());
    // Asserted before the list is indexed, and it also proves that the refused close raised
    // exactly one box.
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Window cannot be closed"));
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Communications Panel must be kept active for modems "
                                                     "communication - please minimise window if not required"));

    // The recorder gives this answer to the question that the button raises, so it must be set
    // before the click.
    boxes.answers = {platform::MsgResult::No};
    w->cmdExit->click();
    deleteUnloaded();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(boxes.messages.back().title, QStringLiteral("Kill Communications?"));
    EXPECT_EQ(boxes.messages.back().text, QStringLiteral("Kill Communications Panel - Are you sure?"));
    EXPECT_EQ(boxes.messages.back().buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(boxes.messages.back().defaultButton, 1);

    // The same click with the other answer: now the window goes and its link with it.
    boxes.answers = {platform::MsgResult::Yes};
    w->cmdExit->click();
    deleteUnloaded();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(CommsLinks::loadedSerialLink(), nullptr);

    // The next use creates a new window, which opens the port again.
    Comms* again = window();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->portOpen());
}

TEST_F(CommsWindow, AReloadStartsTheReceivePathClean) {
    QPointer<Comms> w = window();
    // Five characters and one further byte, hence the length of 6. They are the start of a message
    // whose rest never comes, which leaves the cutter in the middle of it.
    w->MSComm1().cutter().receive(QByteArray("ZR201\x59", 6));
    EXPECT_EQ(w->MSComm1().cutter().rxState(), 1);
    w->ResetCommsBuffers();
    EXPECT_EQ(w->MSComm1().cutter().rxState(), 0) << "the reset forgets the recognised header too";
    EXPECT_EQ(w->MSComm1().cutter().unreadCount(), 0);

    // The same fragment again, so that this time the window is unloaded halfway through a message.
    w->MSComm1().cutter().receive(QByteArray("ZR201\x59", 6));
    w->Unload();
    deleteUnloaded();
    ASSERT_TRUE(w.isNull());
    Comms* again = window();
    // The new window must not inherit the half-read state, or it would take its first reply for
    // the rest of the old message.
    EXPECT_EQ(again->MSComm1().cutter().rxState(), 0);
    EXPECT_TRUE(again->log().text().isEmpty());
    FuncRequest r = MakeRequest(0x0B);
    // A full exchange shows that the receive path works and is not merely empty.
    EXPECT_TRUE(ZRfunc(r));
}

TEST_F(CommsWindow, PortRetryOpensADeviceThatAppearsLater) {
    CommDef::ConnectChan = 6;
    // The path lies in the test's own folder and names nothing, so opening it must fail.
    platform::setDevicePathForPort(6, env.filePath(QStringLiteral("no-such-tty")));
    Comms* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->portOpen());
    // This flag follows the open port and not the existence of the window.
    EXPECT_FALSE(CommDef::CommsPanelActive);
    EXPECT_TRUE(boxes.messages.empty()) << "no message for a port that cannot be opened";
    w->tmrCommsRetry_Timer();
    EXPECT_FALSE(w->portOpen());

    // The device turns up (a pseudo-terminal opened after the window started).
    sim::ActuatorSim late;
    // The runner works on the simulator by reference, so it is declared after it and destroyed
    // before it.
    sim::PtyPeerRunner lateRunner{late};
    ASSERT_TRUE(lateRunner.isRunning());
    // The port number stays 6 and only its path changes; the retry has to look the path up afresh
    // to find the device.
    platform::setDevicePathForPort(6, lateRunner.devicePath());
    w->tmrCommsRetry_Timer();
    EXPECT_TRUE(w->portOpen());
    EXPECT_TRUE(CommDef::CommsPanelActive);
    EXPECT_EQ(w->lblPort->text(), QStringLiteral("Port: COM6"));

    // 25 fiftieths of a second, so a missing answer costs half a second and not the default six.
    CommDef::CommsTimeout = 25;
    CommFuncs::GetSoftwareVersion();
    EXPECT_EQ(GlobalsAndDefs::ActuatorSoftwareVersion, QStringLiteral("V205"));
    // Deleted here while the runner still exists. If the far end went first, the window would see
    // a port error and report a lost link.
    delete w;
}

TEST_F(CommsWindow, ADeviceThatGoesAwayStaysLostUntilTheNextLogIn) {
    CommDef::ConnectChan = 6;
    // Held by pointer so that the far end can be taken away in mid-test, the runner before the
    // simulator it refers to.
    auto late = std::make_unique<sim::ActuatorSim>();
    auto lateRunner = std::make_unique<sim::PtyPeerRunner>(*late);
    platform::setDevicePathForPort(6, lateRunner->devicePath());
    Comms* w = window();
    ASSERT_TRUE(w->portOpen());

    // The far end closes (a USB adaptor pulled out): the port reports an error; the link is lost
    // at once, its port closed, and the user told once to log in again.
    lateRunner.reset();
    late.reset();
    // The port reports the loss through the event loop, so events have to be pumped before
    // anything changes.
    EXPECT_TRUE(platform::PumpEvents(2000, [w] { return !w->portOpen(); }));
    EXPECT_TRUE(LinkState::Lost());
    EXPECT_FALSE(CommDef::CommsPanelActive);
    // The event line names the cause, and the port's error that ended the link is no other event.
    EXPECT_FALSE(LinkState::LostReason().isEmpty());
    EXPECT_EQ(w->lblStatMsg->text(), QStringLiteral("Error: ") + LinkState::LostReason());
    EXPECT_TRUE(w->lblStatMsg->isVisibleTo(w));
    EXPECT_EQ(w->lblStatus[1]->text(), QStringLiteral("LINK LOST - Log In again"));
    // Comparing the whole list shows that the notice came once and that no other box came with it.
    EXPECT_EQ(boxes.texts(), QStringList{LinkState::NoticeText()});

    // A device turns up on the same path: nothing opens it by itself, nothing is sent to it.
    sim::ActuatorSim again;
    sim::PtyPeerRunner againRunner{again};
    platform::setDevicePathForPort(6, againRunner.devicePath());
    // The device could be opened by now, so the port staying closed is due to the lost state
    // alone.
    w->tmrCommsRetry_Timer();
    EXPECT_FALSE(w->portOpen());
    CommDef::CommsTimeout = 25;
    FuncRequest r = MakeRequest(0x0B);
    EXPECT_FALSE(ZRfunc(r));
    // The refused request must not reach the new device at all; a false result alone would not
    // show that.
    EXPECT_TRUE(againRunner.requestLog().isEmpty());

    // The user's log-in (a whole new link) is what opens it again.
    LinkState::Clear();
    // Clearing the lost state opens nothing by itself. The next retry tick does that, as it does
    // for a device that appears late.
    w->tmrCommsRetry_Timer();
    EXPECT_TRUE(w->portOpen());
    // The very request that was refused above is sent again and now succeeds.
    EXPECT_TRUE(ZRfunc(r));
    // The window goes before the second runner does, so the end of the test does not look like
    // another lost device.
    delete w;
}

TEST_F(CommsWindow, LineSettingsSetTheBitRate) {
    Comms* w = window();
    // Two different rates are set in turn, so at least one of them cannot pass merely by being the
    // rate already in force.
    w->setLineSettings(QStringLiteral("115200,n,8,1"));
    EXPECT_EQ(w->MSComm1().port().baudRate(), 115200);
    w->setLineSettings(QStringLiteral("9600,n,8,1"));
    EXPECT_EQ(w->MSComm1().port().baudRate(), 9600);
}

TEST_F(CommsWindow, InIrDAModeThePortIsNeverOpened) {
    logIn(UserDefs::kServiceUser);  // the log is the service tools'
    // Set before the load, which would otherwise open the port straight away.
    CommDef::LinkMode = 1;
    Comms* w = window();
    EXPECT_FALSE(w->portOpen());
    // The retry must respect the mode as well, or it would undo the load's decision at its first
    // tick.
    w->tmrCommsRetry_Timer();
    EXPECT_FALSE(w->portOpen()) << "the IrDA stack module holds the port";
    // The lamps and the log still work.
    SetTxRxLamps(true, false);
    EXPECT_EQ(background(w->lblTXD), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(background(w->lblRXD), QColor(0x80, 0x80, 0x80));
    // The shared serial log is this window's log, so other code can write to it although the port
    // is closed.
    CommsLinks::serialLog().AppendText(QStringLiteral("clock read"));
    EXPECT_TRUE(w->txtDecode->toPlainText().contains(QStringLiteral("clock read")));
}

TEST_F(CommsWindow, LampsOfAPortWithoutModemLines) {
    Comms* w = window();
    // Reads the modem lines and sets the lamps in one direct call, without waiting for the 500 ms
    // interval.
    w->tmrRxLed_Timer();
    EXPECT_EQ(background(w->lblCTS), QColor(0xFF, 0xFF, 0x00)) << "a pty cannot report CTS: ready";
    EXPECT_EQ(background(w->lblDSR), QColor(0xFF, 0xFF, 0x00));
    EXPECT_NE(background(w->lblDCD), QColor(0xFF, 0xFF, 0x00));
    // Lines that cannot be read are normal for such a port and must not be announced as an error.
    EXPECT_FALSE(w->lblStatMsg->isVisibleTo(w));
}

// --- End to end ---

TEST_F(CommsWindow, RequestsThroughTheWindowReachTheActuator) {
    CommDef::CommsTimeout = 25;
    // No window has been asked for yet: the request itself brings it up and opens the port.
    CommFuncs::GetSoftwareVersion();
    EXPECT_EQ(GlobalsAndDefs::ActuatorSoftwareVersion, QStringLiteral("V205"));
    // loadedWindow() does not create one, so a result here proves that the request did.
    Comms* w = Comms::loadedWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->log().text().contains(QStringLiteral("GET_SOFTWARE_VER 0B")));
    EXPECT_EQ(CommDef::PacketsSent, 1);
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(CommsWindow, AReplyAndItsBlockStreamInOneReadAreBothHandled) {
    CommDef::CommsTimeout = 50;
    // The flag is set through the runner and not directly, because the runner is using the
    // simulator at the same time. It has to be set before the fetch, whose reply it affects.
    runner.call([this] { sim.faults().mergeNextReply = true; });
    // The reply and the block data arrive together, so bytes read past the end of the reply have
    // to be kept for the block; losing them would make the fetch fail.
    ASSERT_TRUE(BlockDefsAndFuncs::FetchBlock(0x10));
    // The first byte of the block is its own number, so this also shows that the data starts at
    // the right place.
    EXPECT_EQ(BlockDefsAndFuncs::BlockDat.Block[0x10][0], 0x10);
    EXPECT_TRUE(boxes.messages.empty());
}

}  // namespace
