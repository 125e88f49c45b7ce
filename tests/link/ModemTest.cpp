// Modem dialling: the result words and the hang-up string, the simulated modem, and the serial
// link window dialling through the simulated modem to a simulated actuator on a pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "app/common/CommDef.h"
#include "app/comms/CommFuncs.h"
#include "app/links/Comms.h"
#include "app/comms/CommsLineEvents.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkState.h"
#include "app/comms/ModemDialling.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/UserDefs.h"
#include "platform/EventWait.h"
#include "platform/PortMap.h"
#include "platform/SettingsStore.h"
#include "sim/ActuatorSim.h"
#include "sim/ModemSim.h"
#include "sim/PtyPeerRunner.h"
#include "tests/support/CommsState.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {

using ModemDialling::kGreen;
using ModemDialling::kRed;
using ModemDialling::kWhite;
using ModemDialling::kYellow;

// --- Result words and the hang-up string ---

TEST(ModemWords, TheWordIsTheCapitalLetters) {
    // Spaces, digits, line ends and small letters are dropped, so the speed after CONNECT is lost
    // and "ok 123" leaves an empty word. Two answers that arrive together run into one word: "OK"
    // and "CONNECT" give "OKCONNECT".
    const std::pair<QByteArray, const char*> cases[] = {
        {"\r\nCONNECT 9600\r\n", "CONNECT"},
        {"\r\nNO CARRIER\r\n", "NOCARRIER"},
        {"\r\nOK\r\n\r\nCONNECT\r\n", "OKCONNECT"},
        {"\r\nok 123\r\n", ""},
    };
    for (const auto& [message, word] : cases) EXPECT_EQ(ModemDialling::ResultWord(message), QString::fromLatin1(word));
}

// One word and the action expected for it. A null status means setsStatus must be false, and the
// row's colour is then not compared.
struct WordCase {
    const char* word;
    const char* logLine;
    const char* status;  // nullptr: the status line is left as it is
    std::uint32_t colour;
    bool dialOn;
    bool lostCarrier;
};

// The match is on how the word begins, so RINGING acts as RING and OKCONNECT as OK, with the
// CONNECT behind it ignored. A word that fits no row, the empty one included, is logged between
// angle brackets and leaves the status line and Dial alone.
TEST(ModemWords, EachWordActsByTheFirstRowItBeginsWith) {
    const WordCase cases[] = {
        {"CONNECT", "MODEM data connection established (CONNECT)", "CONNECTED", kYellow, false, false},
        {"NOCARRIER", "MODEM data connection lost (NOCARRIER)", "NO DATA CARRIER", kWhite, true, true},
        {"RINGING", "Ring Signal Detected (RING)", "INCOMING CALL", kGreen, false, false},
        {"NOANSWER", "No Answer", "NO ANSWER", kRed, true, false},
        {"NODIALTONE", "No Dialtone", "NO DIALTONE", kRed, true, false},
        {"BUSY", "Line is BUSY (BUSY)", "Line is BUSY (BUSY)", kWhite, true, false},
        {"ERROR", "Error in command", "ERROR in command", kRed, true, false},
        {"OKCONNECT", "Command Successful (OK)", "Command OK", kWhite, true, false},
        {"HELLO", "Unrecognised String Received: <HELLO>", nullptr, 0, false, false},
        {"", "Unrecognised String Received: <>", nullptr, 0, false, false},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.word);
        const auto a = ModemDialling::ActionForWord(QString::fromLatin1(c.word));
        EXPECT_EQ(a.logLine, QString::fromLatin1(c.logLine));
        EXPECT_EQ(a.setsStatus, c.status != nullptr);
        if (c.status) {
            EXPECT_EQ(a.statusText, QString::fromLatin1(c.status));
            EXPECT_EQ(a.statusColour, c.colour);
        }
        EXPECT_EQ(a.enablesDial, c.dialOn);
        EXPECT_EQ(a.lostCarrier, c.lostCarrier);
    }
}

