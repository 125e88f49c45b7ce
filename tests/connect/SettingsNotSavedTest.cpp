// Every window that saves settings, with a settings store that cannot be written: a change the
// user made gives one message for the whole action, a save the program makes by itself goes to
// the log and shows nothing.
#include <QtTest/QTest>

#include <QSpinBox>
#include <functional>

#include "app/links/frmZRModemControl.h"
#include "app/pages/configuration/ConfigPageStore.h"
#include "app/pages/monitor/frmSpool.h"
#include "tests/connect/ConnectFixture.h"

namespace {

// Runs user actions and the program's own saves in the log-in, link, modem set-up, spool and
// configuration windows against a settings store that cannot be written, and counts how often the
// user was told. The fixture installs a Qt message handler that gathers log text in the static
// list returned here. The one parameterised test blocks the store, runs the case's action and then
// compares the recorded message boxes and this list with what the case expects. The list outlives
// a single test, so SetUp empties it.
QStringList& settingsNotSavedLog() {
    static QStringList lines;
    return lines;
}

// Takes messages of every type and passes none on to the earlier handler, so the list may also
// hold unrelated lines; the test therefore counts only those equal to the expected text.
void recordSettingsLog(QtMsgType, const QMessageLogContext&, const QString& text) {
    settingsNotSavedLog() << text;
}

enum class SettingsNotSavedExpect { OneMessage, LogOnly };

struct SettingsNotSavedCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores, as GoogleTest requires.
    const char* name;
    // Runs with the store already unwritable.
    std::function<void(class SettingsNotSaved&)> action;
    SettingsNotSavedExpect expect;
};

// GoogleTest finds this by the argument's type and prints the name in its reports; without it the
// case would be dumped as raw bytes.
void PrintTo(const SettingsNotSavedCase& c, std::ostream* os) { *os << c.name; }

class SettingsNotSaved : public ConnectTest, public ::testing::WithParamInterface<SettingsNotSavedCase> {
protected:
    void SetUp() override {
        ConnectTest::SetUp();
        // Lines gathered by an earlier case would otherwise satisfy the check for at least one
        // logged save.
        settingsNotSavedLog().clear();
        previousHandler_ = qInstallMessageHandler(recordSettingsLog);
        // The two page check cases clear this flag to make the timer handler close the link
        // window, so every case has to start with it set.
        PageOpenFlags::MenuPageOpen = true;
        // Port 4 leads to a path in the test's own folder that nothing here creates, so the serial
        // window cannot open a real device of the machine.
        platform::setDevicePathForPort(4, env.filePath(QStringLiteral("no-such-port")));
        CommDef::ConnectChan = 4;
    }
    void TearDown() override {
        // Put back first, so that messages from the base clean-up and from later tests reach the
        // usual handler again.
        qInstallMessageHandler(previousHandler_);
        ConnectTest::TearDown();
    }

public:
    // The store's folder is a file: nothing can be written there, whoever runs the test.
    void blockStore() { platform::setSettingsFile(env.writeFile(QStringLiteral("not-a-folder"), "x") + "/settings.ini"); }

    // The link mode and the installed link must be in place before the window is asked for, as the
    // pointer is dereferenced without a check.
    Comms& serialWindow() {
        CommDef::LinkMode = 2;
        Comms::InstallAsSerialLink();
        return *Comms::window();
    }
    IrDAComms& irdaWindow() {
        CommDef::LinkMode = 1;
        return *new IrDAComms;  // unloaded by the fixture
    }
    frmConnect& connectWindow() { return open(); }

    QtMessageHandler previousHandler_ = nullptr;
};

// The store is blocked only here, after SetUp, so the fixture can still write what it needs. A
// user action must give exactly one box, and what it logs is not checked. A program save must give
// no box and at least one log line, since one load may fail to save several values.
TEST_P(SettingsNotSaved, OneMessagePerUserActionAndTheLogForTheProgramsOwn) {
    blockStore();
    GetParam().action(*this);
    // count() compares whole strings, so boxes with another text do not disturb the result.
    const qsizetype told = boxes.texts().count(platform::SettingsNotSavedText());
    const qsizetype logged = settingsNotSavedLog().count(platform::SettingsNotSavedText());
    if (GetParam().expect == SettingsNotSavedExpect::OneMessage) {
        EXPECT_EQ(told, 1);
    } else {
        EXPECT_EQ(told, 0);
        EXPECT_GE(logged, 1);
    }
}

using NotSavedExpect = SettingsNotSavedExpect;

