// The set-up window against the simulated adaptor: start-up with and without an adaptor, the
// read-back shown as choices, the bytes each tab's Send writes, the store, the port change (also
// to the port already chosen, which probes again), the refusal of a write whose choices were
// never made, an adaptor pulled out while the window waits for the user, and a second copy of
// the utility on a port the first holds.
#include <QComboBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "platform/EventWait.h"
#include "tests/adaptor/PortwiseWindowSupport.h"

using namespace adaptortest;

namespace {

const QString kReady = QStringLiteral("Quenvax TL770MX READY.");
// Shown when nothing answers or the port cannot be opened. An answer with the wrong byte gives a
// longer text that starts with the maker's name, so the two cases can be told apart.
const QString kNotDetected = QStringLiteral("TL770MX NOT DETECT.");
const QString kChooseFirst = QStringLiteral("Setting not selected, please select every setting on this tab first.");
const QString kCannotWrite = QStringLiteral("Can not write to COM port, please try another port.");
const QString kPByteSet = QStringLiteral("P-Byte is Successfully Set");

// Traces one set of bytes through all the groups. Host 0x0B is 3 + 0x08: speed index 3 (9600) and
// DSR ignored, with 0x10 clear for CTS not ignored. Discovery 0x93 is 0x90 + 0x02 + 0x01: 3
// seconds, one slot, secondary only. Protocol 2 is the third option.
TEST_F(PortwiseWindow, StartUpWithTheAdaptorShowsItsSettingsOnAllTabs) {
    onAdaptor([](sim::AdaptorSim& a) { a.settings() = {0x0B, 0x93, 0x02}; });
    auto window = startWindow();

    EXPECT_EQ(window->Txt_Result->toPlainText(), kReady);
    EXPECT_EQ(selectedOptions(*window),
              (QStringList{"Hspeed_3", "CCTRL_1", "FCTRL_0", "OPT_Mode_1", "Opt_Dis_0", "OPT_DTime_2", "Opt_PP_2"}));
    EXPECT_EQ(settingControlsNot(*window, true), QStringList{});
    EXPECT_TRUE(window->Cmb_Port->isEnabled());
    EXPECT_EQ(window->lastReadBack(), (adaptor::SettingBytes{0x0B, 0x93, 0x02}));
    // Start-up is exactly two exchanges: the probe 0xAC, then the read of the settings 0xAD. Other
    // tests count on this when they index or count the commands.
    EXPECT_EQ(commands(), (QList<QByteArray>{bytes({0xAC}), bytes({0xAD})}));
    EXPECT_TRUE(boxes.messages.empty());
}

// One way for start-up to fail. arm sets the adaptor's faults, while deviceMissing makes port 1
// point at a path that does not exist, so that opening it fails before any byte is sent.
struct StartFailure {
    const char* name;
    std::function<void(sim::AdaptorSim&)> arm;
    bool deviceMissing;
    QString status;
};

TEST_F(PortwiseWindow, StartUpWithoutTheAdaptorDisablesTheSettingsButNotThePortList) {
    const std::vector<StartFailure> cases{
        {"nothing answers", [](sim::AdaptorSim& a) { a.faults().silentAlways = true; }, false, kNotDetected},
        {"something else answers", [](sim::AdaptorSim& a) { a.adaptorFaults().wrongAlways = true; }, false,
         QStringLiteral("Quenvax TL770MX NOT DETECT.")},
        {"no such port", [](sim::AdaptorSim&) {}, true, kNotDetected},
    };
    for (const StartFailure& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sets of faults are cleared first, because the adaptor lives through all the cases
        // and would otherwise keep the fault of the round before.
        onAdaptor([&](sim::AdaptorSim& a) {
            a.faults() = {};
            a.adaptorFaults() = {};
            c.arm(a);
        });
        // The path is set in each round, also to the good one, so that no round depends on what an
        // earlier one left in the port map.
        platform::setDevicePathForPort(1, c.deviceMissing ? QStringLiteral("/nonexistent/ttyZR1") : runner.devicePath());
        // expectOnePortErrorBox wants exactly one box, so boxes from earlier rounds must not be
        // counted.
        boxes.messages.clear();

        auto window = startWindow();
        EXPECT_EQ(window->statusText(), c.status);
        EXPECT_EQ(settingControlsNot(*window, false), QStringList{});
        EXPECT_TRUE(window->Cmb_Port->isEnabled());
        if (c.deviceMissing) {
            expectOnePortErrorBox(QStringLiteral("Cannot open COM1, please try another port."));
        } else {
            // A port that opens but has no working adaptor behind it is reported in the status
            // text alone; a box is kept for a port that cannot be opened.
            EXPECT_TRUE(boxes.messages.empty());
        }
    }
}

// Setting bytes in the order host, discovery, protocol, and the options they must select, listed
// in the order of kOptionGroups because the lists are compared in order.
struct ReadBackCase {
    sim::AdaptorSim::Settings bytes;
    QStringList selected;
};

// In the host byte the low three bits are the speed index, 0x08 selects FCTRL_0 and 0x10 selects
// CCTRL_0. In the discovery byte 0x01 selects OPT_Mode_1, 0x02 selects Opt_Dis_0 and the upper
// five bits are the time: 0x62 is 0x60 + 0x02, so 2 seconds, primary and one slot.
TEST_F(PortwiseWindow, ReadBackSelectsOneOptionInEveryGroup) {
    const std::vector<ReadBackCase> cases{
        {{0x0B, 0x93, 0x02}, {"Hspeed_3", "CCTRL_1", "FCTRL_0", "OPT_Mode_1", "Opt_Dis_0", "OPT_DTime_2", "Opt_PP_2"}},
        // Unused bits set; a time field that is none of the five codes shows 3 s; P-Byte 7 is
        // the hidden "IrSocket".
        {{0xE5, 0x03, 0x07}, {"Hspeed_5", "CCTRL_1", "FCTRL_1", "OPT_Mode_1", "Opt_Dis_0", "OPT_DTime_2", "Opt_PP_3"}},
        {{0x1F, 0xFB, 0x00}, {"Hspeed_7", "CCTRL_0", "FCTRL_0", "OPT_Mode_1", "Opt_Dis_0", "OPT_DTime_4", "Opt_PP_0"}},
        {{0x00, 0x30, 0x01}, {"Hspeed_0", "CCTRL_1", "FCTRL_1", "OPT_Mode_0", "Opt_Dis_1", "OPT_DTime_0", "Opt_PP_1"}},
        {{0x12, 0x62, 0x03}, {"Hspeed_2", "CCTRL_0", "FCTRL_1", "OPT_Mode_0", "Opt_Dis_0", "OPT_DTime_1", "Opt_PP_3"}},
        {{0x04, 0xC8, 0x00}, {"Hspeed_4", "CCTRL_1", "FCTRL_1", "OPT_Mode_0", "Opt_Dis_1", "OPT_DTime_3", "Opt_PP_0"}},
        {{0x06, 0x58, 0x00}, {"Hspeed_6", "CCTRL_1", "FCTRL_1", "OPT_Mode_0", "Opt_Dis_1", "OPT_DTime_2", "Opt_PP_0"}},
    };
    // One window serves all the cases, so a read-back must also take away the selection of the
    // case before; an option left checked would show up as an extra name.
    auto window = startWindow();
    for (const ReadBackCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.bytes.host).arg(c.bytes.discovery).arg(c.bytes.protocol).toStdString());
        // The settings are changed behind the window's back, on the adaptor's thread, and reach
        // the window through the explicit read that follows.
        onAdaptor([&](sim::AdaptorSim& a) { a.settings() = c.bytes; });
        window->READ_EEPROM();
        EXPECT_EQ(selectedOptions(*window), c.selected);
        EXPECT_EQ(window->statusText(), kReady);  // the read-back leaves the status as it was
    }
}