TEST(ModemWords, HangupStringChunks) {
    // Writes each chunk as its text plus what follows it: a pause, or the carriage return that
    // ends the last one.
    const auto chunks = [](const char* s) {
        QStringList out;
        for (const auto& p : ModemDialling::HangupChunks(QString::fromLatin1(s)))
            out << (p.text + (p.last ? QStringLiteral("<CR>") : QStringLiteral("<pause>")));
        return out;
    };
    // Each comma ends a chunk with a pause, even when no text stands before it. So ",+++,ATH0"
    // gives an empty chunk, "+++" and "ATH0": silence on both sides of the escape, then the
    // command. The last chunk gets the carriage return even when it is empty, so an empty string
    // still sends a bare one.
    EXPECT_EQ(chunks(",+++,ATH0"), (QStringList{"<pause>", "+++<pause>", "ATH0<CR>"}));
    EXPECT_EQ(chunks("ATH"), (QStringList{"ATH<CR>"}));
    EXPECT_EQ(chunks("+++,"), (QStringList{"+++<pause>", "<CR>"}));
    EXPECT_EQ(chunks(""), (QStringList{"<CR>"}));
}

// --- The simulated modem in memory ---

class ModemSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The modem reads its time from the test's own clock, so a test passes a guard time by
        // adding to clock instead of waiting. Both lambdas use members declared after the modem,
        // which exist by the time SetUp runs.
        modem.setTimeSource([this] { return clock; });
        modem.setOutput([this](const QByteArray& b) { out += b; });
    }
    // Sends a line and returns what the modem answered.
    QByteArray send(const QByteArray& bytes) {
        // Cleared first, so the result holds the answer to these bytes alone. The modem answers
        // within receive, so nothing has to be waited for.
        out.clear();
        modem.receive(bytes);
        return out;
    }

    sim::ActuatorSim actuator;
    sim::ModemSim modem{actuator};
    QByteArray out;
    sim::PeerSim::Clock::time_point clock{std::chrono::seconds(100)};
};

// One input line with the faults set beforehand, the exact bytes expected back and whether the
// modem must end in data mode.
struct ModemCommandCase {
    const char* name;
    sim::ModemSim::Faults faults;
    QByteArray input;
    QByteArray answer;
    bool dataMode;
};

// Each row gets a modem of its own, because a row may leave it in data mode or with numeric
// results, which would change the answers of the next.
TEST_F(ModemSimTest, CommandsAndResults) {
    const ModemCommandCase cases[] = {
        {"plain AT", {}, "AT\r", "\r\nOK\r\n", false},
        {"settings", {}, "ATX1E0V1M0S0=1&F\r", "\r\nOK\r\n", false},
        {"bad command", {}, "AT%\r", "\r\nERROR\r\n", false},
        {"noise without AT is ignored", {}, "hello\r", "", false},
        {"dial connects", {}, "ATDT0123\r", "\r\nCONNECT 9600\r\n", true},
        {"busy", {.busy = true}, "ATDT0123\r", "\r\nBUSY\r\n", false},
        {"no answer", {.noAnswer = true}, "ATDT0123\r", "\r\nNO ANSWER\r\n", false},
        {"no dial tone", {.noDialtone = true}, "ATDT0123\r", "\r\nNO DIALTONE\r\n", false},
        {"back on line without a call", {}, "ATO\r", "\r\nNO CARRIER\r\n", false},
        {"numeric results", {}, "ATV0\r", "0\r", false},
        {"no modem there", {.silent = true}, "AT\r", "", false},
    };
    for (const ModemCommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim::ActuatorSim far;
        sim::ModemSim m{far};
        QByteArray answer;
        m.setOutput([&answer](const QByteArray& b) { answer += b; });
        m.modemFaults() = c.faults;
        // Echo is turned off first, or each expected answer would begin with the command itself.
        // The answer to this line is then thrown away. The faults are already set here, so the
        // silent modem has been silent from its first command.
        m.receive("ATE0\r");
        answer.clear();
        m.receive(c.input);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(m.dataMode(), c.dataMode);
    }
}

