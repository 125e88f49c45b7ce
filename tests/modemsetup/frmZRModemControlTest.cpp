// The actuator modem set-up dialog: its controls, what it loads and saves, and "Set ZR".
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/ModemModeSettings.h"
#include "app/links/frmZRModemControl.h"
#include "platform/SettingsStore.h"
#include "sim/ActuatorSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/FakeLink.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"
#include "tests/modemsetup/StoredModemSettings.h"

namespace {

using platform::MsgResult;

using namespace modemsettingstest;
// The tests compare these texts in full and in order, so a changed wording or an additional box
// makes them fail.
const QString kQuestion = QStringLiteral("Do you really want to update the ZR modem settings?");
const QString kTimeoutMessage = QStringLiteral("Comms Timeout! - check Comms Link");


// Searches the whole widget tree below w by object name. The result is null when no child has both
// that name and type T, and it stays owned by the dialog.
template <typename T>
T* child(const QWidget& w, const char* name) {
    return w.findChild<T*>(QString::fromLatin1(name));
}

// A radio button takes clicks on its circle and caption only: click on the circle.
void clickOption(QRadioButton* option) {
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

// Runs the real dialog against the simulated actuator: a click goes through the dialog and
// CommsLinks to link, and from there to sim. Message boxes end up in boxes, which also supplies
// the answers, so no test waits for a user.
class ModemDialog : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        // Both modes are set to 2 for a dialog that can reach the actuator; the off-line test sets
        // them to 0 instead.
        CommDef::ConnectMode = 2;
        CommDef::LinkMode = 2;
        CommDef::CommsTimeout = 5;
        // Two transmissions in total, which is the count the "no reply" case expects.
        CommDef::CommsRetries = 2;
        // The factory hands out a pointer to the fixture's own link, so the fixture keeps
        // ownership. A test that needs another link resets CommsLinks first and then sets its own
        // factory.
        CommsLinks::setSerialLinkFactory([this] { return &link; });
    }
    void TearDown() override { CommsLinks::reset(); }

    void clickSetZR(const frmZRModemControl& dialog) {
        QTest::mouseClick(child<QPushButton>(dialog, "cmdSetZO2ModemMode"), Qt::LeftButton);
    }

    TempEnvironment env;
    sim::ActuatorSim sim;
    // Built on sim, so it has to stay below it in the declaration order.
    MemoryLink link{sim};
    MsgBoxRecorder boxes;
};

// Checks the dialog as it appears with nothing stored, so the edit boxes show the default texts.
// Most of the modem string controls are disabled, as is Auto Dial; only the mode choice between
// Off and Auto Answer, "Set ZR" and "Done" can be used.
TEST_F(ModemDialog, ControlsCaptionsAndStates) {
    frmZRModemControl dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Actuator Modem Setup"));
    // Equal minimum and maximum sizes are how Qt expresses a window that cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "fixed size";
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    const struct {
        const char* name;
        const char* caption;
        bool enabled;
    } controls[] = {
        {"fraMode", "ZR Mode", true},
        {"optMode_1", "Auto Dial", false},
        {"optMode_2", "Auto Answer", true},
        {"optMode_0", "Off", true},
        {"cmdSetZO2ModemMode", "Set ZR", true},
        {"fraModemStrings", "Modem Setup", true},
        {"lblInitString", "Modem Initialisation String:", true},
        {"lblIrDADevID", "IrDA Device ID:", true},
        {"lblDialNumber", "Dial Number:", true},
        {"lblTimeout", "Disable Time:", true},
        {"txtInitString", "ATS0=1X4V1M0E1", false},
        {"txtIrDADevID", "Ericsson I 888 WORLD", false},
        {"txtDialNumber", "", false},
        {"lblTimerVal", "Never", false},
        {"cmdSend", "Send to ZR", false},
        {"cmdGet", "Get from ZR", false},
        {"cmdOK", "Done", true},
    };
    for (const auto& c : controls) {
        QWidget* w = child<QWidget>(dialog, c.name);
        // Stops the test at a missing control, because the lines after it use the pointer.
        ASSERT_NE(w, nullptr) << c.name;
        QString caption;
        // The caption lives in a different property for each kind of widget, so the casts are
        // tried in turn. A widget of another kind would leave the caption empty.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) caption = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w)) caption = g->title();
        else if (auto* l = qobject_cast<QLabel*>(w)) caption = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w)) caption = e->text();
        EXPECT_EQ(caption, QString::fromLatin1(c.caption)) << c.name;
        EXPECT_EQ(w->isEnabled(), c.enabled) << c.name;
    }
    auto* hsb = child<QScrollBar>(dialog, "hsbTimeout");
    ASSERT_NE(hsb, nullptr);
    EXPECT_EQ(hsb->orientation(), Qt::Horizontal);
    EXPECT_EQ(hsb->minimum(), 0);
    // The same upper limit as for the stored minutes, so every time that loads can be shown on the
    // bar.
    EXPECT_EQ(hsb->maximum(), 255);
    EXPECT_FALSE(hsb->isEnabled());
    // The public member and the named child must be the same widget, as the other tests read the
    // description through the member.
    EXPECT_EQ(child<QLabel>(dialog, "lblDescription"), dialog.lblDescription);
}