// The options to click, the Send button of their tab, and the bytes expected on the line: the
// command byte and the value byte as one entry.
struct WriteCase {
    const char* name;
    QStringList choices;
    QString button;
    QByteArray sent;
    QString status;
};

// The value is the sum of its fields: 5 seconds 0xF8, one slot 0x02 and secondary 0x01 make 0xFB.
// Six slots and primary add nothing, so with 1 second the byte is 0x30. The hidden sixth time has
// no code of its own and sends 0x90, the same as 3 seconds.
TEST_F(PortwiseWindow, SendWritesTheChosenByteThenReadsBack) {
    const QString hSet = QStringLiteral("H-Byte is successfully set");
    const QString dSet = QStringLiteral("D-Byte is Successfully Set");
    const QString pSet = QStringLiteral("P-Byte is Successfully Set");
    const std::vector<WriteCase> cases{
        {"115200, DSR yes, CTS no", {"Hspeed_7", "FCTRL_0", "CCTRL_1"}, "CmdSend", bytes({0xAE, 0x0F}), hSet},
        {"115200, both ignored", {"Hspeed_7", "FCTRL_0", "CCTRL_0"}, "CmdSend", bytes({0xAE, 0x1F}), hSet},
        {"1200, none ignored", {"Hspeed_0", "FCTRL_1", "CCTRL_1"}, "CmdSend", bytes({0xAE, 0x00}), hSet},
        {"six slots, secondary, 2 s", {"Opt_Dis_1", "OPT_Mode_1", "OPT_DTime_1"}, "Send_D", bytes({0xAA, 0x61}), dSet},
        {"one slot, secondary, 5 s", {"Opt_Dis_0", "OPT_Mode_1", "OPT_DTime_4"}, "Send_D", bytes({0xAA, 0xFB}), dSet},
        {"six slots, primary, 1 s", {"Opt_Dis_1", "OPT_Mode_0", "OPT_DTime_0"}, "Send_D", bytes({0xAA, 0x30}), dSet},
        {"no time among the five", {"Opt_Dis_1", "OPT_Mode_0", "OPT_DTime_5"}, "Send_D", bytes({0xAA, 0x90}), dSet},
        {"OBEX Transport", {"Opt_PP_2"}, "Send_P", bytes({0xAB, 0x02}), pSet},
        {"hidden IrSocket", {"Opt_PP_3"}, "Send_P", bytes({0xAB, 0x03}), pSet},
    };
    auto window = startWindow();
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case clicks an option in every group its byte is made of, so what earlier rounds
        // left selected does not matter. click() also works on options that are hidden or on
        // another tab.
        for (const QString& choice : c.choices) click(*window, choice);
        // The log keeps growing over the rounds; only the entries after this point belong to the
        // present one.
        const qsizetype before = commands().size();
        click(*window, c.button);
        EXPECT_EQ(commands().mid(before), (QList<QByteArray>{c.sent, bytes({0xAD})}));
        EXPECT_EQ(window->statusText(), c.status);
    }
}

