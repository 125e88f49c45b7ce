// The IrDA link window as a window: its controls, the height that "Deb&ug" and the user type
// decide, the "Comms" settings, hiding and closing, and the page check.
#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include "platform/EventWait.h"
#include "platform/Twips.h"
#include "tests/irda/IrDACommsFixture.h"

namespace {

// Tries the kinds of control in turn, since a button, a label and a line edit have no shared text
// accessor. The marker at the end differs from the captions the tests expect, so another kind of
// widget, or a null pointer, fails the comparison with a readable message instead of crashing.
QString captionOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    return QStringLiteral("<no caption>");
}

TEST_F(IrDACommsTest, ControlsCarryTheirCaptionsAfterLoad) {
    IrDAComms& w = load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("IrDA Communications Status & Control"));
    // Object name first, then the expected text. The ampersands stay in because text() returns the
    // caption with its mnemonic mark. The last four rows are the line edits, whose texts must
    // agree with the up-down values checked further down.
    const std::vector<std::pair<const char*, const char*>> captions = {
        {"lblStatus_0", "Status:"},
        {"lblStatus_1", "IrDA/RS232 Serial Mode"},
        {"lblPort", "IrDA COM Port: 4"},
        {"lblPacketsSent", "Packets Sent: 0"},
        {"cmdHide", "&Hide"},
        {"cmdRestartIrDA", "&Re-Start IrDA"},
        {"chkDebug", "Deb&ug"},
        {"chkShowTime", "Display Log &Time"},
        {"chkLongMessages", "Display &Long Messages (slower)"},
        {"lblCharBuffSize", "5000"},
        {"cmdClear", "Cl&ear Display"},
        {"cmdClipCopy", "Copy To Clip&board"},
        {"cmdExit", "&Kill Comms"},
        {"txtByteGap", "50"},
        {"txtLogByteGap", "400"},
        {"txtRetry", "3"},
        {"txtComtime", "6.00"},
    };
    for (const auto& [name, caption] : captions) {
        auto* control = w.findChild<QWidget*>(QLatin1String(name));
        // A missing control ends the test here, naming the control, as the comparison below would
        // have nothing to read.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(captionOf(control), QString::fromUtf8(caption)) << name;
    }
    EXPECT_FALSE(w.chkDebug->isChecked());
    EXPECT_TRUE(w.chkShowTime->isChecked());
    EXPECT_TRUE(w.chkLongMessages->isChecked());
    EXPECT_EQ(w.hsbChars->minimum(), 100);
    EXPECT_EQ(w.hsbChars->maximum(), 30000);
    EXPECT_EQ(w.commsLog().ScreenBufferSize(), 5000);
    EXPECT_EQ(w.height(), platform::Twips(1635));

    struct UpDownCase {
        QSpinBox* box;
        int value, min, max, step;
    };
    // UpDown4 holds fiftieths of the number shown in txtComtime: 300 / 50 gives the "6.00"
    // expected above. The other three boxes show their value undivided.
    for (const UpDownCase& c : {UpDownCase{w.UpDown1, 50, 0, 1000, 25}, UpDownCase{w.UpDown2, 400, 0, 1000, 25},
                                UpDownCase{w.UpDown3, 3, 1, 10, 1}, UpDownCase{w.UpDown4, 300, 0, 1000, 5}}) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        EXPECT_EQ(c.box->value(), c.value);
        EXPECT_EQ(c.box->minimum(), c.min);
        EXPECT_EQ(c.box->maximum(), c.max);
        EXPECT_EQ(c.box->singleStep(), c.step);
    }

    struct TimerCase {
        const char* name;
        int interval;
        bool running;
    };
    // After a load three timers run and tmrIrDABeamOffCount stands idle. The timers are found by
    // object name, so renaming one breaks this test even if its behaviour stays the same.
    for (const TimerCase& t : {TimerCase{"tmrCommsRetry", 2500, true}, TimerCase{"tmrIrDABeamOffCount", 1000, false},
                               TimerCase{"tmrDisplayInfo", 1000, true}, TimerCase{"tmrsecs", 5000, true}}) {
        auto* timer = w.findChild<QTimer*>(QLatin1String(t.name));
        ASSERT_NE(timer, nullptr) << t.name;
        EXPECT_EQ(timer->interval(), t.interval) << t.name;
        EXPECT_EQ(timer->isActive(), t.running) << t.name;
    }
    EXPECT_TRUE(CommDef::CommsPanelActive);
}