// The names `zrsim modem --fault` takes, each giving its dial result; other names none.
TEST(ModemSimFaults, EachFaultNameGivesItsDialResult) {
    const std::pair<const char*, QByteArray> cases[] = {
        {"busy", "\r\nBUSY\r\n"},
        {"no-answer", "\r\nNO ANSWER\r\n"},
        {"no-dialtone", "\r\nNO DIALTONE\r\n"},
    };
    for (const auto& [name, answer] : cases) {
        SCOPED_TRACE(name);
        const auto faults = sim::ModemSim::DialFaultNamed(name);
        ASSERT_TRUE(faults.has_value());
        sim::ActuatorSim far;
        sim::ModemSim m{far};
        QByteArray out;
        m.setOutput([&out](const QByteArray& b) { out += b; });
        // The named fault replaces the modem's whole set of faults, and the dial below must then
        // fail with that result word and leave no carrier.
        m.modemFaults() = *faults;
        m.receive("ATE0\r");
        out.clear();
        m.receive("ATDT0123\r");
        EXPECT_EQ(out, answer);
        EXPECT_FALSE(m.carrier());
    }
    // The names are matched exactly: "BUSY" in capitals is none of them. Nor is "silent", although
    // the modem has a fault of that name, since it is not a result of dialling.
    for (const char* name : {"", "BUSY", "silent", "no-carrier"}) EXPECT_FALSE(sim::ModemSim::DialFaultNamed(name)) << name;
}

TEST_F(ModemSimTest, EchoIsOnAtPowerUp) {
    EXPECT_EQ(send("AT\r"), QByteArray("AT\r\r\nOK\r\n"));
    // The command that turns echo off is still echoed itself; only the next line comes back
    // without its echo.
    EXPECT_EQ(send("ATE0\r"), QByteArray("ATE0\r\r\nOK\r\n"));
    EXPECT_EQ(send("AT\r"), QByteArray("\r\nOK\r\n"));
}

TEST_F(ModemSimTest, DataPassesThroughAndTheEscapeNeedsItsGuardTime) {
    send("ATE0\r");
    EXPECT_EQ(send("ATDT0123\r"), QByteArray("\r\nCONNECT 9600\r\n"));
    EXPECT_EQ(modem.dialled(), QStringLiteral("0123"));

    // Eleven bytes with the function code 0B at index 5, sent through the modem as call data. The
    // twelve bytes that come back are the simulated actuator's reply, not a modem result.
    const QByteArray request = QByteArray::fromHex("48484330320B0000000040");
    const QByteArray reply = send(request);
    ASSERT_EQ(reply.size(), 12);
    EXPECT_TRUE(reply.startsWith("ZR201"));

    // "+++" straight after data is data.
    EXPECT_EQ(send("+++"), QByteArray());
    EXPECT_TRUE(modem.dataMode());

    // Two seconds without data are more than the guard time, so the same three characters now
    // count as the escape. The clock does not move after them, yet OK comes at once: the simulated
    // modem asks for silence before the escape only.
    clock += std::chrono::seconds(2);
    EXPECT_EQ(send("+++"), QByteArray("\r\nOK\r\n"));
    // Data mode and carrier are separate states. The escape ends the first and keeps the second;
    // ATH0 then ends the call.
    EXPECT_FALSE(modem.dataMode());
    EXPECT_TRUE(modem.carrier()) << "the call stays up until ATH";
    EXPECT_EQ(send("ATH0\r"), QByteArray("\r\nOK\r\n"));
    EXPECT_FALSE(modem.carrier());
}

TEST_F(ModemSimTest, LineDropAndIncomingCall) {
    // S0=2 makes the modem answer at the second ring: the first ring below gives RING alone, the
    // second RING and CONNECT in one run of output.
    send("ATE0S0=2\r");
    EXPECT_EQ(send("ATD5\r"), QByteArray("\r\nCONNECT 9600\r\n"));
    out.clear();
    modem.dropLine();
    EXPECT_EQ(out, QByteArray("\r\nNO CARRIER\r\n"));
    EXPECT_FALSE(modem.dataMode());

    out.clear();
    modem.ring();
    EXPECT_EQ(out, QByteArray("\r\nRING\r\n"));
    out.clear();
    modem.ring();
    EXPECT_EQ(out, QByteArray("\r\nRING\r\n\r\nCONNECT 9600\r\n")) << "answered after S0 rings";
    EXPECT_TRUE(modem.dataMode());
}

// --- The window dialling through the simulated modem ---

constexpr int kModemPort = 7;

// Runs the serial link window against a simulated modem on a pseudo-terminal, with a simulated
// actuator behind the modem. The runner serves the modem while the test runs, so the tests reach
// the modem through runner.call or inModem and not directly. The window is loaded by the first
// call of window(), which also sends the init string, so faults and settings that must affect the
// load have to be in place before that call.
class ModemLink : public ::testing::Test {
protected:
    // `bitRate`: the modem's bytes reach the port at that line speed, one by one; 0 as fast as
    // the pseudo-terminal takes them.
    explicit ModemLink(int bitRate = 0) : runner{modem, bitRate} {}

