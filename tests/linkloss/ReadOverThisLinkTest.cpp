// Settings read over an earlier link (before the last log-in) came from whatever actuator was
// connected then. Every page that sends back what it read refuses, with one message and before
// any question, until it has read over the link now up; after a Get it sends again.
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <string>
#include <string_view>

#include "app/comms/CommsLinks.h"
#include "app/comms/LinkGate.h"
#include "app/comms/ModemDialling.h"
#include "app/links/Comms.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/frmDatalog.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/pages/monitor/dlgOperatorNotes.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "sim/ActuatorTorqueCal.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/LinkLossFixture.h"

namespace {

struct ReadOverThisLinkRow {
    const char* name;
    LinkLossFit fit;
    // Opens the window; its Get and Send buttons.
    std::function<std::pair<QAbstractButton*, QAbstractButton*>()> open;
    // What its Get reads and its Send sends.
    LinkGate::Read reads = LinkGate::Read::Settings;
    // The answer to its question that goes on.
    platform::MsgResult go = platform::MsgResult::Yes;
    // The window's own read commands as its refusal names them (none: those of `reads`).
    const char* readCommands = nullptr;
};

// The refusal of the row's Send when what its window shows was not read over the link now up.
QString refusalOf(const ReadOverThisLinkRow& row) {
    return row.readCommands ? LinkGate::ReadBeforeSendingText(QString::fromLatin1(row.readCommands))
                            : LinkGate::ReadBeforeSendingText(row.reads);
}

template <typename W, typename G, typename S>
ReadOverThisLinkRow readRow(const char* name, G get, S send, LinkLossFit fit = {},
                            LinkGate::Read reads = LinkGate::Read::Settings) {
    return {name, fit,
            [get, send] {
                auto* w = linkLossShown(new W);
                return std::pair<QAbstractButton*, QAbstractButton*>{w->*get, w->*send};
            },
            reads};
}

ReadOverThisLinkRow withReadCommands(ReadOverThisLinkRow row, const char* readCommands) {
    row.readCommands = readCommands;
    return row;
}

ReadOverThisLinkRow torqueCalibrationRow() {
    return {"torque calibration", {},
            [] {
                frmTorqueCal* w = linkLossTorqueCal();
                return std::pair<QAbstractButton*, QAbstractButton*>{w->cmdGet, w->cmdSend};
            },
            LinkGate::Read::TorqueCalibration};
}

// Every window that reads the actuator and sends back what it read.
std::vector<ReadOverThisLinkRow> everyPageThatSendsWhatItRead() {
    return {
        readRow<frmConfigure>("configuration", &frmConfigure::cmdGetFromZR, &frmConfigure::cmdSendToZR),
        readRow<frmZRT>("part-turn", &frmZRT::cmdGetFromZR, &frmZRT::cmdSendToZR,
                        linkLossFitPartTurn),
        withReadCommands(readRow<frmTorqueProfile>("torque profile", &frmTorqueProfile::cmdGetFromZR,
                                                   &frmTorqueProfile::cmdSendToZR),
                         "Get Setting (or Load Profile)"),
        readRow<frmSoftware>("EEPROM page", &frmSoftware::CmdGet, &frmSoftware::cmdSend, {},
                             LinkGate::Read::EepromImage),
        readRow<frmCorvasc>("two-wire network", &frmCorvasc::cmdGetCorvascFromZR, &frmCorvasc::cmdSendCorvascToZR,
                            linkLossFitCorvasc),
        readRow<frmProfibus>("Profibus", &frmProfibus::cmdGetFromZR, &frmProfibus::cmdSendToZR,
                             linkLossFitProfibus),
        readRow<frmDevicenet>("DeviceNet", &frmDevicenet::cmdGetFromZR, &frmDevicenet::cmdSendToZR,
                              linkLossFitDeviceNet),
        readRow<frmModbus>("Modbus", &frmModbus::cmdGetFromZR, &frmModbus::cmdSendToZR,
                           linkLossFitModbus),
        readRow<frmTrevolant>("analogue positioner", &frmTrevolant::cmdGetFromZR, &frmTrevolant::cmdSendToZR,
                              linkLossFitTrevolant),
        readRow<frmVeskOption>("fieldbus option", &frmVeskOption::cmdGetFromZR, &frmVeskOption::cmdSendToZR,
                               linkLossFitVesk),
        torqueCalibrationRow(),
    };
}

// A log-in with nothing read yet, the row's card fitted, and its window opened: its Get and Send.
std::pair<QAbstractButton*, QAbstractButton*> openAfterALogIn(LinkLoss& f, const ReadOverThisLinkRow& row) {
    LinkState::Clear();
    resetConfigurationState();
    f.sim.model().channel3 = sim::OptionChannel{};
    f.sim.model().channel5 = sim::OptionChannel{};  // no part-turn drive unless the row fits it
    if (row.fit) row.fit(f.sim.model());
    return row.open();
}

// A Send clicked now is refused with the one message, before any question, and sends nothing.
void expectRefused(LinkLoss& f, QAbstractButton* send, const QString& refusal,
                   platform::MsgResult go = platform::MsgResult::Yes) {
    f.boxes.messages.clear();
    f.boxes.answers.assign(4, go);
    const int writesBefore = f.link.writes;
    linkLossClick(send);
    EXPECT_EQ(f.boxes.texts(), QStringList{refusal}) << "one message, before any question";
    EXPECT_EQ(f.link.writes, writesBefore) << "nothing is sent";
}
void expectRefused(LinkLoss& f, QAbstractButton* send, LinkGate::Read reads) {
    expectRefused(f, send, LinkGate::ReadBeforeSendingText(reads));
}

// A Send clicked now goes out (its questions answered `go`).
void expectSent(LinkLoss& f, QAbstractButton* send, const QString& refusal,
                platform::MsgResult go = platform::MsgResult::Yes) {
    f.boxes.messages.clear();
    f.boxes.answers.assign(4, go);
    const int writesBefore = f.link.writes;
    linkLossClick(send);
    EXPECT_FALSE(f.boxes.texts().contains(refusal));
    EXPECT_GT(f.link.writes, writesBefore) << "the Send went out: " << f.boxes.texts().join(QStringLiteral(" | ")).toStdString();
}
void expectSent(LinkLoss& f, QAbstractButton* send, LinkGate::Read reads) {
    expectSent(f, send, LinkGate::ReadBeforeSendingText(reads));
}

TEST_F(LinkLoss, EverySendWaitsForAGetOverTheLinkNowUp) {
    link.dieAfter = 1 << 30;  // the link stays whole
    for (const ReadOverThisLinkRow& row : everyPageThatSendsWhatItRead()) {
        SCOPED_TRACE(row.name);
        auto [get, send] = openAfterALogIn(*this, row);
        linkLossClick(get);
        expectSent(*this, send, refusalOf(row));  // the Get read over this link

        // A new log-in: the settings shown are the earlier link's.
        LinkState::Clear();
        expectRefused(*this, send, refusalOf(row));

        // Read again over this link: the Send goes ahead (its question is asked).
        linkLossClick(get);
        expectSent(*this, send, refusalOf(row));
        deleteTopLevelWindows();
        Pages::reset();
    }
}

// Another actuator behind a new log-in: its torques differ from those the first one had.
void anotherActuator(LinkLoss& f, std::uint8_t closeTorque) {
    LinkState::Clear();
    sim::ActuatorModel& m = f.sim.model();
    constexpr int kCloseTorqueRam = 42;
    m.ram[kCloseTorqueRam] = closeTorque;
    m.eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(kCloseTorqueRam))] = closeTorque;
}