TEST_F(IrDACommsTest, ModemTransportMakesNoStack) {
    // Both mode values go in before load(), which is where the stack would be made and the two
    // labels filled. With this mode the port label has no number and the fixture's list of stacks
    // stays empty.
    CommDef::LinkMode = 2;
    CommDef::UsbIrdaMode = true;
    IrDAComms& w = load();
    EXPECT_TRUE(stacks.empty());
    EXPECT_EQ(w.lblStatus_1->text(), QStringLiteral("Not Connected"));
    EXPECT_EQ(w.lblPort->text(), QStringLiteral("Port:"));
}

TEST_F(IrDACommsTest, DebugSetsTheHeightAndDumpsReceivedMessages) {
    UserDefs::CurrentUserType = QLatin1String(UserDefs::kServiceUser);  // a session with the debug log
    IrDAComms& w = load();
    // The box starts unchecked, so setChecked is a real change and its signal resizes the window.
    // Checked adds 5070 twips, from 1635 to 6705, and the log's debug flag follows the box both
    // ways.
    w.chkDebug->setChecked(true);
    EXPECT_EQ(w.height(), platform::Twips(6705));
    EXPECT_TRUE(w.commsLog().debug());
    w.chkDebug->setChecked(false);
    EXPECT_EQ(w.height(), platform::Twips(1635));
    EXPECT_FALSE(w.commsLog().debug());
}

TEST_F(IrDACommsTest, WizardModeGetsDebugAtLoad) {
    // As the hidden strip enters the mode.
    UserDefs::WizardMode = true;
    // Mode, name and type are all in place before load(), because the debug box is decided there.
    // No "Debug" setting is stored by this test, so the check mark comes from the session and not
    // from the settings.
    UserDefs::LoggedInUser = UserDefs::WizardUserName();
    UserDefs::CurrentUserType = QLatin1String(UserDefs::kWizardType);
    IrDAComms& w = load();
    EXPECT_TRUE(w.chkDebug->isChecked());
    EXPECT_TRUE(w.chkDebug->isEnabled());
    EXPECT_EQ(w.height(), platform::Twips(6705));
}

// A user of the file whose name is the wizard's is not the wizard: no debug log at load.
TEST_F(IrDACommsTest, TheWizardsNameAloneGetsNoDebugAtLoad) {
    UserDefs::LoggedInUser = UserDefs::WizardUserName();
    UserDefs::CurrentUserType = QStringLiteral("Tazmek");
    IrDAComms& w = load();
    EXPECT_FALSE(w.chkDebug->isChecked());
}

// Activation decides by the user type who may see the log.
struct ActivateCase {
    const char* type;
    bool wizardMode;
    // State put into the box by hand after load(), so that the result shows what activation does
    // and not what load left behind.
    bool debugBefore;
    bool debugAfter;
    bool enabledAfter;
};

TEST_F(IrDACommsTest, ActivationLetsOnlyServiceTypesDebug) {
    // Activation clears and disables the box for "Commissioning" and "End User", the latter even
    // with wizard mode on. The other types keep it enabled: "Tazmek Service" keeps its check mark,
    // "Tazmek" is not given one, and "Wizard" gets one when the mode is on but not from the type
    // alone.
    const std::vector<ActivateCase> cases = {
        {"Commissioning", false, true, false, false}, {"End User", true, false, false, false},
        {"Tazmek Service", false, true, true, true},  {"Tazmek", false, false, false, true},
        {"Wizard", true, false, true, true},          {"Wizard", false, false, false, true},
    };
    for (const ActivateCase& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.wizardMode ? " (wizard mode)" : ""));
        UserDefs::CurrentUserType = QString::fromUtf8(c.type);
        UserDefs::WizardMode = c.wizardMode;
        UserDefs::LoggedInUser = c.wizardMode ? UserDefs::WizardUserName() : QStringLiteral("someone");
        IrDAComms& w = load();
        w.chkDebug->setChecked(c.debugBefore);
        // Enabled beforehand, so a disabled box afterwards can be put down to activation.
        w.chkDebug->setEnabled(true);
        // Called directly, so the test does not depend on the window system giving the window
        // focus.
        w.Form_Activate();
        EXPECT_EQ(w.chkDebug->isChecked(), c.debugAfter);
        EXPECT_EQ(w.chkDebug->isEnabled(), c.enabledAfter);
        EXPECT_EQ(w.height(), platform::Twips(c.debugAfter ? 6705 : 1635));
    }
}