// With no stored mode the loader gives 0, and the dialog has to move the selection away from the
// designed Auto Answer. Selecting Off also stores "0", while the phone number stays absent until
// the values are saved.
TEST_F(ModemDialog, FirstUseSelectsOffAndWritesIt) {
    frmZRModemControl dialog;
    EXPECT_TRUE(dialog.optMode[0]->isChecked()) << "not the designed Auto Answer";
    EXPECT_FALSE(dialog.optMode[2]->isChecked());
    EXPECT_EQ(dialog.ModemModeIndex, 0);
    EXPECT_EQ(dialog.lblDescription->text(), QStringLiteral("Disable all IrDA Modem communications"));
    EXPECT_EQ(stored(ModemModeSettings::kModeKey), QStringLiteral("0")) << "the load writes the mode";
    EXPECT_EQ(stored(ModemModeSettings::kPhoneNumberKey), QStringLiteral("<absent>")) << "and nothing else";
    EXPECT_EQ(dialog.lblTimerVal->text(), QStringLiteral("Never"));
    EXPECT_TRUE(boxes.messages.empty());
}

// Each pass stores a mode and a time and then builds a new dialog, since the values are read on
// construction. The mode is also read back from the store: for the damaged "7" it must have become
// "0", so loading repairs the entry. The time "900" is above 255 and therefore shows "Never".
TEST_F(ModemDialog, LoadShowsTheStoredValues) {
    const struct {
        const char* mode;
        int index;
        const char* description;
        const char* minutes;
        const char* timeText;
    } cases[] = {
        {"1", 1, "Attempt to dial out immediately whenever an IrDA device with matching ID is in range", "61",
         "1 hr : 1 min"},
        // The designed selection: the description still has to be shown.
        {"2", 2, "Establish comms when an IrDA device with matching ID is in range and set modem to Auto-Answer",
         "120", "2 hrs : 0 mins"},
        {"0", 0, "Disable all IrDA Modem communications", "45", "45 mins"},
        // Damaged values read as the defaults instead of selecting nothing or failing.
        {"7", 0, "Disable all IrDA Modem communications", "900", "Never"},
    };
    for (const auto& c : cases) {
        store(ModemModeSettings::kModeKey, QString::fromLatin1(c.mode));
        store(ModemModeSettings::kTimeoutKey, QString::fromLatin1(c.minutes));
        frmZRModemControl dialog;
        EXPECT_TRUE(dialog.optMode[std::size_t(c.index)]->isChecked()) << c.mode;
        EXPECT_EQ(dialog.ModemModeIndex, c.index) << c.mode;
        EXPECT_EQ(dialog.lblDescription->text(), QString::fromLatin1(c.description)) << c.mode;
        EXPECT_EQ(stored(ModemModeSettings::kModeKey), QString::number(c.index)) << c.mode;
        EXPECT_EQ(dialog.lblTimerVal->text(), QString::fromLatin1(c.timeText)) << c.minutes;
    }
}