// A read in another window than the row's (the Control Options scan does the same read): each
// fills the settings variables over the link now up.
struct ReadElsewhere {
    const char* name;
    // Reads; `file`: a configuration file saved earlier; `configurationRow`: the row's window is
    // the configuration page, so the read happens on the part-turn page instead.
    std::function<void(LinkLoss&, const QString& file, bool configurationRow)> read;
};

// Every command that sends values its window shows from the settings: the Sends of the pages
// above that send settings, and the commands that write one shown value.
std::vector<ReadOverThisLinkRow> everyCommandThatSendsShownSettings() {
    std::vector<ReadOverThisLinkRow> rows;
    for (ReadOverThisLinkRow& row : everyPageThatSendsWhatItRead())
        if (row.reads == LinkGate::Read::Settings) rows.push_back(std::move(row));
    ReadOverThisLinkRow setSpan =
        readRow<frmConfigure>("configuration Set span", &frmConfigure::cmdGetFromZR, &frmConfigure::cmdSetTurns);
    setSpan.go = platform::MsgResult::Ok;
    rows.push_back(setSpan);
    rows.push_back(readRow<frmTrevolant>("analogue positioner Set Now", &frmTrevolant::cmdGetFromZR,
                                         &frmTrevolant::cmdSetHigh, linkLossFitTrevolant));
    return rows;
}