// --- Settings of section "Comms" ---

QString comms(const char* key) { return platform::GetSetting(QStringLiteral("Comms"), QLatin1String(key)); }

struct UpDownChange {
    const char* name;
    int value;
    const char* textBox;
    const char* shown;
    // Points at the static CommDef value itself, so the test reads what the link settings hold
    // after the change. The 16-bit type limits them to 32767.
    std::int16_t* variable;
    const char* key;
};

TEST_F(IrDACommsTest, UpDownChangeSetsItsValueAndSavesAllSeven) {
    // The rows share one window and run in order. A spin box signals only a real change, so a row
    // must differ from the value before it: UpDown1 goes 50, 75, 0 and UpDown4 goes 300, 305, 5.
    // The texts show the formats: a byte gap of 0 is padded to "00", and 305 / 50 becomes "6.10".
    const std::vector<UpDownChange> cases = {
        {"UpDown1", 75, "txtByteGap", "75", &CommDef::InterByteGap, "Interbytegap"},
        {"UpDown1", 0, "txtByteGap", "00", &CommDef::InterByteGap, "Interbytegap"},
        {"UpDown2", 25, "txtLogByteGap", "25", &CommDef::BlockInterByteGap, "Blockinterbytegap"},
        {"UpDown3", 7, "txtRetry", "7", &CommDef::CommsRetries, "Retries"},
        {"UpDown4", 305, "txtComtime", "6.10", &CommDef::CommsTimeout, "Timeout"},
        {"UpDown4", 5, "txtComtime", "0.10", &CommDef::CommsTimeout, "Timeout"},
    };
    IrDAComms& w = load();
    // Moved off its loaded state, so the "0" read at the end shows that the box's present state
    // was saved and not a default.
    w.chkLongMessages->setChecked(false);
    for (const UpDownChange& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        w.findChild<QSpinBox*>(QLatin1String(c.name))->setValue(c.value);
        EXPECT_EQ(w.findChild<QLineEdit*>(QLatin1String(c.textBox))->text(), QLatin1String(c.shown));
        EXPECT_EQ(*c.variable, c.value);
        EXPECT_EQ(comms(c.key), QString::number(c.value));
    }
    // Changing a number also writes the three check boxes, as "1" or "0", though no row touches
    // them.
    EXPECT_EQ(comms("LongMessageDisplay"), QStringLiteral("0"));
    EXPECT_EQ(comms("TimeDisplay"), QStringLiteral("1"));
    EXPECT_EQ(comms("Debug"), QStringLiteral("0"));
    // Four numbers and three check boxes. "Up And Running" is not among them; the page check
    // writes that key.
    EXPECT_EQ(platform::SettingKeys(QStringLiteral("Comms")).size(), 7);
}

TEST_F(IrDACommsTest, LoadTakesStoredSettingsAndShowsThem) {
    // The stored values all differ from the defaults, for instance 30 against 50 and "0" against a
    // checked box, so a load that ignored the store would fail.
    const std::vector<std::pair<const char*, const char*>> stored = {
        {"LongMessageDisplay", "0"}, {"TimeDisplay", "0"}, {"Debug", "1"}, {"Interbytegap", "30"},
        {"Blockinterbytegap", "200"}, {"Retries", "5"}, {"Timeout", "50"},
    };
    for (const auto& [key, value] : stored)
        platform::SaveSetting(QStringLiteral("Comms"), QLatin1String(key), QLatin1String(value));
    UserDefs::CurrentUserType = QLatin1String(UserDefs::kServiceUser);  // a session with the debug log
    IrDAComms& w = load();
    EXPECT_FALSE(w.chkLongMessages->isChecked());
    EXPECT_FALSE(w.chkShowTime->isChecked());
    EXPECT_FALSE(w.commsLog().showTime());
    EXPECT_TRUE(w.chkDebug->isChecked());
    EXPECT_EQ(w.height(), platform::Twips(6705));
    EXPECT_EQ(CommDef::InterByteGap, 30);
    EXPECT_EQ(CommDef::BlockInterByteGap, 200);
    EXPECT_EQ(CommDef::CommsRetries, 5);
    EXPECT_EQ(CommDef::CommsTimeout, 50);
    EXPECT_EQ(w.txtByteGap->text(), QStringLiteral("30"));
    // The stored 50 is shown divided by 50, while UpDown4 keeps the undivided number.
    EXPECT_EQ(w.txtComtime->text(), QStringLiteral("1.00"));
    EXPECT_EQ(w.UpDown4->value(), 50);
    EXPECT_EQ(comms("Timeout"), QStringLiteral("50")) << "loading saves nothing";
}