INSTANTIATE_TEST_SUITE_P(
    Callers, SettingsNotSaved,
    ::testing::Values(
        SettingsNotSavedCase{"LogInWindowLoads", [](SettingsNotSaved& t) { t.connectWindow(); }, NotSavedExpect::LogOnly},
        SettingsNotSavedCase{"LogInPortChosen",
                             [](SettingsNotSaved& t) {
                                 frmConnect& w = t.connectWindow();
                                 // Setting the index in code does not emit activated(), so the
                                 // click handler is called by hand. Index 2 is the third port in
                                 // the list.
                                 w.cboPort->setCurrentIndex(2);
                                 w.cboPort_Click();
                             },
                             NotSavedExpect::OneMessage},
        SettingsNotSavedCase{"LogInModeClicked", [](SettingsNotSaved& t) { t.connectWindow().optMode[0]->click(); },
                             NotSavedExpect::OneMessage},
        SettingsNotSavedCase{"LogInDongleClicked", [](SettingsNotSaved& t) { t.connectWindow().optDongle[2]->click(); },
                             NotSavedExpect::OneMessage},
        // Eight values, one message.
        SettingsNotSavedCase{"LogInMainMenu", [](SettingsNotSaved& t) { t.connectWindow().imgMainMenu->clicked(); },
                             NotSavedExpect::OneMessage},
        SettingsNotSavedCase{"LogInWindowClosed", [](SettingsNotSaved& t) { t.connectWindow().close(); },
                             NotSavedExpect::LogOnly},
        SettingsNotSavedCase{"SerialLinkLoads", [](SettingsNotSaved& t) { t.serialWindow(); }, NotSavedExpect::LogOnly},
        // Twelve values, one message.
        SettingsNotSavedCase{"SerialLinkRetriesChanged", [](SettingsNotSaved& t) { t.serialWindow().UpDown3->setValue(5); },
                             NotSavedExpect::OneMessage},
        // A value saved at every key stroke: told once.
        SettingsNotSavedCase{"SerialLinkPhoneNumberTyped",
                             [](SettingsNotSaved& t) {
                                 Comms& w = t.serialWindow();
                                 w.show();
                                 QTest::keyClicks(w.txtPhoneNumber, QStringLiteral("0123"));
                             },
                             NotSavedExpect::OneMessage},
        SettingsNotSavedCase{"SerialLinkPageCheckCloses",
                             [](SettingsNotSaved& t) {
                                 Comms& w = t.serialWindow();
                                 // With the menu flag cleared, one direct call of the timer
                                 // handler closes the window, without waiting for the real timer.
                                 // The program closes it here, not the user, so the log alone is
                                 // expected.
                                 PageOpenFlags::MenuPageOpen = false;
                                 w.tmrsecs_Timer();
                             },
                             NotSavedExpect::LogOnly},
        SettingsNotSavedCase{"IrDALinkRetriesChanged", [](SettingsNotSaved& t) { t.irdaWindow().UpDown3->setValue(5); },
                             NotSavedExpect::OneMessage},
        SettingsNotSavedCase{"IrDALinkHidden", [](SettingsNotSaved& t) { t.irdaWindow().cmdHide->click(); },
                             NotSavedExpect::OneMessage},
        SettingsNotSavedCase{"IrDALinkPageCheckCloses",
                             [](SettingsNotSaved& t) {
                                 IrDAComms& w = t.irdaWindow();
                                 // The same check as for the serial window; the IrDA window has
                                 // its own timer handler and its own save.
                                 PageOpenFlags::MenuPageOpen = false;
                                 w.tmrsecs_Timer();
                             },
                             NotSavedExpect::LogOnly},
        SettingsNotSavedCase{"ModemSetupLoads", [](SettingsNotSaved&) { frmZRModemControl dialog; }, NotSavedExpect::LogOnly},
        SettingsNotSavedCase{"ModemSetupModeClicked",
                             [](SettingsNotSaved&) {
                                 // The dialog is destroyed when the lambda returns, before the
                                 // test counts, so a message given during its destruction would be
                                 // counted too.
                                 frmZRModemControl dialog;
                                 dialog.show();
                                 dialog.optMode[2]->click();  // the first use selected Off
                             },
                             NotSavedExpect::OneMessage},
        // Four values, one message.
        SettingsNotSavedCase{"ModemSetupOk",
                             [](SettingsNotSaved&) {
                                 frmZRModemControl dialog;
                                 dialog.cmdOK->click();
                             },
                             NotSavedExpect::OneMessage},
        // Eight values, one message.
        SettingsNotSavedCase{"SpoolPageLeft",
                             [](SettingsNotSaved&) {
                                 frmSpool page;
                                 page.show();
                                 page.MainMenu_Click();
                             },
                             NotSavedExpect::OneMessage},
        SettingsNotSavedCase{"ConfigurePageValuesKept", [](SettingsNotSaved&) { ConfigPageStore::saveControlSettings(); },
                             NotSavedExpect::LogOnly},
        SettingsNotSavedCase{"ConfigurationFileFolderKept",
                             [](SettingsNotSaved&) { ConfigPageStore::saveConfigFilePath(QStringLiteral("/tmp/a.ucf")); },
                             NotSavedExpect::LogOnly}),
    [](const ::testing::TestParamInfo<SettingsNotSavedCase>& info) { return std::string(info.param.name); });

}  // namespace