std::vector<ReadElsewhere> readsElsewhere() {
    return {
        {"another window's Get",
         [](LinkLoss&, const QString&, bool configurationRow) {
             if (configurationRow)
                 linkLossClick(linkLossShown(new frmZRT)->cmdGetFromZR);
             else
                 linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
         }},
        {"another window's Load of a configuration file",
         [](LinkLoss& f, const QString& file, bool configurationRow) {
             f.boxes.fileAnswers.push_back(file);
             if (configurationRow)
                 linkLossClick(linkLossShown(new frmZRT)->cmdLoad);
             else
                 linkLossClick(linkLossShown(new frmConfigure)->cmdLoad);
         }},
    };
}

// The settings a window shows are its own: filled over the first link, they stay refused after a
// new log-in however the settings variables are refilled meanwhile by another window, until the
// window reads again itself.
TEST_F(LinkLoss, AReadInAnotherWindowDoesNotVouchForTheValuesShown) {
    link.dieAfter = 1 << 30;  // the link stays whole
    sim.model().fillDemoConfiguration();  // a span and a position the limits boxes take
    const QString saved = session.env.filePath(QStringLiteral("other.ucf"));
    std::uint8_t closeTorque = 50;
    for (const ReadOverThisLinkRow& row : everyCommandThatSendsShownSettings()) {
        const bool configurationRow = std::string_view(row.name).starts_with("configuration");
        for (const ReadElsewhere& elsewhere : readsElsewhere()) {
            SCOPED_TRACE(std::string(row.name) + ", " + elsewhere.name);
            auto [get, send] = openAfterALogIn(*this, row);
            linkLossClick(get);
            ASSERT_TRUE(LinkGate::ReadOverThisLink(LinkGate::Read::Settings)) << "the Get read over this link";
            auto* eeprom = linkLossShown(new frmSoftware);
            linkLossClick(eeprom->CmdGet);
            boxes.fileAnswers.push_back(saved);
            linkLossClick(eeprom->cmdSave);  // a configuration file for the read elsewhere

            anotherActuator(*this, closeTorque += 5);
            boxes.messages.clear();
            elsewhere.read(*this, saved, configurationRow);
            ASSERT_TRUE(LinkGate::ReadOverThisLink(LinkGate::Read::Settings))
                << "read elsewhere: " << boxes.texts().join(QStringLiteral(" | ")).toStdString();
            expectRefused(*this, send, refusalOf(row), row.go);

            // The window's own read: its Send goes ahead.
            linkLossClick(get);
            expectSent(*this, send, refusalOf(row), row.go);
            deleteTopLevelWindows();
            Pages::reset();
        }
    }
}

// A Get whose value a control cannot show leaves that control as it was (and says so). What the
// control shows there was not read over this link, whether it is an earlier link's value or the
// page's default: the Send is refused naming that value, not as if nothing had been read, until a
// Get shows everything.
TEST_F(LinkLoss, AGetThatLeavesAValueOutKeepsThatValueRefused) {
    link.dieAfter = 1 << 30;
    sim.model().fillDemoConfiguration();
    constexpr std::uint8_t kBeyondTheMinimumBar = 101;  // the closing minimum bar ends at 100
    const QString leftOut = QStringLiteral(
        "This window could not show the value read over the link now up: Close Minimum Level (read 101). What it "
        "shows there was not read from the actuator now connected, so nothing is sent. Choose a value there before "
        "sending.");
    auto* page = linkLossShown(new frmTorqueProfile);
    linkLossClick(page->cmdGetFromZR);

    anotherActuator(*this, kBeyondTheMinimumBar);
    linkLossClick(page->cmdGetFromZR);
    expectRefused(*this, page->cmdSendToZR, leftOut);

    auto* fresh = linkLossShown(new frmTorqueProfile);
    linkLossClick(fresh->cmdGetFromZR);
    expectRefused(*this, fresh->cmdSendToZR, leftOut);

    sim.model().ram[42] = sim.model().eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(42))] = 60;
    linkLossClick(page->cmdGetFromZR);  // everything shown: this link's
    expectSent(*this, page->cmdSendToZR, leftOut);
}