    void SetUp() override {
        resetSessionState();
        ModemDialling::reset();
        PageOpenFlags::MenuPageOpen = true;
        CommDef::ConnectMode = 2;  // the modem chosen at the log-in window: the buttons pass the gate
        CommDef::LinkMode = 2;
        CommDef::UsbIrdaMode = false;
        CommDef::ConnectChan = kModemPort;
        // A reference to the shared timings, so these values hold for the window loaded later. The
        // hang-up pause of 120 ms must stay longer than the modem's guard time, set to 60 ms
        // below, or the modem would take "+++" as data and the call would stay up.
        ModemDialling::Timings& t = ModemDialling::timings();
        t.loadPauseMs = 0;
        t.answerWaitMs = 300;
        t.hangupPauseMs = 120;
        t.redialPauseMs = 10;
        ASSERT_TRUE(runner.isRunning());
        runner.call([this] { modem.setGuardTimeMs(60); });
        // Port 7 now leads to the runner's pseudo-terminal. This mapping and the stored phone
        // number must be there before the window loads.
        platform::setDevicePathForPort(kModemPort, runner.devicePath());
        platform::SaveSetting("Comms", "PhoneNumber", "ATDT0123456");
        Comms::InstallAsSerialLink();
    }
    void TearDown() override {
        // The window goes first, while the runner and its pseudo-terminal still exist: as members
        // of the fixture they are destroyed after TearDown.
        delete Comms::loadedWindow();
        CommsLinks::reset();
        // A test that stops at a failed ASSERT may leave a source here that refers to one of its
        // local variables, so it is cleared for the next test.
        Comms::lineBitsSource = {};
        LinkState::reset();
    }

    Comms* window() { return Comms::window(); }
    QString status() { return window()->lblStatus[1]->text(); }
    QColor statusColour() { return window()->lblStatus[1]->palette().color(QPalette::Window); }
    // Handles events until the label shows the text, for at most three seconds. It compares the
    // present text only, so a text left over from an earlier step also satisfies it.
    bool waitForStatus(const QString& s) {
        return platform::PumpEvents(3000, [this, s] { return status() == s; });
    }
    // Reads a value from the modem by way of the runner. The result is written to a local variable
    // by reference, so this relies on runner.call returning only after the read is done. T has to
    // be named by the caller, because a lambda does not let the compiler deduce it.
    template <typename T>
    T inModem(const std::function<T()>& read) {
        T value{};
        runner.call([&] { value = read(); });
        return value;
    }

    TempEnvironment env;
    MsgBoxRecorder boxes;
    // The order matters: the modem refers to the actuator and the runner to the modem, so each is
    // built after what it uses and destroyed before it.
    sim::ActuatorSim actuator;
    sim::ModemSim modem{actuator};
    sim::PtyPeerRunner runner;
};

TEST_F(ModemLink, LoadInitialisesTheModemAndShowsTheModemControls) {
    Comms* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->cmdDial->isVisibleTo(w));
    EXPECT_EQ(status(), QStringLiteral("Command OK"));
    EXPECT_EQ(statusColour(), QColor(Qt::white));
    EXPECT_TRUE(CommDef::ModemOK);
    EXPECT_FALSE(CommDef::datawaiting);
    EXPECT_TRUE(w->cmdInitModem->isEnabled());
    // The load sends the init string and nothing else. Its OK is what sets the white "Command OK"
    // and ModemOK.
    EXPECT_EQ(inModem<QStringList>([this] { return modem.commands(); }), QStringList{"ATE0V1X4M0S0=1"});
    EXPECT_TRUE(w->log().text().contains(QStringLiteral("Initialising Modem: ATE0V1X4M0S0=1\r")));
    EXPECT_TRUE(w->log().text().contains(QStringLiteral("Command Successful (OK)")));
}

TEST_F(ModemLink, DialConnectsAndRequestsReachTheActuator) {
    Comms* w = window();
    w->cmdDial->click();
    EXPECT_TRUE(w->log().text().contains(QStringLiteral("Dialling:ATDT0123456")));
    ASSERT_TRUE(waitForStatus(QStringLiteral("CONNECTED")));
    EXPECT_EQ(statusColour(), QColor(Qt::yellow));
    EXPECT_EQ(inModem<QString>([this] { return modem.dialled(); }), QStringLiteral("0123456"));

    // Counted in steps of 20 ms: 25 give half a second for each try.
    CommDef::CommsTimeout = 25;
    CommFuncs::GetSoftwareVersion();
    EXPECT_EQ(GlobalsAndDefs::ActuatorSoftwareVersion, QStringLiteral("V205"));
    EXPECT_TRUE(boxes.messages.empty());
}