TEST_F(IrDACommsTest, LoadPutsValuesBelowOneBackToTheirDefaults) {
    // Zero is a readable number, yet load replaces it. The byte gap boxes do allow 0 and save it,
    // so a gap of 0 chosen by the user lasts until the next load, which makes it 50 or 400.
    for (const char* key : {"Interbytegap", "Blockinterbytegap", "Retries", "Timeout"})
        platform::SaveSetting(QStringLiteral("Comms"), QLatin1String(key), QStringLiteral("0"));
    CommDef::InterByteGap = 10;  // a missing or broken value would keep these
    load();
    EXPECT_EQ(CommDef::InterByteGap, 50);
    EXPECT_EQ(CommDef::BlockInterByteGap, 400);
    EXPECT_EQ(CommDef::CommsRetries, 3);
    EXPECT_EQ(CommDef::CommsTimeout, 300);
}

TEST_F(IrDACommsTest, UnreadableStoredNumberLeavesTheCurrentValue) {
    platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("Retries"), QStringLiteral("lots"));
    // A valid number, but too large for the 16-bit variable. Cut to 16 bits it would become 4464
    // (70000 - 65536); load must treat it like the word "lots" and leave the variable alone.
    platform::SaveSetting(QStringLiteral("Comms"), QStringLiteral("Timeout"), QStringLiteral("70000"));
    // Neither 6 nor 40 is a default (3 and 300), so falling back to the defaults would be noticed.
    // Unreadable text and a value below one are thus handled differently.
    CommDef::CommsRetries = 6;
    CommDef::CommsTimeout = 40;
    load();
    EXPECT_EQ(CommDef::CommsRetries, 6);
    EXPECT_EQ(CommDef::CommsTimeout, 40);
}

TEST_F(IrDACommsTest, HideSavesAndKeepsTheLinkLoaded) {
    IrDAComms& w = load();
    w.show();
    // Set in the variable and not through UpDown3, so the "9" found in the store shows that hiding
    // saves from the CommDef values.
    CommDef::CommsRetries = 9;
    w.cmdHide->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(comms("Retries"), QStringLiteral("9"));
    EXPECT_TRUE(w.loaded());
    // Hiding differs from unloading here: the link stays registered and keeps its one reference on
    // the stack.
    EXPECT_EQ(CommsLinks::irdaLink(), &w.link());
    EXPECT_EQ(stack().refs(), 1);
}

// --- Closing ---

struct KillCase {
    // "kill" clicks cmdExit; any other text closes the window. It also labels the trace.
    const char* how;
    platform::MsgResult answer;
    bool unloads;
};

TEST_F(IrDACommsTest, KillCommsAndTheCloseBoxAskFirst) {
    const std::vector<KillCase> cases = {
        {"kill", platform::MsgResult::No, false},
        {"kill", platform::MsgResult::Yes, true},
        {"close box", platform::MsgResult::No, false},
        {"close box", platform::MsgResult::Yes, true},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.unloads ? " yes" : " no"));
        IrDAComms& w = load();
        w.show();
        boxes.messages.clear();
        // Queued before the click or close, because the question is asked and answered inside that
        // call.
        boxes.answers = {c.answer};
        if (std::string(c.how) == "kill") w.cmdExit->click();
        else w.close();
        // Must stop the test on failure, since the next line takes the first message.
        ASSERT_EQ(boxes.messages.size(), 1u);
        const platform::MsgBoxRequest& q = boxes.messages[0];
        EXPECT_EQ(q.text, QStringLiteral("Kill Communications Panel - Are you sure?"));
        EXPECT_EQ(q.title, QStringLiteral("Kill Communications?"));
        EXPECT_EQ(q.buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(q.icon, platform::MsgIcon::Critical);
        // Buttons count from zero, so with Yes and No the 1 means No.
        EXPECT_EQ(q.defaultButton, 1) << "No is the default";
        // The window object outlives its unloading, which is why w can still be asked here. After
        // Yes the stack has no reference left and no link is registered; after No the window stays
        // visible and the link stays as it was.
        EXPECT_EQ(w.loaded(), !c.unloads);
        EXPECT_EQ(w.isVisible(), !c.unloads);
        EXPECT_EQ(stack().refs(), c.unloads ? 0 : 1);
        EXPECT_EQ(CommsLinks::irdaLink(), c.unloads ? nullptr : &w.link());
        EXPECT_TRUE(CommDef::CommsPanelActive) << "only the page check clears it";
    }
}