// The EEPROM page reads the raw image alone: its Get data, or a .ucf file it loads, fills nothing
// that another page sends. Settings read over an earlier link stay refused on every other page.
TEST_F(LinkLoss, TheEepromPagesReadsLetOnlyItsOwnSendGo) {
    link.dieAfter = 1 << 30;
    const QString saved = session.env.filePath(QStringLiteral("page.ucf"));
    const struct {
        const char* name;
        std::function<void(frmSoftware&)> read;
    } eepromReads[] = {
        {"Get data", [](frmSoftware& page) { linkLossClick(page.CmdGet); }},
        {"Load of a file the page saved", [this, saved](frmSoftware& page) {
             boxes.fileAnswers.push_back(saved);
             linkLossClick(page.cmdLoad);
         }},
    };
    for (const ReadOverThisLinkRow& row : everyPageThatSendsWhatItRead()) {
        if (row.reads == LinkGate::Read::EepromImage) continue;
        SCOPED_TRACE(row.name);
        auto [get, send] = openAfterALogIn(*this, row);
        linkLossClick(get);  // an earlier link's settings in memory
        auto* page = linkLossShown(new frmSoftware);
        linkLossClick(page->CmdGet);
        boxes.fileAnswers.push_back(saved);
        linkLossClick(page->cmdSave);

        for (const auto& read : eepromReads) {
            SCOPED_TRACE(read.name);
            LinkState::Clear();  // a new log-in
            boxes.messages.clear();
            read.read(*page);
            ASSERT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
            ASSERT_TRUE(LinkGate::ReadOverThisLink(LinkGate::Read::EepromImage));
            expectRefused(*this, send, refusalOf(row));
            expectSent(*this, page->cmdSend, LinkGate::Read::EepromImage);
        }
        deleteTopLevelWindows();
        Pages::reset();
    }
}

// After a new log-in the EEPROM page sends only once it has read the actuator or loaded a file
// that holds a whole image; a file it refuses leaves the Send refused.
TEST_F(LinkLoss, TheEepromPageSendsWhatItLoaded) {
    link.dieAfter = 1 << 30;
    auto* page = linkLossShown(new frmSoftware);
    linkLossClick(page->CmdGet);
    const QString saved = session.env.filePath(QStringLiteral("page.ucf"));
    boxes.fileAnswers.push_back(saved);
    linkLossClick(page->cmdSave);

    LinkState::Clear();  // a new log-in
    expectRefused(*this, page->cmdSend, LinkGate::Read::EepromImage);

    boxes.messages.clear();
    boxes.fileAnswers.push_back(session.env.writeFile(QStringLiteral("notes.ucf"), "DATIM\t1/1/2026\r\nNOTES\t0102\r\n"));
    linkLossClick(page->cmdLoad);
    EXPECT_EQ(boxes.messages.size(), 1u) << "the refused file is told once";
    EXPECT_FALSE(LinkGate::ReadOverThisLink(LinkGate::Read::EepromImage));

    boxes.fileAnswers.push_back(saved);
    linkLossClick(page->cmdLoad);
    expectSent(*this, page->cmdSend, LinkGate::Read::EepromImage);
}

// The service notes are read with the configuration: their three sends follow the same rule.
TEST_F(LinkLoss, ServiceNotesSendWaitsForAGetOverTheLinkNowUp) {
    link.dieAfter = 1 << 30;
    auto* notes = linkLossShown(new dlgOperatorNotes);
    for (QAbstractButton* send : {static_cast<QAbstractButton*>(notes->cmdSend), static_cast<QAbstractButton*>(notes->cmdSetIDCodes),
                                  static_cast<QAbstractButton*>(notes->cmdSetManufacturing)}) {
        SCOPED_TRACE(send->objectName().toStdString());
        expectRefused(*this, send, LinkGate::Read::TextAreas);
    }
    EXPECT_EQ(link.writes, 0);
}

// The user notes area of the simulated actuator: `notes`, the end mark, and NULs after it.
void holdNotes(sim::ActuatorModel& m, const QByteArray& notes) {
    std::fill(m.eeprom.begin() + 140, m.eeprom.begin() + 188, std::uint8_t(0));
    std::copy(notes.begin(), notes.end(), m.eeprom.begin() + 140);
    m.eeprom[std::size_t(140 + notes.size())] = 0xFF;
}