// The 16-character limit applies to typing, not to loaded text. Even the default device ID has 20
// characters, so a limit applied on loading would cut it and Done would then save the cut text.
TEST_F(ModemDialog, AStoredDeviceIdLongerThanTheTypingLimitIsShownWhole) {
    const QString longId = QStringLiteral("Ericsson I 888 WORLD plus more");
    store(ModemModeSettings::kIrDAStringKey, longId);
    store(ModemModeSettings::kPhoneNumberKey, QStringLiteral("01234"));
    store(ModemModeSettings::kInitStringKey, QStringLiteral("ATZ"));
    frmZRModemControl dialog;
    EXPECT_EQ(dialog.txtIrDADevID->text(), longId);
    EXPECT_EQ(dialog.txtDialNumber->text(), QStringLiteral("01234"));
    EXPECT_EQ(dialog.txtInitString->text(), QStringLiteral("ATZ"));

    // Typing (were the boxes ever enabled) stops at 16 characters but can shorten a longer text.
    dialog.txtIrDADevID->setEnabled(true);
    // Qt passes no key events to a disabled widget, so the boxes have to be enabled before the
    // typing below.
    dialog.txtDialNumber->setEnabled(true);
    dialog.show();
    // Five characters are there already, so only the first 11 of these 15 fit: 5 + 11 = 16.
    QTest::keyClicks(dialog.txtDialNumber, QStringLiteral("567890123456789"));
    EXPECT_EQ(dialog.txtDialNumber->text(), QStringLiteral("0123456789012345"));
    dialog.txtIrDADevID->setFocus();
    // Puts the cursor at the end without selecting anything; typing over a selection would replace
    // text instead of trying to lengthen it.
    dialog.txtIrDADevID->end(false);
    // The text has 30 characters, so the X is refused and nothing is cut. The Backspace after it
    // is accepted although the 29 characters left are still above the limit.
    QTest::keyClicks(dialog.txtIrDADevID, QStringLiteral("X"));
    EXPECT_EQ(dialog.txtIrDADevID->text(), longId);
    QTest::keyClick(dialog.txtIrDADevID, Qt::Key_Backspace);
    EXPECT_EQ(dialog.txtIrDADevID->text(), longId.chopped(1));
}

// Starting from mode 2 makes the click on Off a real change. The mode is stored by the click
// itself, without Done. The second click lands on the disabled Auto Dial and must leave both the
// selection and the store at Off.
TEST_F(ModemDialog, ChoosingAModeWritesItAtOnceAndDescribesIt) {
    store(ModemModeSettings::kModeKey, QStringLiteral("2"));
    frmZRModemControl dialog;
    dialog.show();
    clickOption(dialog.optMode[0]);
    EXPECT_EQ(dialog.ModemModeIndex, 0);
    EXPECT_EQ(stored(ModemModeSettings::kModeKey), QStringLiteral("0"));
    EXPECT_EQ(dialog.lblDescription->text(), QStringLiteral("Disable all IrDA Modem communications"));
    clickOption(dialog.optMode[1]);
    EXPECT_TRUE(dialog.optMode[0]->isChecked()) << "Auto Dial cannot be chosen";
    EXPECT_EQ(stored(ModemModeSettings::kModeKey), QStringLiteral("0"));
}

// Setting the bar's value from code has to refresh the label as well, as loading and dragging need
// the same text. The last step returns to 0 to show that "Never" comes back and is not just the
// starting caption.
TEST_F(ModemDialog, ChangingTheDisableTimeUpdatesItsText) {
    frmZRModemControl dialog;
    dialog.hsbTimeout->setValue(1);
    EXPECT_EQ(dialog.lblTimerVal->text(), QStringLiteral("1 min"));
    dialog.hsbTimeout->setValue(255);
    EXPECT_EQ(dialog.lblTimerVal->text(), QStringLiteral("4 hrs : 15 mins"));
    dialog.hsbTimeout->setValue(0);
    EXPECT_EQ(dialog.lblTimerVal->text(), QStringLiteral("Never"));
}