// Protocol 3 selects the hidden option, so the tab looks as if nothing were chosen. Send must
// still find that selection and write 3 back rather than refuse or change it.
TEST_F(PortwiseWindow, ReadBackOfTheHiddenProtocolIsSentBackAsIs) {
    onAdaptor([](sim::AdaptorSim& a) { a.settings().protocol = 3; });
    auto window = startWindow();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(window->Opt_PP[std::size_t(i)]->isChecked());
    click(*window, "Send_P");
    EXPECT_EQ(adaptorSettings().protocol, 3);
    // Entries 0 and 1 are the probe and the read of start-up, so entry 2 is the write.
    EXPECT_EQ(commands().at(2), bytes({0xAB, 0x03}));
}

// The fault is armed after start-up, so that the probe and the first read succeed and the
// read-back has selected every group the H-Byte needs. Without that, the click would be refused
// before anything was sent.
TEST_F(PortwiseWindow, WriteRefusedThreeTimesLeavesTheRefusalAndDoesNotReadBack) {
    auto window = startWindow();
    onAdaptor([](sim::AdaptorSim& a) { a.adaptorFaults().wrongAlways = true; });
    click(*window, "CmdSend");
    EXPECT_EQ(window->statusText(), QStringLiteral("Internal setting not change, please try again."));
    // A wrong answer makes the window send the write again, three times in all. Since none was
    // accepted, no read-back follows and the settings stay enabled for another try.
    EXPECT_EQ(countOf(adaptor::command::kWriteHByte), 3);
    EXPECT_EQ(countOf(adaptor::command::kReadSettings), 1);  // the one of the start-up
    EXPECT_EQ(settingControlsNot(*window, true), QStringList{});
}

TEST_F(PortwiseWindow, WriteWithoutAnswerReportsTheSettingInForceUntilPowerOff) {
    auto window = startWindow();
    onAdaptor([](sim::AdaptorSim& a) { a.faults().silentAlways = true; });
    QElapsedTimer clock;
    clock.start();
    click(*window, "Send_D");
    // The answer never comes, so the write has to wait out its full time, 400 ms with kFast,
    // before it reports.
    EXPECT_GT(clock.elapsed(), kFast.writeWaitMs);
    EXPECT_EQ(window->Txt_Result->toPlainText(),
              QStringLiteral("Success to change TL770MX setting.\nThis setting will be used until TL770MX POWER OFF."));
    // Silence is handled differently from a wrong answer: the write is sent once, not three times,
    // and is reported as done.
    EXPECT_EQ(countOf(adaptor::command::kWriteDByte), 1);
    EXPECT_EQ(countOf(adaptor::command::kReadSettings), 1);
}