TEST_F(ModemLink, LostCarrierRedialsWhenAsked) {
    Comms* w = window();
    w->chkRedial->setChecked(true);
    w->cmdDial->click();
    ASSERT_TRUE(waitForStatus(QStringLiteral("CONNECTED")));

    runner.call([this] { modem.dropLine(); });
    // The log line is waited for first. The status still reads CONNECTED from the first call, so
    // waiting for that alone could succeed before the drop had been noticed.
    ASSERT_TRUE(platform::PumpEvents(3000, [&] {
        return w->log().text().contains(QStringLiteral("MODEM data connection lost (NOCARRIER)"));
    }));
    // The redial runs inside the receive of NO CARRIER and connects again.
    ASSERT_TRUE(waitForStatus(QStringLiteral("CONNECTED")));
    const QStringList commands = inModem<QStringList>([this] { return modem.commands(); });
    EXPECT_EQ(commands.count(QStringLiteral("ATDT0123456")), 2);
}

TEST_F(ModemLink, LostCarrierWithoutRedialEnablesDial) {
    Comms* w = window();
    w->cmdDial->click();
    ASSERT_TRUE(waitForStatus(QStringLiteral("CONNECTED")));
    runner.call([this] { modem.dropLine(); });
    ASSERT_TRUE(waitForStatus(QStringLiteral("NO DATA CARRIER")));
    EXPECT_TRUE(w->cmdDial->isEnabled());
    // With a redial pause of 10 ms, a redial would have reached the modem well within these 200
    // ms. The count of one therefore shows that none was made.
    platform::PumpEvents(200);
    EXPECT_EQ(inModem<QStringList>([this] { return modem.commands(); }).count(QStringLiteral("ATDT0123456")), 1);
}

// The modem drops its carrier (DCD) under a call, as a modem set to quiet results does without a
// word: with someone logged in over the call the link is lost and the event line names the cause;
// without, only the line event shows.
TEST_F(ModemLink, CarrierDroppedUnderALoggedInCallIsALostLink) {
    for (const bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn);
        LinkState::reset();
        UserDefs::LoggedInUser = loggedIn ? QStringLiteral("Ann") : QString();
        Comms* w = window();
        ASSERT_NE(w, nullptr);
        w->cmdDial->click();
        ASSERT_TRUE(waitForStatus(QStringLiteral("CONNECTED")));
        boxes.messages.clear();
        // Captured by reference, so clearing a bit below changes what the window reads next. The
        // first timer call reads the lines with the carrier up and must not lose the link; the
        // second finds it gone.
        int lines = TIOCM_CD | TIOCM_DSR | TIOCM_CTS;
        Comms::lineBitsSource = [&lines] { return std::optional<int>(lines); };
        w->tmrRxLed_Timer();
        ASSERT_FALSE(LinkState::Lost());

        lines &= ~TIOCM_CD;
        w->tmrRxLed_Timer();
        EXPECT_EQ(w->lblStatMsg->text(), loggedIn ? QStringLiteral("Error: The modem dropped the carrier (DCD).")
                                                  : CommsLineEvents::EventLine(CommsLineEvents::kEventCd));
        EXPECT_EQ(LinkState::Lost(), loggedIn);
        EXPECT_FALSE(w->modemCallUp());
        if (loggedIn) {
            EXPECT_EQ(LinkState::LostReason(), QStringLiteral("The modem dropped the carrier (DCD)."));
            EXPECT_EQ(boxes.texts(), QStringList{LinkState::NoticeText()});
            EXPECT_EQ(status(), QStringLiteral("LINK LOST - Log In again"));
        } else {
            EXPECT_TRUE(boxes.messages.empty());
        }
        // The source refers to lines, which ends with this turn of the loop, so it must be removed
        // before then.
        Comms::lineBitsSource = {};
        // Back on hook for the next case.
        runner.call([this] { modem.dropLine(); });
        // The result is not checked: this only gives the window time to take in NO CARRIER before
        // the next dial, and the logged-in case is the last.
        platform::PumpEvents(300, [this] { return status() == QStringLiteral("NO DATA CARRIER"); });
    }
}