// Mode 1 is included although Auto Dial cannot be clicked: a stored "1" still selects it, and Set
// ZR then sends it like the others.
TEST_F(ModemDialog, SetZRAsksFirstThenSendsTheSelectedMode) {
    struct Case {
        const char* stored;
        std::uint8_t mode;
    };
    for (const Case c : {Case{"1", 1}, Case{"2", 2}, Case{"0", 0}}) {
        store(ModemModeSettings::kModeKey, QString::fromLatin1(c.stored));
        // Matches no mode that is sent, so a request that changes nothing cannot pass as mode 0.
        sim.model().modemMode = 0xFF;
        sim.clearRequestLog();
        boxes.messages.clear();
        // Has to be queued before the click, since the question is asked and answered inside it.
        boxes.answers = {MsgResult::Yes};
        frmZRModemControl dialog;
        clickSetZR(dialog);
        ASSERT_EQ(boxes.messages.size(), 1u) << c.stored;
        const platform::MsgBoxRequest& q = boxes.messages[0];
        EXPECT_EQ(q.text, kQuestion);
        EXPECT_EQ(q.title, QStringLiteral("Warning - About to modify Actuator Modem Settings!"));
        EXPECT_EQ(q.buttons, platform::MsgButtons::YesNo);
        EXPECT_EQ(q.icon, platform::MsgIcon::Critical);
        // Counted from zero, so in a Yes/No box 1 is the second button.
        EXPECT_EQ(q.defaultButton, 1) << "No is the default";
        // Guards the byte checks below, which index the first logged frame. Byte 5 holds the
        // function and byte 6 the mode.
        ASSERT_EQ(sim.requestLog().size(), 1) << c.stored;
        EXPECT_EQ(std::uint8_t(sim.requestLog()[0][5]), 0xEA);
        EXPECT_EQ(std::uint8_t(sim.requestLog()[0][6]), c.mode);
        EXPECT_EQ(sim.model().modemMode, c.mode);
        EXPECT_TRUE(dialog.isEnabled());
    }
}

// The question comes before any traffic: after No the request log is empty, the packet count is
// still 0 and the selection stays on Auto Answer.
TEST_F(ModemDialog, AnsweringNoSendsNothingAndChangesNothing) {
    store(ModemModeSettings::kModeKey, QStringLiteral("2"));
    frmZRModemControl dialog;
    boxes.answers = {MsgResult::No};
    clickSetZR(dialog);
    EXPECT_EQ(boxes.texts(), QStringList{kQuestion});
    EXPECT_TRUE(sim.requestLog().isEmpty());
    EXPECT_EQ(CommDef::PacketsSent, 0);
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_TRUE(dialog.optMode[2]->isChecked());
}

// Whatever the cause, the user sees the same timeout message last, and the dialog must come back
// enabled, with the normal cursor and with datawaiting cleared. The cases differ in how many
// frames reach the simulator: two without a reply, one when refused and none with the port closed.
TEST_F(ModemDialog, AFailedRequestSaysCommsTimeoutAndLeavesTheDialogUsable) {
    const struct {
        const char* name;
        std::function<void()> arrange;
        QStringList messages;
        int transmissions;
    } cases[] = {
        {"no reply", [this] { sim.faults().silentAlways = true; }, {kQuestion, kTimeoutMessage}, 2},
        {"refused",
         [this] {
             // One transmission is the whole request here, so the single refused reply decides the
             // result.
             CommDef::CommsRetries = 1;
             sim.faults().statusNextReply = sim::status::kInvalid;
         },
         {kQuestion, kTimeoutMessage},
         1},
        // The dialog does not test the link: the exchange reports the closed port, then the dialog.
        {"port closed",
         [this] { link.open = false; },
         {kQuestion, QStringLiteral("Error 2203: ZRfunc found port not open"), kTimeoutMessage},
         0},
    };
    for (const auto& c : cases) {
        // Undoes what the previous case arranged, such as the silent simulator or the reduced
        // retries. It has to come before arrange, which sets the fault for this pass.
        CommDef::CommsRetries = 2;
        sim.faults() = {};
        link.open = true;
        sim.clearRequestLog();
        boxes.messages.clear();
        c.arrange();
        frmZRModemControl dialog;
        boxes.answers = {MsgResult::Yes};
        clickSetZR(dialog);
        EXPECT_EQ(boxes.texts(), c.messages) << c.name;
        // Calling back() on an empty list is undefined, so the test stops here if no box was
        // shown.
        ASSERT_FALSE(boxes.messages.empty());
        EXPECT_EQ(boxes.messages.back().title, QStringLiteral("ZR-Kestrix")) << c.name;
        EXPECT_EQ(boxes.messages.back().buttons, platform::MsgButtons::Ok) << c.name;
        EXPECT_EQ(sim.requestLog().size(), c.transmissions) << c.name;
        EXPECT_TRUE(dialog.isEnabled()) << c.name;
        // Qt keeps override cursors on a stack; null means that each one set was also restored, on
        // the failure path too.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.name;
        EXPECT_FALSE(CommDef::datawaiting) << c.name;
    }
}