// Closes the line underneath the window. A write that could not be sent must not be taken for one
// that was sent and got no answer, because the latter is reported as a success.
TEST_F(PortwiseWindow, WriteOnALineThatIsGoneIsNotReportedAsASuccess) {
    auto window = startWindow();
    window->Comm1.close();
    click(*window, "Send_P");
    EXPECT_EQ(window->statusText(), kCannotWrite);
    EXPECT_EQ(countOf(adaptor::command::kWritePByte), 0);
    EXPECT_EQ(settingControlsNot(*window, true), QStringList{});
}

TEST_F(PortwiseWindow, AdaptorPulledOutLeavesTheWindowRestingUntilThePortIsChosenAgain) {
    auto window = startWindow();
    ASSERT_EQ(window->statusText(), kReady);

    // Created after start-up, so that the notifications of the probe and the read are not counted.
    NotifierActivations notifications;
    runner.hangUp();
    // Runs the event loop for 500 ms. A notifier left active on the dead line would fire again and
    // again in that time and pass the limit of 10.
    platform::PumpEvents(kIdleStretchMs);
    EXPECT_LT(notifications.count(), kRestingNotifications);

    const long long waitedBefore = platform::RequestedWaitMs();
    click(*window, "Send_P");
    EXPECT_EQ(window->statusText(), kCannotWrite);
    // No wait was requested during the click: the write gives up at once on a dead line instead of
    // waiting for an answer that cannot come.
    EXPECT_EQ(platform::RequestedWaitMs(), waitedBefore);
    EXPECT_TRUE(boxes.messages.empty());

    // Plugged in again, the adaptor comes back as a new terminal behind the same port number.
    sim::AdaptorSim replugged;
    replugged.settings() = {0x0B, 0x93, 0x02};
    // Declared after the adaptor it serves, so that the runner is destroyed first and does not
    // outlive it.
    sim::PtyPeerRunner back{replugged};
    ASSERT_TRUE(back.isRunning());
    platform::setDevicePathForPort(1, back.devicePath());
    // Port 1 is still the chosen one, so the list's value does not change. Choosing it again must
    // nevertheless open the new terminal and probe.
    choosePort(*window, 1);
    EXPECT_EQ(window->statusText(), kReady);
    EXPECT_EQ(window->lastReadBack(), (adaptor::SettingBytes{0x0B, 0x93, 0x02}));
    click(*window, "Opt_PP_1");
    click(*window, "Send_P");
    EXPECT_EQ(window->statusText(), kPByteSet);
    // This log belongs to the new runner and starts empty: probe and read from the port choice,
    // then the write and its read-back.
    EXPECT_EQ(back.requestLog(), (QList<QByteArray>{bytes({0xAC}), bytes({0xAD}), bytes({0xAB, 0x01}), bytes({0xAD})}));
    EXPECT_TRUE(boxes.messages.empty());
}

// Two copies of the utility on one adaptor would take each other's answers. The tests commonly
// run as root, whom the terminal's exclusive mode does not keep out.
TEST_F(PortwiseWindow, SecondCopyIsRefusedThePortTheFirstHolds) {
    auto first = startWindow();
    ASSERT_EQ(first->statusText(), kReady);

    // Both windows use port 1, and the first still has it open, so the start-up of the second has
    // to fail at opening.
    auto second = startWindow();
    expectOnePortErrorBox(QStringLiteral("Cannot open COM1, please try another port."));
    EXPECT_EQ(second->statusText(), kNotDetected);
    EXPECT_EQ(settingControlsNot(*second, false), QStringList{});
    // The one probe is that of the first window; the second sent nothing that could disturb its
    // exchanges.
    EXPECT_EQ(countOf(adaptor::command::kProbe), 1);

    // The first keeps its line as it was.
    click(*first, "Opt_PP_2");
    click(*first, "Send_P");
    EXPECT_EQ(first->statusText(), kPByteSet);
    EXPECT_EQ(adaptorSettings().protocol, 2);

    // Once the first has ended, the second takes the port when it is chosen again.
    first.reset();
    choosePort(*second, 1);
    EXPECT_EQ(second->statusText(), kReady);
    EXPECT_EQ(settingControlsNot(*second, true), QStringList{});
    // Still the box of the earlier refusal; the successful choice adds none.
    EXPECT_EQ(boxes.messages.size(), 1u);
}