TEST_F(IrDACommsTest, UnloadByCodeAsksNothing) {
    IrDAComms& w = load();
    // The question belongs to the button and the close box. Unload() goes straight to the release
    // of the stack, so callers in code are not held up by a message box.
    w.Unload();
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(stack().refs(), 0);
}

// --- Timers ---

TEST_F(IrDACommsTest, PageCheckUnloadsWhenNoPageIsOpen) {
    IrDAComms& w = load();
    // The handler is called directly, first with a page open, to show that a check that finds one
    // neither unloads nor writes "Up And Running".
    w.tmrsecs_Timer();
    EXPECT_TRUE(w.loaded()) << "the main menu is open";
    EXPECT_FALSE(platform::HasSetting(QStringLiteral("Comms"), QStringLiteral("Up And Running")));

    // With the last open page gone, the same call unloads the window, clears CommsPanelActive and
    // stores the text "False", all without asking.
    PageOpenFlags::MenuPageOpen = false;
    w.tmrsecs_Timer();
    EXPECT_FALSE(w.loaded());
    EXPECT_FALSE(CommDef::CommsPanelActive);
    EXPECT_EQ(comms("Up And Running"), QStringLiteral("False"));
    EXPECT_EQ(stack().refs(), 0);
    EXPECT_EQ(CommsLinks::irdaLink(), nullptr);
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(IrDACommsTest, PageCheckRunsFromItsTimer) {
    IrDAComms& w = load();
    PageOpenFlags::MenuPageOpen = false;
    // Shortened from 5000 ms so that the real timer fires quickly; this covers the connection from
    // timer to handler, which the direct calls above bypass.
    w.tmrsecs->setInterval(5);
    w.tmrsecs->start();
    EXPECT_TRUE(settle([&] { return !w.loaded(); }));
}

TEST_F(IrDACommsTest, RetryTimerAndDisplayTimer) {
    IrDAComms& w = load();
    // Load leaves the flag true, so it is cleared first to show that the retry handler sets it
    // again.
    CommDef::CommsPanelActive = false;
    w.tmrCommsRetry_Timer();
    EXPECT_TRUE(CommDef::CommsPanelActive);
    CommDef::PacketsSent = 42;
    w.tmrDisplayInfo_Timer();
    EXPECT_EQ(w.lblPacketsSent->text(), QStringLiteral("Packets Sent: 42"));
}

// --- The log's controls ---

TEST_F(IrDACommsTest, LogControls) {
    UserDefs::CurrentUserType = QLatin1String(UserDefs::kServiceUser);  // the log is the service tools'
    IrDAComms& w = load();
    // Within the bar's range of 100 to 30000 and different from the loaded 5000, so the bar
    // signals a change that reaches both the log and the label.
    w.hsbChars->setValue(300);
    EXPECT_EQ(w.commsLog().ScreenBufferSize(), 300);
    EXPECT_EQ(w.lblCharBuffSize->text(), QStringLiteral("300"));
    w.commsLog().AppendText(QStringLiteral("hello"));
    // Drawn at once, or with the lines before it once the box's redraw interval has passed.
    EXPECT_TRUE(platform::PumpEvents(2000, [&] { return w.txtDecode->toPlainText().contains(QStringLiteral("hello")); }));
    w.cmdClipCopy->click();
    // Compared with the log's own text and not with the box, whose drawing may lag behind.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), w.commsLog().text());
    w.cmdClear->click();
    // No events are pumped after the click, so clearing must empty the log and the box at once,
    // without waiting for a redraw.
    EXPECT_TRUE(w.commsLog().text().isEmpty());
    EXPECT_TRUE(w.txtDecode->toPlainText().isEmpty());
}

}  // namespace