// Logged in "Off Line - Review File": Set ZR says that nothing can be reached, and neither
// asks its question nor opens a port.
TEST_F(ModemDialog, SetZROffLineOpensNoPortAndSendsNothing) {
    int portsOpened = 0;
    CommsLinks::reset();
    // Counts the calls, so the test can tell that no link was even asked for, not only that
    // nothing was sent.
    CommsLinks::setSerialLinkFactory([&] {
        ++portsOpened;
        return &link;
    });
    CommDef::ConnectMode = 0;
    CommDef::LinkMode = 0;
    frmZRModemControl dialog;
    // Yes is queued in case the question does appear: the request would then go ahead and be
    // caught by the checks below instead of being stopped by a No.
    boxes.answers = {MsgResult::Yes, MsgResult::Yes};
    clickSetZR(dialog);
    ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.messages[0].text.contains(QStringLiteral("Offline Edit Mode")));
    EXPECT_EQ(portsOpened, 0);
    EXPECT_TRUE(sim.requestLog().isEmpty());
    EXPECT_EQ(CommDef::PacketsSent, 0);
    EXPECT_TRUE(dialog.isEnabled());
}

// The busy state exists only inside the click and is gone when clickSetZR returns. It is therefore
// recorded from the link's write callback, which runs in the middle of the request.
TEST_F(ModemDialog, TheDialogIsBusyWhileTheRequestRuns) {
    FakeLink fake;
    CommsLinks::reset();
    CommsLinks::setSerialLinkFactory([&fake] { return &fake; });
    frmZRModemControl dialog;
    // Both flags start with the value that would fail, so the test cannot pass if the callback
    // never runs.
    bool enabledDuringRequest = true;
    bool hourglassDuringRequest = false;
    fake.onWrite = [&](const QByteArray&) {
        enabledDuringRequest = dialog.isEnabled();
        const QCursor* cursor = QApplication::overrideCursor();
        hourglassDuringRequest = cursor && cursor->shape() == Qt::WaitCursor;
        // Stands in for the actuator's reply by setting the shared state directly: the echoed
        // function 0xEA matches the request and datawaiting reports the answer. The request then
        // succeeds, which is why the question is the only box at the end.
        FakeLink::answerLater(1, [] {
            CommDef::ReplyEchoFunction = 0xEA;
            CommDef::datawaiting = true;
        });
    };
    boxes.answers = {MsgResult::Yes};
    clickSetZR(dialog);
    ASSERT_EQ(fake.written.size(), 1u);
    EXPECT_FALSE(enabledDuringRequest);
    EXPECT_TRUE(hourglassDuringRequest);
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(boxes.texts(), QStringList{kQuestion});
}

// Done saves what the controls show, including the disabled ones, but leaves out the mode, which
// is stored when it is chosen. The store is changed to "1" behind the dialog's back while Auto
// Answer is still selected, so a mode written by Done would show up as "2".
TEST_F(ModemDialog, DoneSavesTheShownValuesButNotTheModeAndCloses) {
    store(ModemModeSettings::kModeKey, QStringLiteral("2"));
    frmZRModemControl dialog;
    dialog.show();
    dialog.txtDialNumber->setText(QStringLiteral("0800 123"));
    dialog.txtInitString->setText(QStringLiteral("ATZ"));
    dialog.txtIrDADevID->setText(QStringLiteral("Ericsson I 888 WORLD"));
    dialog.hsbTimeout->setValue(61);
    store(ModemModeSettings::kModeKey, QStringLiteral("1"));  // the dialog must not write it back
    QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    EXPECT_EQ(stored(ModemModeSettings::kPhoneNumberKey), QStringLiteral("0800 123"));
    EXPECT_EQ(stored(ModemModeSettings::kInitStringKey), QStringLiteral("ATZ"));
    EXPECT_EQ(stored(ModemModeSettings::kIrDAStringKey), QStringLiteral("Ericsson I 888 WORLD"));
    EXPECT_EQ(stored(ModemModeSettings::kTimeoutKey), QStringLiteral("61"));
    EXPECT_EQ(stored(ModemModeSettings::kModeKey), QStringLiteral("1"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // A second dialog proves that the saved values load again: 61 minutes returns as "1 hr : 1
    // min", and the stored "1" selects Auto Dial although that option is disabled.
    frmZRModemControl again;
    EXPECT_EQ(again.txtDialNumber->text(), QStringLiteral("0800 123"));
    EXPECT_EQ(again.lblTimerVal->text(), QStringLiteral("1 hr : 1 min"));
    EXPECT_TRUE(again.optMode[1]->isChecked());
}

}  // namespace