// arm sets how the adaptor treats the store command. stillEnabled says whether the setting
// controls remain usable afterwards, which is where the two failures differ, as their status text
// is the same.
struct StoreCase {
    const char* name;
    std::function<void(sim::AdaptorSim&)> arm;
    QString status;
    bool stillEnabled;
};

TEST_F(PortwiseWindow, StoreOutcomes) {
    const std::vector<StoreCase> cases{
        {"stored", [](sim::AdaptorSim&) {}, QStringLiteral("Configuration Data is updated in Flash"), true},
        {"answered 0x55",
         [](sim::AdaptorSim& a) {
             a.adaptorFaults().wrongAnswers = 1;
             a.adaptorFaults().wrongByte = 0x55;
         },
         QStringLiteral("Unable to update the Flash"), true},
        {"no answer", [](sim::AdaptorSim& a) { a.faults().silentRequests = 1; }, QStringLiteral("Unable to update the Flash"),
         false},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round gets its own window, destroyed at the end of the round, so the port is free
        // again for the next one.
        auto window = startWindow();
        // Armed after start-up and for a single answer or request. Armed earlier, the fault would
        // meet the probe instead of the store.
        onAdaptor(c.arm);
        click(*window, "Cmd_SaveConfig");
        EXPECT_EQ(window->statusText(), c.status);
        // A wrong answer shows that something is still on the line, so the settings stay enabled.
        // With no answer at all they are disabled, and the port list remains as the way back.
        EXPECT_EQ(settingControlsNot(*window, c.stillEnabled), QStringList{});
        EXPECT_TRUE(window->Cmb_Port->isEnabled());
    }
}

// The order matters: Send changes the settings in force, the store puts them into flash, and the
// power cycle then shows which value lasts.
TEST_F(PortwiseWindow, StoreKeepsWhatTheAdaptorHoldsInFlash) {
    auto window = startWindow();
    click(*window, "Opt_PP_1");
    click(*window, "Send_P");
    click(*window, "Cmd_SaveConfig");
    onAdaptor([](sim::AdaptorSim& a) { a.powerCycle(); });
    EXPECT_EQ(adaptorSettings().protocol, 1);
}

TEST_F(PortwiseWindow, PortChangeToAMissingPortSaysSoAndTheListStaysUsable) {
    platform::setDevicePathForPort(7, QStringLiteral("/nonexistent/ttyZR7"));
    auto window = startWindow();
    ASSERT_EQ(window->statusText(), kReady);

    choosePort(*window, 7);
    // The text differs from the one at start-up, which names the port: a port change says "COM
    // port" where start-up says "COM1".
    expectOnePortErrorBox(QStringLiteral("Can not open COM port, please try another port."));
    EXPECT_EQ(window->statusText(), kNotDetected);
    EXPECT_EQ(settingControlsNot(*window, false), QStringList{});
    EXPECT_TRUE(window->Cmb_Port->isEnabled());

    choosePort(*window, 1);
    EXPECT_EQ(window->statusText(), kReady);
    EXPECT_EQ(settingControlsNot(*window, true), QStringList{});
    // One probe from start-up and one from the return to port 1.
    EXPECT_EQ(countOf(adaptor::command::kProbe), 2);  // port 7 had no line to send on
}

// unplug runs before the window is created and plug after its start-up has failed, so a round ends
// with the adaptor reachable again.
struct LatePlugCase {
    const char* name;
    std::function<void()> unplug;
    std::function<void()> plug;
};

