// The IrDA link window as the link: creating and initialising the stack object, its failures,
// the stack's notifications, requests answered through the stack, and releasing the object.
#include <QTest>
#include <array>
#include <functional>

#include "app/comms/CoreExchange.h"
#include "app/comms/LinkState.h"
#include "app/comms/Frames.h"
#include "app/comms/ReplyWait.h"
#include "app/common/SpoolDefs.h"
#include "tests/irda/IrDACommsFixture.h"
#include "tests/support/Messages.h"

namespace {

using namespace ZandrellIrDA;

// Stored in the section the window reads its port and dongle from, so it has to be called before
// load().
void storeUserSetting(const char* key, const char* value) {
    platform::SaveSetting(QStringLiteral("User Information"), QLatin1String(key), QLatin1String(value));
}

// --- Initialise ---

struct InitCase {
    // The first two fields are what is stored, the last two what the stack must then be
    // initialised with.
    const char* dongleSetting;  // null: not stored
    const char* portSetting;
    std::int16_t port;
    DongleType dongle;
};

// With nothing stored the window takes port 4 and the ESI dongle. Stored numbers arrive as text
// and are handed on as port and dongle type.
TEST_F(IrDACommsTest, InitialisesOnTheStoredPortAndDongle) {
    const std::vector<InitCase> cases = {
        {nullptr, nullptr, 4, DONGLE_TYPE_ESI},
        {"2", "3", 3, DONGLE_TYPE_QUENVAX},
        {"7", "1", 1, DONGLE_TYPE_QUENVAX},  // any type but 1 is the second dongle
        {"1", "2", 2, DONGLE_TYPE_ESI},
    };
    const std::int16_t connectChan = CommDef::ConnectChan;
    for (const InitCase& c : cases) {
        SCOPED_TRACE(c.portSetting ? c.portSetting : "defaults");
        // Clears what the case before stored; without this a null field would not mean "not
        // stored".
        platform::DeleteSetting(QStringLiteral("User Information"));
        if (c.dongleSetting) storeUserSetting("Dongle Type", c.dongleSetting);
        if (c.portSetting) storeUserSetting("ConnectChan", c.portSetting);
        IrDAComms& w = load();
        ASSERT_EQ(stack().initialiseCalls.size(), 1u);
        EXPECT_EQ(stack().initialiseCalls[0], std::make_pair(c.port, c.dongle));
        EXPECT_EQ(w.lblPort->text(), QStringLiteral("IrDA COM Port: ") + QString::number(c.port));
        EXPECT_TRUE(logLines().contains(QStringLiteral("IrDA Stack Initialised")));
        EXPECT_EQ(stack().sinks(), 1);
        // From the second case on, load() builds the new window before the old one is destroyed,
        // so the registration checked here has also outlived the end of the old window.
        EXPECT_EQ(CommsLinks::irdaLink(), &w.link());
        EXPECT_TRUE(alerts.empty());
    }
    EXPECT_EQ(CommDef::ConnectChan, connectChan) << "the stored port is read, the shared one left alone";
}

// One way the stack can refuse to initialise: hr is what the fake returns, number the same value
// as signed decimal. E_INVALIDARG, 0x80070057, reads -2147024809.
struct InitFailure {
    const char* description;
    HRESULT hr;
    const char* number;  // as the log shows it
};

// The user sees one general alert whatever the cause; description and number go to the log and the
// status text. The stack object is still held, with one reference.
TEST_F(IrDACommsTest, InitialiseFailureIsReportedAndTheObjectKept) {
    const std::vector<InitFailure> failures = {
        {"Already Initialized", IRDA_E_FAILED, "-2147220991"},
        {"Invalid dongle type", E_INVALIDARG, "-2147024809"},
        {"Could not initialise the stack", IRDA_E_FAILED, "-2147220991"},
        {"Could not initialise the app??", IRDA_E_FAILED, "-2147220991"},
        {"Could not open COM port", IRDA_E_FAILED, "-2147220991"},
        {"Could not set minimum mm timer resolution", IRDA_E_FAILED, "-2147220991"},
        {"Could not set mm timer event", IRDA_E_FAILED, "-2147220991"},
    };
    for (const InitFailure& f : failures) {
        SCOPED_TRACE(f.description);
        alerts.clear();
        // The creation hook calls this on the new fake before the window gets it, so the very
        // first Initialise fails. f is copied because the function stays in the fixture after this
        // turn of the loop.
        prepareStack = [f](FakeIrDAStack& s) { s.failInitialise(QLatin1String(f.description), f.hr); };
        IrDAComms& w = load();
        const QString error = QLatin1String(f.description) + ' ' + QLatin1String(f.number);
        EXPECT_EQ(alerts, (std::vector<Alert>{{"Failed to Initialise Infrared Link ", "IrDA Initialisation Failed", 0}}));
        EXPECT_TRUE(logLines().contains(QStringLiteral("Failed to Initialise Infrared Link - Error: ") + error));
        EXPECT_FALSE(logLines().contains(QStringLiteral("IrDA Stack Initialised")));
        EXPECT_EQ(CommDef::IrDAStatusText, QStringLiteral("InitStack Error: ") + error);
        EXPECT_EQ(w.stack(), &stack()) << "the object stays until unload or restart";
        EXPECT_EQ(stack().refs(), 1);
        EXPECT_TRUE(w.loaded());
        EXPECT_TRUE(CommDef::CommsPanelActive);
    }
}

// The window passes the stored 5 on unchanged; the range check and its text come from the stack.
TEST_F(IrDACommsTest, PortOutsideOneToFourIsRefusedByTheStack) {
    storeUserSetting("ConnectChan", "5");
    load();
    EXPECT_EQ(CommDef::IrDAStatusText, QStringLiteral("InitStack Error: Invalid COM port number: select 1..4 -2147024809"));
    EXPECT_EQ(alerts.size(), 1u);
}

// Takes away the creator that SetUp installed, so creating the object fails as for a class that is
// not registered: -2147221164 is 0x80040154.
TEST_F(IrDACommsTest, NoCreatorMeansTheObjectCannotBeCreated) {
    IrDAStackFactory::reset();
    IrDAComms& w = load();
    EXPECT_EQ(w.stack(), nullptr);
    const QString error = QStringLiteral("Cannot create object 'Zandrell.IrDAStack.1' -2147221164");
    EXPECT_EQ(CommDef::IrDAStatusText, QStringLiteral("InitStack Error: ") + error);
    EXPECT_TRUE(logLines().contains(QStringLiteral("Failed to Initialise Infrared Link - Error: ") + error));
    EXPECT_EQ(alerts.size(), 1u);

    // Sending without a stack object must end in a log line, not in a call through a null pointer.
    w.SendData(QByteArray(11, 'x'));
    EXPECT_TRUE(logLines().last().startsWith(QStringLiteral("Stack Output Send Error: ")));
}

// --- Notifications ---

struct DiscoverCase {
    const char* name;
    const char* status;
    Alert alert;
};

// The name must match to the last character: "ZR " with its trailing space is the actuator, "ZR"
// without it is an unknown device. In the three cases the version is asked for all the same.
TEST_F(IrDACommsTest, DiscoveryTellsAnActuatorFromOtherDevicesAndAsksItsVersion) {
    CommDef::CommsTimeout = 5;
    const std::vector<DiscoverCase> cases = {
        {"ZR ", "Tazmek ZR/ZRT Actuator Connected", {"Tazmek ZR/ZRT Actuator Connected", "ZR Identified", 2}},
        {"ZR", "Unknown IrDA device connected: 'ZR'", {"Warning - Unknown IrDA device connected: ZR", "IrDA Problem?", 0}},
        {"Phone", "Unknown IrDA device connected: 'Phone'",
         {"Warning - Unknown IrDA device connected: Phone", "IrDA Problem?", 0}},
    };
    for (const DiscoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        IrDAComms& w = load();
        FakeIrDAStack& s = stack();
        // The fake answers from within the send, echoing the function byte at frame[5], so the
        // exchange gets its reply without an actuator.
        s.onOutput = [&s](const QByteArray& frame) {
            s.deliver(testmsg::actuatorReply(std::uint8_t(frame[5]), {'V', '2', '1', '0'}));
        };
        s.raise(irdaEvDiscover, QLatin1String(c.name));
        // Both parts are needed: the request has gone out, and the reply flag has been cleared
        // again by whoever took the reply.
        ASSERT_TRUE(settle([&] { return !s.outputs.empty() && !CommDef::datawaiting; }));
        settle();
        EXPECT_TRUE(logLines().contains(QStringLiteral("Device '") + QLatin1String(c.name) + QStringLiteral("' Discovered")));
        EXPECT_EQ(CommDef::IrDAStatusText, QLatin1String(c.status));
        EXPECT_EQ(alerts, std::vector<Alert>{c.alert});
        ASSERT_EQ(s.outputs.size(), 1u) << "the version request, answered at once";
        EXPECT_TRUE(s.outputs[0].startsWith("HHC02"));
        EXPECT_EQ(std::uint8_t(s.outputs[0][5]), 0x0B);
        EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(" | ").toStdString();
        (void)w;
    }
}

// A null logLine means that the event must add no line to the log.
struct LinkEventCase {
    OnIrDAConstants code;
    const char* logLine;
    std::vector<Alert> alerts;
};

// These notifications are logged or ignored, but unlike a discovery they send nothing to the
// actuator, and none of them marks the link as lost.
TEST_F(IrDACommsTest, LinkEventsLogAndAlert) {
    const std::vector<LinkEventCase> cases = {
        {irdaEvConnect, "IrDA Link Established", {{"Infrared Communications Established", "Communications Established", 3}}},
        {irdaEvBeamInterrupt, "IrDA Beam Interrupted...", {}},  // the first only starts the count
        {irdaEvSend, nullptr, {}},                               // never raised; ignored
        {irdaEvClosing, nullptr, {}},
    };
    for (const LinkEventCase& c : cases) {
        SCOPED_TRACE(int(c.code));
        alerts.clear();
        boxes.messages.clear();
        LinkState::Clear();
        IrDAComms& w = load();
        // Loading has already written lines, so just those added after this count are judged.
        const int linesBefore = int(logLines().size());
        stack().raise(c.code);
        settle();
        if (c.logLine) EXPECT_TRUE(logLines().mid(linesBefore).contains(QLatin1String(c.logLine)));
        else EXPECT_EQ(logLines().size(), linesBefore);
        EXPECT_EQ(alerts, c.alerts);
        EXPECT_EQ(w.stack(), &stack()) << "the window keeps its stack whatever the link does";
        EXPECT_TRUE(stack().outputs.empty());
        EXPECT_FALSE(LinkState::Lost());
        EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(" | ").toStdString();
    }
}

// What happened on the stack before its disconnection report.
struct DisconnectCase {
    const char* name;
    // Runs on a freshly loaded window and brings its stack to the state in which the disconnection
    // is then reported.
    std::function<void(IrDAComms&, FakeIrDAStack&)> before;
    bool linkWasUp;
};

// The stack reports a disconnection both when a link that was up goes and when a connect attempt
// gets no answer. Only the first is a lost link: its one message, and no request reaches the
// stack any more. The second loses nothing and puts the failed connection in the IrDA status,
// which the log-in shows. A link is up once the stack said so or bytes came over it; a restart
// starts a new stack whose link has not been up.
TEST_F(IrDACommsTest, ADisconnectionIsALostLinkOnlyOnceTheLinkWasUp) {
    const std::vector<DisconnectCase> cases = {
        {"a connect attempt without an answer", [](IrDAComms&, FakeIrDAStack&) {}, false},
        {"after the connection",
         [](IrDAComms&, FakeIrDAStack& s) {
             s.raise(irdaEvConnect);
             settle();
         },
         true},
        // Read after the bytes came, the connect notification reads the receive event's code.
        {"after bytes came over the link",
         [](IrDAComms&, FakeIrDAStack& s) {
             // No connect event is raised here; received bytes alone must be enough to count the
             // link as up.
             s.deliver(testmsg::actuatorReply(0x0B, {'V', '2', '1', '0'}));
             settle();
         },
         true},
        {"from a restarted stack after the earlier one's connection",
         [](IrDAComms& w, FakeIrDAStack& s) {
             s.raise(irdaEvConnect);
             settle();
             // The old fake s lives on in the fixture's list, while stack() now names the new one,
             // so the disconnection below comes from the restarted stack.
             w.cmdRestartIrDA->click();
         },
         false},
    };
    const QString discovered = QStringLiteral("Tazmek ZR/ZRT Actuator Connected");
    for (const DisconnectCase& c : cases) {
        SCOPED_TRACE(c.name);
        LinkState::Clear();
        CommDef::datawaiting = false;  // the reply delivered in an earlier case
        IrDAComms& w = load();
        c.before(w, stack());
        // What the preparation itself alerted, such as the established connection, is not part of
        // the check.
        alerts.clear();
        boxes.messages.clear();
        CommDef::IrDAStatusText = discovered;  // as the discovery before the connect attempt set it
        const int linesBefore = int(logLines().size());
        // Counted per stack: after a restart this is the new stack's count, not the old one's.
        const std::size_t outputsBefore = stack().outputs.size();
        stack().raise(irdaEvDisconnect);
        settle();

        const QStringList newLines = logLines().mid(linesBefore);
        EXPECT_TRUE(newLines.contains(QStringLiteral("Infrared Link Disconnected")));
        EXPECT_TRUE(alerts.empty());
        EXPECT_EQ(w.stack(), &stack()) << "the window keeps its stack whatever the link does";
        EXPECT_EQ(LinkState::Lost(), c.linkWasUp);
        FuncRequest r = MakeRequest(0x0B);
        if (c.linkWasUp) {
            EXPECT_EQ(boxes.texts(), QStringList{LinkState::NoticeText()});
            EXPECT_EQ(w.lblStatus_1->text(), QStringLiteral("LINK LOST - Log In again"));
            EXPECT_EQ(CommDef::IrDAStatusText, discovered);
            // Nothing more goes to the stack, and the request fails at once.
            EXPECT_FALSE(ZRfunc(r));
            // The count is unchanged, so the request failed without being handed to the stack.
            EXPECT_EQ(stack().outputs.size(), outputsBefore);
        } else {
            EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(" | ").toStdString();
            EXPECT_EQ(CommDef::IrDAStatusText, IrDAComms::kConnectFailed);
            EXPECT_TRUE(newLines.contains(IrDAComms::kConnectFailed));
            EXPECT_NE(w.lblStatus_1->text(), QStringLiteral("LINK LOST - Log In again"));
            // Requests still go to the stack, which may yet connect.
            CommDef::CommsTimeout = 1;
            // The fake does not answer here, so one short attempt is enough; the result of the
            // call does not matter, only that one more frame reached the stack.
            CommDef::CommsRetries = 1;
            ZRfunc(r);
            EXPECT_EQ(stack().outputs.size(), outputsBefore + 1);
        }
    }
}

// The first interruption starts a count of seconds from 0, and later ones compare it with 33. Too
// early an interruption leaves the count running: 33 raises nothing, one more second makes 34, and
// that alerts and starts again from 0.
TEST_F(IrDACommsTest, BeamAlertComesAfterMoreThan33Seconds) {
    IrDAComms& w = load();
    const Alert beamAlert{"Infrared Beam Interrupted...", "IrDA Problem?", 0};
    auto interrupt = [&] {
        stack().raise(irdaEvBeamInterrupt);
        settle();
    };
    auto seconds = [&](int n) {
        // Calls the timer's handler directly, one call for each second, so the test does not have
        // to wait.
        for (int i = 0; i < n; ++i) w.tmrIrDABeamOffCount_Timer();
    };
    interrupt();
    EXPECT_TRUE(w.tmrIrDABeamOffCount->isActive());
    EXPECT_EQ(w.BeamOffCount, 0);
    seconds(33);
    interrupt();
    EXPECT_TRUE(alerts.empty()) << "33 is not above 33";
    seconds(1);
    interrupt();
    EXPECT_EQ(alerts, std::vector<Alert>{beamAlert});
    EXPECT_EQ(w.BeamOffCount, 0);
    EXPECT_TRUE(w.tmrIrDABeamOffCount->isActive()) << "never stopped";
    // 40000 is more than a 16-bit count can hold. A wrap would make it negative, and the next
    // interruption would then raise no alert.
    seconds(40000);
    EXPECT_EQ(w.BeamOffCount, 32767) << "held at the top, not wrapped";
    interrupt();
    EXPECT_EQ(alerts.size(), 2u);
}

// --- Requests through the stack ---

// How the actuator's answer comes back: in which packets, and what shares them.
struct ReplyDelivery {
    const char* name;
    // Half-open ranges: {0, 8} and {8, 12} cut a 12-byte reply into 8 and 4 bytes without overlap
    // or gap.
    std::vector<std::pair<int, int>> packets;  // [from, to) of the answer bytes
    bool withSpool;                            // a "SPOOL" message follows the reply
};

class IrDARequest : public IrDACommsTest, public ::testing::WithParamInterface<ReplyDelivery> {};

// The answer comes back in timed packets while ZRfunc waits, so the bytes have to be put together
// across receive events. A spool message sharing a packet with the reply must be recognised and
// must not spoil it.
TEST_P(IrDARequest, ReplyArrivesWhateverThePackets) {
    const ReplyDelivery& d = GetParam();
    CommDef::CommsTimeout = 5;
    CommDef::SpoolActive = false;
    IrDAComms& w = load();
    FakeIrDAStack& s = stack();
    // The reply is 12 bytes long and the spool message brings the answer to 35. The cut at 20
    // therefore falls 8 bytes into the spool message.
    QByteArray answer = testmsg::actuatorReply(0x20, {0x20, 1, 2, 3});
    if (d.withSpool) answer += testmsg::spoolMsg(0x10);
    // Each packet comes with its own receive event, as the stack delivers them.
    std::size_t delivered = 0;
    s.onOutput = [&](const QByteArray&) {
        int ms = 0;
        for (const auto& [from, to] : d.packets) {
            // The bytes are copied into the timer's function, as the packet's range is gone when
            // it runs. The timers fire from the waiting inside ZRfunc, the first at 0 ms and the
            // second at 5 ms.
            QTimer::singleShot(ms, [&s, &delivered, bytes = answer.mid(from, to - from)] {
                s.deliver(bytes);
                ++delivered;
            });
            ms += 5;
        }
    };

    FuncRequest request = MakeRequest(0x20);
    ASSERT_TRUE(ZRfunc(request));
    // The exchange ends with the reply; packets behind it may still be on their way on a busy machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered == d.packets.size(); }, 20000));
    settle();
    ASSERT_EQ(s.outputs.size(), 1u) << "answered the first time, no retry";
    // What reached the stack is the whole request frame as toBytes builds it, with nothing added
    // by the window.
    EXPECT_EQ(s.outputs[0], toBytes(request));
    EXPECT_EQ(s.inputLens.size(), d.packets.size()) << "one notification per packet";
    // The first reply byte repeats the function, 0x20; the four data bytes follow.
    EXPECT_EQ(CommDef::ReplyBytes, (std::array<std::uint8_t, 5>{0x20, 0x20, 1, 2, 3}));
    EXPECT_EQ(SpoolDefs::SpoolRecordWaiting, d.withSpool);
    EXPECT_EQ(logLines().contains(QStringLiteral("Unexpected 'Spool' message!")), d.withSpool);
    EXPECT_FALSE(w.commsLog().text().contains(QStringLiteral("Unclaimed")));
    EXPECT_FALSE(w.commsLog().text().contains(QStringLiteral("Checksum")));
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(" | ").toStdString();
}

// The name becomes part of the test's name, so it has to stay unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Packets, IrDARequest,
                         ::testing::Values(ReplyDelivery{"Whole", {{0, 12}}, false},
                                           ReplyDelivery{"EightThenFour", {{0, 8}, {8, 12}}, false},
                                           ReplyDelivery{"HeaderCut", {{0, 3}, {3, 12}}, false},
                                           ReplyDelivery{"SpoolSharesThePacket", {{0, 35}}, true},
                                           ReplyDelivery{"SpoolSplitAcrossPackets", {{0, 20}, {20, 35}}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 12-byte reply is delivered as 7 and 5 bytes with no event run in between. The empty second
// read must neither disturb the reply nor raise a message.
TEST_F(IrDACommsTest, SecondNotificationForBytesAlreadyTakenLosesNothing) {
    load();
    // In force until the end of the test, so the reply counts as expected when the events run.
    const ExchangeWait awaiting;  // a request waits for the reply
    // Two deliveries before the window runs: both notifications read the same event; the first
    // takes every byte, the second finds none.
    stack().deliver(testmsg::actuatorReply(0x20, {0x20, 4, 5, 6}).left(7));
    stack().deliver(testmsg::actuatorReply(0x20, {0x20, 4, 5, 6}).mid(7));
    settle();
    EXPECT_TRUE(CommDef::datawaiting);
    EXPECT_EQ(CommDef::ReplyBytes, (std::array<std::uint8_t, 5>{0x20, 0x20, 4, 5, 6}));
    // The lengths seen by the two notifications: 7 + 5 = 12 at the first, then 0.
    EXPECT_EQ(stack().inputLens, (std::vector<std::int16_t>{12, 0}));
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(" | ").toStdString();
}

// Five and seven bytes arrive separately, yet there is one dump, of length 12: it is written for
// the complete message and not for each packet.
TEST_F(IrDACommsTest, DebugDumpsEachReceivedMessage) {
    // Set before load(), so the window is built for this user.
    UserDefs::CurrentUserType = QLatin1String(UserDefs::kServiceUser);  // a session with the debug log
    IrDAComms& w = load();
    w.chkDebug->setChecked(true);
    stack().deliver(testmsg::actuatorReply(0x20, {0x20, 1, 2, 3}).left(5));
    stack().deliver(testmsg::actuatorReply(0x20, {0x20, 1, 2, 3}).mid(5));
    settle();
    EXPECT_EQ(w.commsLog().text().count(QStringLiteral("Rx Buffer Length:12")), 1);
}

// 60 bytes is the most the stack takes in one frame. 61 are refused with a log line and no message
// box, and 60 pass unchanged through the link's writeBytes.
TEST_F(IrDACommsTest, RefusedFrameOnlyLogs) {
    IrDAComms& w = load();
    w.SendData(QByteArray(61, 'x'));
    EXPECT_EQ(logLines().last(), QStringLiteral("Stack Output Send Error: Max. 60 bytes! -2147024809"));
    EXPECT_TRUE(stack().outputs.empty());
    w.link().writeBytes(QByteArray(60, 'y'));
    ASSERT_EQ(stack().outputs.size(), 1u);
    EXPECT_EQ(stack().outputs[0], QByteArray(60, 'y'));
    EXPECT_TRUE(boxes.messages.empty());
}

// --- Releasing the object ---

TEST_F(IrDACommsTest, UnloadReleasesTheStackAndUnregisters) {
    IrDAComms& w = load();
    FakeIrDAStack& s = stack();
    // The event waits in the queue, and settle() after the unload lets it run. An alert would mean
    // that it still found the window listening.
    s.raise(irdaEvConnect);  // still posted when the window unloads
    w.Unload();
    settle();
    // s can still be read, as the fixture keeps the fakes beyond the window's life; the count
    // shows that the window gave its reference back.
    EXPECT_EQ(s.refs(), 0);
    EXPECT_EQ(s.sinks(), 0);
    EXPECT_EQ(w.stack(), nullptr);
    EXPECT_EQ(CommsLinks::irdaLink(), nullptr);
    EXPECT_TRUE(alerts.empty()) << "no event reaches an unloaded window";
}

// The restart releases the old stack completely, both reference and sink, and initialises a new
// one once. The link object stays the window's own, so whoever uses the registered link needs no
// new pointer.
TEST_F(IrDACommsTest, RestartReleasesAndMakesANewStack) {
    IrDAComms& w = load();
    FakeIrDAStack& first = stack();
    w.cmdRestartIrDA->click();
    ASSERT_EQ(stacks.size(), 2u);
    EXPECT_EQ(first.refs(), 0);
    EXPECT_EQ(first.sinks(), 0);
    EXPECT_EQ(w.stack(), &stack());
    EXPECT_EQ(stack().refs(), 1);
    EXPECT_EQ(stack().initialiseCalls.size(), 1u);
    // The log speaks of 60 seconds although the fixture has cut the waits to 0: the text does not
    // follow the wait.
    EXPECT_TRUE(w.commsLog().text().contains(QStringLiteral("\r\nNow waiting 60 secs for old stack to clear...\r\n")));
    EXPECT_EQ(logLines().last(), QStringLiteral("IrDA Stack Initialised"));
    EXPECT_EQ(CommsLinks::irdaLink(), &w.link());
    w.Unload();
    EXPECT_EQ(stack().refs(), 0);
}

// The restart waits with events running, so the window can be unloaded in the middle of it. When
// the wait ends, the handler must see this and create nothing.
TEST_F(IrDACommsTest, RestartDuringWhichTheWindowUnloadsMakesNoStack) {
    IrDAComms::waits.restartMs = 200;
    IrDAComms& w = load();
    PageOpenFlags::MenuPageOpen = false;
    // With the menu page marked as closed, this timer handler unloads the window, 10 ms into a
    // wait of 200 ms.
    QTimer::singleShot(10, &w, &IrDAComms::tmrsecs_Timer);
    w.cmdRestartIrDA_Click();
    EXPECT_FALSE(w.loaded());
    // The one stack is the one load() made.
    EXPECT_EQ(stacks.size(), 1u);
    EXPECT_EQ(w.stack(), nullptr);
}

// During the wait the old stack is released and the new one not yet made, so a frame sent then
// finds no object. It is logged with -2147467261, which is E_POINTER, and the restart goes on.
TEST_F(IrDACommsTest, FramesDuringTheRestartWaitAreRefused) {
    IrDAComms::waits.restartMs = 100;
    IrDAComms& w = load();
    // 10 ms lies well inside the 100 ms wait, so the frame is sent while cmdRestartIrDA_Click is
    // still running.
    QTimer::singleShot(10, &w, [&w] { w.SendData(QByteArray(11, 'x')); });
    w.cmdRestartIrDA_Click();
    EXPECT_TRUE(w.commsLog().text().contains(QStringLiteral("Stack Output Send Error: No IrDA stack object -2147467261")));
}

}  // namespace