// The service notes show and send the texts of the configuration in memory, of the link now up.
// Notes typed and sent over a link to actuator A stay in memory after a log-in to B. A file saved
// from B and loaded in any window brings B's own notes along: the notes shown are B's, and sent
// unedited they go back to B byte for byte. A read that brings no notes (the calibration window's
// Get) leaves A's text shown, and it is refused, edited or not.
TEST_F(LinkLoss, TheServiceNotesSendOnlyTextsOfTheLinkNowUp) {
    link.dieAfter = 1 << 30;  // the link stays whole
    const QString notesOfA = QStringLiteral("NOTES OF ACTUATOR A");
    const QByteArray notesOfB = "NOTES OF ACTUATOR B";
    const QString fileOfB = session.env.filePath(QStringLiteral("b.ucf"));
    holdNotes(sim.model(), notesOfB);
    const auto eepromOfB = sim.model().eeprom;
    {
        auto* configuration = linkLossShown(new frmConfigure);
        linkLossClick(configuration->cmdGetFromZR);
        boxes.fileAnswers.push_back(fileOfB);
        linkLossClick(configuration->cmdSave);
        ASSERT_TRUE(QFile::exists(fileOfB));
        deleteTopLevelWindows();
        Pages::reset();
    }
    const auto loadIn = [this, fileOfB](QAbstractButton* load) {
        boxes.fileAnswers.push_back(fileOfB);
        linkLossClick(load);
    };
    const struct {
        const char* name;
        std::function<void()> read;  // over the link to B, before the notes open
        bool bringsNotes;
    } cases[] = {
        {"calibration window Load", [&] { loadIn(linkLossTorqueCal()->CmdLoad); }, true},
        {"part-turn page Load",
         [&] {
             linkLossFitPartTurn(sim.model());
             loadIn(linkLossShown(new frmZRT)->cmdLoad);
         },
         true},
        {"option card page Load",
         [&] {
             linkLossFitModbus(sim.model());
             loadIn(linkLossShown(new frmModbus)->cmdLoad);
         },
         true},
        {"calibration window Get", [] { linkLossClick(linkLossTorqueCal()->cmdGet); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Over a link to A: its configuration read, and new notes typed and sent.
        LinkState::Clear();
        resetConfigurationState();
        sim.model().channel3 = sim::OptionChannel{};
        sim.model().channel5 = sim::OptionChannel{};
        holdNotes(sim.model(), "PUMP 7");
        linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
        auto* typed = linkLossShown(new dlgOperatorNotes);
        typed->setOperatorNoteText(notesOfA);
        boxes.answers.assign(1, platform::MsgResult::Yes);
        linkLossClick(typed->cmdSend);
        ASSERT_EQ(sim.model().eeprom[140 + 19], 0xFF) << "A took the notes";
        linkLossClick(typed->OKButton);  // the typed notes stay in memory
        deleteTopLevelWindows();
        Pages::reset();

        // A log-in to B, and the case's read over it.
        sim.model().eeprom = eepromOfB;
        LinkState::Clear();
        c.read();
        const auto before = sim.model().eeprom;
        auto* notes = linkLossShown(new dlgOperatorNotes);
        if (c.bringsNotes) {
            EXPECT_EQ(notes->operatorNoteText(), QString::fromLatin1(notesOfB));
            boxes.messages.clear();
            boxes.answers.assign(4, platform::MsgResult::Yes);
            const int writesBefore = link.writes;
            linkLossClick(notes->cmdSend);
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Do you really want to update the ZR User Notes?")});
            EXPECT_GT(link.writes, writesBefore) << "B's notes went back";
        } else {
            EXPECT_EQ(notes->operatorNoteText(), notesOfA);
            expectRefused(*this, notes->cmdSend, LinkGate::Read::TextAreas);
            notes->setOperatorNoteText(notesOfA + QStringLiteral(" 2"));
            expectRefused(*this, notes->cmdSend, LinkGate::Read::TextAreas);
        }
        EXPECT_EQ(sim.model().eeprom, before) << "B holds what it held";
        deleteTopLevelWindows();
        Pages::reset();
    }
}

// Set in the calibration window sends the values that window shows, only while they came over
// the link now up: its own Get, or a file the user loaded in it. A Get or Load in an earlier
// window vouches for nothing a new window shows (its defaults, of no actuator, refused by name as
// defaults); values read from A before a log-in to B are refused after it, whatever else was read
// since. Saved into the shared image, such values change nothing the EEPROM page sends: the image
// its own Get data read.
TEST_F(LinkLoss, TheCalibrationWindowSetsOnlyTheValuesItReadOverThisLink) {
    link.dieAfter = 1 << 30;  // the link stays whole
    const sim::TorqueCalibrationValues valuesOfA{200, 80, 81, 8, 2, 210};
    const sim::TorqueCalibrationValues valuesOfB{123, 114, 114, 9, 1, 123};
    const QString fileOfB = session.env.filePath(QStringLiteral("b.ucf"));
    sim::SetTorqueCalibration(sim.model(), valuesOfB);
    {
        // The file holds the values with the configuration read with them.
        linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
        frmTorqueCal* window = linkLossTorqueCal();
        linkLossClick(window->cmdGet);
        boxes.fileAnswers.push_back(fileOfB);
        linkLossClick(window->cmdSave);
        ASSERT_TRUE(QFile::exists(fileOfB));
        deleteTopLevelWindows();
    }
    // Each case ends over the link to B with a window whose values are not of this link: a new
    // window's defaults, refused as defaults, or A's values, refused as read over another link.
    const QString defaultsRefused = TorqueCal::DefaultsRefusedText(
        {"Clockwise Offset", "Anti-Clockwise Offset", "Clockwise Scale", "Anti-Clockwise Scale", "Normalisation Factor",
         "ADC Gain selection"},
        false);
    const struct {
        const char* name;
        std::function<frmTorqueCal*()> open;
        QString refusal;
    } cases[] = {
        {"a new window after a Load in an earlier one",
         [&] {
             frmTorqueCal* earlier = linkLossTorqueCal();
             boxes.fileAnswers.push_back(fileOfB);
             linkLossClick(earlier->CmdLoad);
             earlier->close();
             return linkLossTorqueCal();
         },
         defaultsRefused},
        {"a new window after a Get in an earlier one",
         [] {
             frmTorqueCal* earlier = linkLossTorqueCal();
             linkLossClick(earlier->cmdGet);
             earlier->close();
             return linkLossTorqueCal();
         },
         defaultsRefused},
        {"values of A, then a log-in to B and a Get Settings",
         [&] {
             sim::SetTorqueCalibration(sim.model(), valuesOfA);
             frmTorqueCal* window = linkLossTorqueCal();
             linkLossClick(window->cmdGet);
             sim::SetTorqueCalibration(sim.model(), valuesOfB);
             LinkState::Clear();
             linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
             return window;
         },
         LinkGate::ReadBeforeSendingText(LinkGate::Read::TorqueCalibration)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkState::Clear();  // a log-in to B
        resetConfigurationState();
        frmTorqueCal* window = c.open();
        expectRefused(*this, window->cmdSend, c.refusal);
        EXPECT_EQ(sim::TorqueCalibrationOf(sim.model()), valuesOfB) << "B keeps its values";

        // Saved into the shared image after the EEPROM page read B's, they do not reach B with it.
        auto* page = linkLossShown(new frmSoftware);
        page->chkCalibration->setChecked(true);
        linkLossClick(page->CmdGet);
        boxes.fileAnswers.push_back(session.env.filePath(QStringLiteral("saved.ucf")));
        linkLossClick(window->cmdSave);
        boxes.fileAnswers.clear();  // the file a refused Save never asked for
        expectSent(*this, page->cmdSend, LinkGate::Read::EepromImage);
        EXPECT_EQ(sim::TorqueCalibrationOf(sim.model()), valuesOfB) << "B's own values back";

        // Its own Get vouches for what it shows.
        linkLossClick(window->cmdGet);
        expectSent(*this, window->cmdSend, LinkGate::Read::TorqueCalibration);
        EXPECT_EQ(sim::TorqueCalibrationOf(sim.model()), valuesOfB);
        deleteTopLevelWindows();
        Pages::reset();
    }

    // A file of B's loaded in the window itself is the user's choice: Set sends its values.
    LinkState::Clear();
    sim::SetTorqueCalibration(sim.model(), valuesOfA);
    frmTorqueCal* window = linkLossTorqueCal();
    boxes.fileAnswers.push_back(fileOfB);
    linkLossClick(window->CmdLoad);
    expectSent(*this, window->cmdSend, LinkGate::Read::TorqueCalibration);
    EXPECT_EQ(sim::TorqueCalibrationOf(sim.model()), valuesOfB);
}

// The data logger's stroke constant read from one actuator never goes into the next: after a new
// log-in to another actuator, Zero Datalog Data writes back that actuator's own constant (read
// over the new link), not the one the page read before.
TEST_F(LinkLoss, TheDataLoggersClearWritesNoConstantOfAnEarlierLink) {
    link.dieAfter = 1 << 30;  // the link stays whole
    sim.model().ram[35] = 42;
    sim::ActuatorSim second;
    second.model().setVersion("V205");
    sim::FillDemoDatalog(second);
    second.model().ram[35] = 0;
    DyingLink secondLink{second};
    secondLink.dieAfter = 1 << 30;

    auto* page = linkLossShown(new frmDatalog);
    page->txtFileName->setText(file());
    linkLossClick(page->cmdGet);
    ASSERT_EQ(page->lblStatus->text(), QStringLiteral("Data Loaded"));
    ASSERT_EQ(page->txtTimeConst->text(), QStringLiteral("42"));

    // A new log-in, over a link to the second actuator.
    LinkState::Clear();
    CommsLinks::serialLinkUnloaded(&link);
    active = &secondLink;
    const int firstWrites = link.writes;
    boxes.messages.clear();
    boxes.answers.assign(1, platform::MsgResult::Yes);
    linkLossClick(page->cmdClear);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Do you really want to clear ALL datalogger data?")});
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Data Cleared"));
    EXPECT_EQ(link.writes, firstWrites) << "nothing went to the first actuator";
    EXPECT_GT(secondLink.writes, 0);
    EXPECT_EQ(second.model().ram[35], 0) << "the second actuator keeps its own constant";
    EXPECT_EQ(page->txtTimeConst->text(), QStringLiteral("0"));
    CommsLinks::serialLinkUnloaded(&secondLink);
    active = &link;
}

// A new modem call is a new link: Disconnect in the Communications window and Dial again, under
// the same log-in, and what was read over the first call is not sent over the second (the number
// dialled may reach another actuator). Each kind of read is forgotten; a Get over the new call
// lets the Send go again. The modem's words reach the window as its receive path hands them on.
TEST_F(LinkLoss, ANewModemCallForgetsEveryRead) {
    const ReadOverThisLinkRow rows[] = {
        readRow<frmConfigure>("configuration", &frmConfigure::cmdGetFromZR, &frmConfigure::cmdSendToZR),
        torqueCalibrationRow(),
    };
    link.dieAfter = 1 << 30;  // the link stays whole
    CommDef::ConnectMode = 2;
    CommDef::UsbIrdaMode = false;
    const struct QuickDialling {
        ~QuickDialling() { ModemDialling::reset(); }
    } quickDialling;
    ModemDialling::Timings& t = ModemDialling::timings();
    t.answerWaitMs = 50;
    t.hangupPauseMs = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LinkState::Clear();
        resetConfigurationState();
        auto* panel = new Comms;  // the Communications window of the call
        panel->tmrCommsRetry.stop();  // its port is the test's link
        panel->ProcessModemMsg("\r\nCONNECT 9600\r\n");  // the log-in's call
        auto [get, send] = row.open();
        linkLossClick(get);
        expectSent(*this, send, refusalOf(row));  // the Get read over the first call

        panel->cmdHangUp->click();
        panel->ProcessModemMsg("\r\nOK\r\n");  // the hang-up's answer
        QTimer::singleShot(0, panel, [panel] { panel->ProcessModemMsg("\r\nOK\r\n"); });  // the init's answer
        panel->cmdDial->click();
        ASSERT_EQ(panel->lblStatus[1]->text(), QStringLiteral("DIALLING"));
        panel->ProcessModemMsg("\r\nCONNECT 9600\r\n");
        ASSERT_TRUE(panel->modemCallUp());

        expectRefused(*this, send, refusalOf(row));
        linkLossClick(get);
        expectSent(*this, send, refusalOf(row));
        deleteTopLevelWindows();
        Pages::reset();
    }
}

}  // namespace