TEST_F(PortwiseWindow, ChoosingThePortAgainFindsAnAdaptorPluggedInSince) {
    const auto silent = [this](bool on) { onAdaptor([on](sim::AdaptorSim& a) { a.faults().silentAlways = on; }); };
    const std::vector<LatePlugCase> cases{
        {"the port was there, the adaptor silent", [&] { silent(true); }, [&] { silent(false); }},
        {"the port itself came with the adaptor",
         [] { platform::setDevicePathForPort(1, QStringLiteral("/nonexistent/ttyZR1")); },
         [this] { platform::setDevicePathForPort(1, runner.devicePath()); }},
    };
    for (const LatePlugCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.unplug();
        auto window = startWindow();
        ASSERT_EQ(window->statusText(), kNotDetected);
        // The count is taken here because start-up itself may probe. The silent adaptor still logs
        // its probe, so the first case goes from 1 to 2; with the device missing nothing is sent,
        // so the second case goes from 2 to 3.
        const int probesBefore = countOf(adaptor::command::kProbe);

        c.plug();
        // The choice leaves the current row as it is, so a window that reacted only to a changed
        // row would miss it.
        choosePort(*window, 1);
        EXPECT_EQ(window->Cmb_Port->currentText(), QStringLiteral("1"));
        EXPECT_EQ(window->statusText(), kReady);
        EXPECT_EQ(settingControlsNot(*window, true), QStringList{});
        EXPECT_EQ(countOf(adaptor::command::kProbe), probesBefore + 1);
        EXPECT_EQ(window->Comm1.commPort(), 1);
    }
}

TEST_F(PortwiseWindow, WriteOfAGroupNeverSelectedIsRefusedWithoutAnExchange) {
    // The read-back after the probe times out, so nothing is selected.
    onAdaptor([](sim::AdaptorSim& a) { a.adaptorFaults().shortReadBack = 1; });
    auto window = startWindow();
    ASSERT_EQ(window->statusText(), QStringLiteral("ERROR:TIME OUT!"));
    ASSERT_EQ(selectedOptions(*window), QStringList{});
    // The probe did succeed, so the controls are enabled although no option is selected. That is
    // how a user can get to press Send without a choice.
    EXPECT_EQ(settingControlsNot(*window, true), QStringList{});

    for (const char* button : {"CmdSend", "Send_D", "Send_P"}) {
        SCOPED_TRACE(button);
        click(*window, button);
        EXPECT_EQ(window->statusText(), kChooseFirst);
    }
    // One group short of the H-Byte is still refused; the D-Byte needs no time choice.
    click(*window, "Hspeed_3");
    click(*window, "FCTRL_1");
    // Speed and DSR are chosen, but CTS is not.
    click(*window, "CmdSend");
    EXPECT_EQ(window->statusText(), kChooseFirst);
    // The two commands are the probe and the read of start-up; the four refused clicks sent
    // nothing.
    EXPECT_EQ(commands().size(), 2);

    click(*window, "OPT_Mode_0");
    click(*window, "Opt_Dis_1");
    click(*window, "Send_D");
    EXPECT_EQ(window->statusText(), QStringLiteral("D-Byte is Successfully Set"));
    // Without a chosen time the byte gets 0x90, as for 3 seconds; primary and six slots add
    // nothing to it.
    EXPECT_EQ(adaptorSettings().discovery, 0x90);
}

// The window handles events while it waits for an answer, so the user can click in the middle of
// an exchange. Harmless clicks must work then, and those that would start another exchange must be
// ignored.
TEST_F(PortwiseWindow, DuringAWaitTabsAnswerAndASecondExchangeIsNotStarted) {
    onAdaptor([](sim::AdaptorSim& a) { a.faults().silentAlways = true; });
    // Built here rather than with startWindow, because the window must be on the screen and the
    // timer set before Form_Load begins its wait.
    Frm_Portwise window(kFast);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QString statusDuringWait;
    // Fires after 20 + 400 / 2 = 220 ms, about halfway through the wait for the probe's answer.
    // Form_Load returns after that wait, so the lambda has run before the checks below.
    QTimer::singleShot(kFast.probePauseMs + kFast.probeWaitMs / 2, &window, [&] {
        QTabBar* tabs = window.SSTab1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        statusDuringWait = window.statusText();
        // Neither this choice nor the click on the store button may send anything while the probe
        // is pending.
        choosePort(window, 5);
        window.Cmd_SaveConfig->click();
    });
    window.Form_Load();

    EXPECT_EQ(statusDuringWait, QStringLiteral("Searching......"));
    EXPECT_EQ(window.SSTab1->currentIndex(), 2);
    // The refused choice of port 5 is also taken back in the list, so it goes on showing the port
    // in use.
    EXPECT_EQ(window.Cmb_Port->currentText(), QStringLiteral("1"));
    // A single probe: no second one for port 5, no store command, and no read, since the probe got
    // no answer.
    EXPECT_EQ(commands(), QList<QByteArray>{bytes({0xAC})});
    EXPECT_EQ(window.statusText(), kNotDetected);
}

}  // namespace