TEST_F(ModemLink, HangUpEscapesAndHangsUp) {
    Comms* w = window();
    w->cmdDial->click();
    ASSERT_TRUE(waitForStatus(QStringLiteral("CONNECTED")));
    w->cmdHangUp->click();
    EXPECT_TRUE(w->cmdHangUp->isEnabled());
    platform::PumpEvents(200, [this] { return !inModem<bool>([this] { return modem.carrier(); }); });
    EXPECT_FALSE(inModem<bool>([this] { return modem.carrier(); }));
    EXPECT_TRUE(inModem<QStringList>([this] { return modem.commands(); }).contains(QStringLiteral("ATH0")));
    // The order in the log is the point: the OK that answers the escape stands before ATH0, so the
    // hang-up command was sent to a modem already back in command mode.
    EXPECT_TRUE(w->log().text().contains(QStringLiteral("Hang-up Modem: \r\n\r\n+++\r\n"
                                                                "Command Successful (OK)\r\nATH0\r\n")))
        << w->log().text().toStdString();
}

// The name becomes part of the test's name, so it may hold only letters and digits. The status and
// colour are those that the dial's result word must give.
struct DialFaultCase {
    const char* name;
    sim::ModemSim::Faults faults;
    const char* status;
    QColor colour;
};

class ModemDialFaults : public ModemLink, public ::testing::WithParamInterface<DialFaultCase> {};

TEST_P(ModemDialFaults, TheResultWordDecides) {
    Comms* w = window();
    // Set after the window has loaded, so the init string was answered as usual and only the dial
    // meets the fault.
    runner.call([this] { modem.modemFaults() = GetParam().faults; });
    w->cmdDial->click();
    ASSERT_TRUE(waitForStatus(QString::fromLatin1(GetParam().status))) << status().toStdString();
    EXPECT_EQ(statusColour(), GetParam().colour);
    EXPECT_TRUE(w->cmdDial->isEnabled());
    EXPECT_FALSE(CommDef::datawaiting);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModemDialFaults,
                         ::testing::Values(DialFaultCase{"Busy", {.busy = true}, "Line is BUSY (BUSY)", Qt::white},
                                           DialFaultCase{"NoAnswer", {.noAnswer = true}, "NO ANSWER", Qt::red},
                                           DialFaultCase{"NoDialtone", {.noDialtone = true}, "NO DIALTONE", Qt::red}),
                         [](const ::testing::TestParamInfo<DialFaultCase>& info) { return std::string(info.param.name); });

TEST_F(ModemLink, NoModemAttachedGreysDialUntilTheModemAnswers) {
    // Set before the first window() call, so that the load's own init string already goes
    // unanswered.
    runner.call([this] { modem.modemFaults().silent = true; });
    Comms* w = window();
    EXPECT_EQ(status(), QStringLiteral("MODEM NOT FOUND"));
    EXPECT_EQ(statusColour(), QColor(Qt::red));

    // Without the init option, Dial first checks for a modem with a plain AT. As that gets no
    // answer, the phone number is never sent and Dial is greyed.
    w->chkModemInit->setChecked(false);
    w->cmdDial->click();
    EXPECT_TRUE(w->log().text().contains(QStringLiteral("Checking Modem: AT\r")));
    EXPECT_EQ(status(), QStringLiteral("MODEM NOT FOUND"));
    EXPECT_FALSE(w->cmdDial->isEnabled());
    EXPECT_TRUE(w->cmdInitModem->isEnabled());
    EXPECT_FALSE(inModem<QStringList>([this] { return modem.commands(); }).contains(QStringLiteral("ATDT0123456")));

    // Dial stays greyed until the modem answers a command again: Initialise Modem, or Disconnect,
    // whose hang-up it answers too.
    for (QPushButton* command : {w->cmdInitModem, w->cmdHangUp}) {
        SCOPED_TRACE(command->objectName().toStdString());
        runner.call([this] { modem.modemFaults().silent = true; });
        w->cmdDial->click();
        ASSERT_EQ(status(), QStringLiteral("MODEM NOT FOUND"));
        ASSERT_FALSE(w->cmdDial->isEnabled());
        runner.call([this] { modem.modemFaults().silent = false; });
        command->click();
        EXPECT_TRUE(waitForStatus(QStringLiteral("Command OK"))) << status().toStdString();
        EXPECT_TRUE(w->cmdDial->isEnabled());
    }
}

TEST_F(ModemLink, UnloadDuringADialWaitDeletesTheWindowAfterwards) {
    runner.call([this] { modem.modemFaults().silent = true; });
    QPointer<Comms> w = window();
    // Dial waits up to 300 ms for the silent modem, so this timer fires at 50 ms inside that wait
    // and Unload runs while the click handler is still on the stack. Deleting the window there
    // would leave the handler working on a destroyed object.
    QTimer::singleShot(50, [&w] { w->Unload(); });
    w->cmdDial->click();
    ASSERT_FALSE(w.isNull()) << "not deleted while its handler runs";
    EXPECT_FALSE(w->portOpen());
    // Deferred deletes are normally carried out by a running event loop. None runs in this test,
    // so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(CommsLinks::loadedSerialLink(), nullptr);
}

// A call from outside rings. A modem told not to answer (S0=0) only rings; one told to answer at
// the first ring (S0=1, as the stored init string has it) sends RING and CONNECT back to back,
// and each answer acts: the call is up.
TEST_F(ModemLink, IncomingCall) {
    Comms* w = window();
    const auto initialise = [w](const char* init) {
        w->txtModemInitString->setText(QString::fromLatin1(init));
        w->cmdInitModem->click();
    };
    initialise("ATE0V1X4M0S0=0");
    runner.call([this] { modem.ring(); });
    ASSERT_TRUE(waitForStatus(QStringLiteral("INCOMING CALL")));
    EXPECT_EQ(statusColour(), QColor(Qt::green));
    // Ringing alone is not a call; only CONNECT brings it up.
    EXPECT_FALSE(w->modemCallUp());

    initialise("ATE0V1X4M0S0=1");
    runner.call([this] { modem.ring(); });
    ASSERT_TRUE(waitForStatus(QStringLiteral("CONNECTED"))) << status().toStdString();
    EXPECT_TRUE(w->modemCallUp());
    EXPECT_EQ(w->log().text().count(QStringLiteral("Ring Signal Detected (RING)")), 2);
}

// --- The modem's answers at line speed ---

// A modem sends its answers at the line's bit rate, so they reach the port a byte or two at a
// time: each answer still gives its word, and none of it is logged as stray bytes.
class PacedModemLink : public ModemLink {
protected:
    // At 9600 bits a second and ten bits a byte, a byte takes about a millisecond, so the 16 bytes
    // of the CONNECT 9600 answer are spread over some 17 ms.
    PacedModemLink() : ModemLink(9600) {}
    void SetUp() override {
        ModemLink::SetUp();
        // Must follow the base SetUp, which sets 300, and precede the first window() call, whose
        // init string already waits for an answer.
        ModemDialling::timings().answerWaitMs = 1000;  // room for the wire time on a loaded machine
    }

    // Gathers the log lines that are a lone "%" or report an unrecognised string, so a failed
    // comparison prints the lines themselves.
    QStringList strayLines() {
        QStringList stray;
        for (const QString& line : window()->log().text().split(QStringLiteral("\r\n")))
            if (line == QLatin1String("%") || line.startsWith(QLatin1String("Unrecognised String Received")))
                stray << line;
        return stray;
    }
};

struct PacedDialCase {
    const char* name;
    sim::ModemSim::Faults faults;
    const char* status;
};

TEST_F(PacedModemLink, EachAnswerGivesItsWordAndDialConnects) {
    const PacedDialCase cases[] = {
        {"busy", {.busy = true}, "Line is BUSY (BUSY)"},
        {"no answer", {.noAnswer = true}, "NO ANSWER"},
        {"connects", {}, "CONNECTED"},
    };
    Comms* w = window();
    EXPECT_EQ(status(), QStringLiteral("Command OK")) << "the load's init was answered";
    // The modem echoed that first command (echo is on at power-up): those bytes are stray.
    w->log().clear();
    // The connecting row has to be last, because the call it brings up carries the version request
    // below. Each row's status differs from the one before, so the wait cannot be satisfied by an
    // old text, and its faults replace the previous row's.
    for (const PacedDialCase& c : cases) {
        SCOPED_TRACE(c.name);
        runner.call([&] { modem.modemFaults() = c.faults; });
        w->cmdDial->click();
        ASSERT_TRUE(waitForStatus(QString::fromLatin1(c.status))) << status().toStdString();
        EXPECT_EQ(strayLines(), QStringList{});
    }
    EXPECT_TRUE(w->modemCallUp());
    // Requests reach the actuator over the call.
    CommDef::CommsTimeout = 100;
    CommFuncs::GetSoftwareVersion();
    EXPECT_EQ(GlobalsAndDefs::ActuatorSoftwareVersion, QStringLiteral("V205"));
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
}

// ProcessModemMsg itself, without a port.
class ModemMessages : public ::testing::Test {
protected:
    // A link mode of 2 makes ProcessModemMsg accept messages. The tests build their window
    // directly and hand it bytes, so no port or modem takes part.
    void SetUp() override {
        resetReceiveState();
        CommDef::LinkMode = 2;
    }
    TempEnvironment env;
    MsgBoxRecorder boxes;
};

TEST_F(ModemMessages, OnlyTheFirstWordOfARunActs) {
    Comms w;
    // The two answers make the word OKCONNECT, which acts as OK: the status is "Command OK" and
    // not CONNECTED.
    w.ProcessModemMsg("\r\nOK\r\n\r\nCONNECT\r\n");
    EXPECT_EQ(w.lblStatus[1]->text(), QStringLiteral("Command OK"));
    EXPECT_TRUE(CommDef::ModemOK);
    EXPECT_FALSE(CommDef::datawaiting);
}

TEST_F(ModemMessages, AMessageWithoutCapitalsIsLoggedAsUnrecognised) {
    Comms w;
    w.ProcessModemMsg("\r\n12\r\n");
    EXPECT_TRUE(w.log().text().contains(QStringLiteral("Unrecognised String Received: <>")));
    EXPECT_EQ(w.lblStatus[1]->text(), QStringLiteral("Not Connected"));
    // Even an answer that cannot be read shows that a modem is there, so ModemOK is set while the
    // status line stays as it was.
    EXPECT_TRUE(CommDef::ModemOK);
}

TEST_F(ModemMessages, NotAModemLink) {
    // On another kind of link the same OK is refused: it gets a status text of its own, and
    // ModemOK stays false.
    CommDef::LinkMode = 3;
    Comms w;
    w.ProcessModemMsg("\r\nOK\r\n");
    EXPECT_EQ(w.lblStatus[1]->text(), QStringLiteral("Unexpected serial message!"));
    EXPECT_TRUE(CommDef::datawaiting);
    EXPECT_FALSE(CommDef::ModemOK);
}

TEST_F(ModemMessages, TheReceivePathHandsOverCrLfMessagesWhole) {
    Comms w;
    // Takes the path of received bytes: the cutter finds the message between its line ends, hands
    // it on to be processed and keeps nothing back.
    w.MSComm1().cutter().receive("\r\nOK\r\n");
    EXPECT_EQ(w.lblStatus[1]->text(), QStringLiteral("Command OK"));
    EXPECT_EQ(w.MSComm1().cutter().unreadCount(), 0);
}

// The line lost half-way through a modem's answer (the modem unplugged, the port's read failing):
// the part that came is no answer, and nothing of it is handed over once the line has been quiet.
// The loss's one message is all the user sees.
TEST_F(ModemMessages, AnAnswerCutOffByALostLinkIsNotHandedOver) {
    Comms w;
    // Without its closing line end the answer stays in the cutter. Handed over, it would give the
    // word CONNE, which begins with no known word and would be logged as unrecognised.
    w.MSComm1().cutter().receive("\r\nCONNE");
    LinkState::MarkLost(QStringLiteral("The port reported a read error."));
    // The condition is never true, so the full time passes: four times the wait for an unended
    // answer, enough for a late hand-over to show.
    platform::PumpEvents(4 * ModemDialling::timings().unendedAnswerMs, [] { return false; });
    EXPECT_EQ(w.MSComm1().cutter().unreadCount(), 0);
    EXPECT_FALSE(w.log().text().contains(QStringLiteral("Unrecognised String Received"))) << w.log().text().toStdString();
    EXPECT_EQ(w.lblStatus[1]->text(), QStringLiteral("LINK LOST - Log In again"));
    EXPECT_EQ(boxes.messages.size(), 1u) << boxes.texts().join('|').toStdString();
    // The lost state is shared between tests and this fixture has no TearDown, so it is cleared
    // here.
    LinkState::reset();
}

}  // namespace

