// The event monitor page against the simulated actuator in memory: a live run of its moving
// status stream saved to a spool file and played back, the start's refusals, the run's ends
// (completion, no data, a lost link, a full disk, a file that could not be created, the page
// closed half-way), the virtual display, the saved settings, and a data-log download viewed as
// events.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>

#include "app/common/CommDef.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/JumpDat.h"
#include "app/common/TorqueDefs.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkState.h"
#include "app/pages/monitor/StatusDisplay.h"
#include "app/pages/monitor/StatusPanels.h"
#include "app/pages/monitor/frmLCD.h"
#include "app/pages/monitor/frmSpool.h"
#include "platform/SettingsStore.h"
#include "sim/ActuatorDatalog.h"
#include "sim/ActuatorSim.h"
#include "tests/monitor/FillingDevice.h"
#include "tests/monitor/MonitorFixture.h"
#include "tests/support/CommsState.h"
#include "platform/EventWait.h"
#include "app/comms/MessageCutter.h"
#include "tests/support/LosingLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/Bytes.h"

namespace {

using platform::MsgResult;


class MonitorPage : public MonitorFixture {
protected:
    void SetUp() override {
        MonitorFixture::SetUp();
        sim.model().controlRegisters[110] = 1u << 12;  // standard contacts
        sim.model().setVersion("V104");                // software type 3: the virtual display works
        sim.statusStream().moving = true;
    }
    void TearDown() override {
        SpoolFile::SpoolWriter::setDeviceFactory({});
        MonitorFixture::TearDown();
    }

    // One quarter second of the run: the actuator sends its next message, the link delivers it,
    // and the page takes it at its next two ticks.
    void quarterSecond(frmSpool& page, bool send = true) {
        if (send && sim.spooling()) sim.spoolTick();
        for (int i = 0; i < 5 && !SpoolDefs::SpoolRecordWaiting; ++i) QCoreApplication::processEvents();
        for (int t = 0; t < 2; ++t) {
            nowMs += 125;
            page.tmrCheckForData_Timer();
        }
    }
};

TEST_F(MonitorPage, LiveRunIsShownSavedAndPlayedBack) {
    auto page = openPage();
    const QString path = env.filePath(QStringLiteral("run.spl"));
    page->chkSaveToFile->click();
    EXPECT_TRUE(page->cmdFile->isVisible());
    boxes.fileAnswers.push_back(path);
    click(page->cmdFile);
    EXPECT_EQ(page->txtFileName->text(), path);

    click(page->cmdStartSpool);
    const QStringList requests = link.takeRequests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.first(), QStringLiteral("01 6E 00 00 00")) << "the control configuration first";
    EXPECT_EQ(requests.last(), QStringLiteral("29 02 28 00 00")) << "10 s: 40 records";
    EXPECT_TRUE(CommDef::SpoolActive);
    EXPECT_FALSE(page->chkSaveToFile->isEnabled()) << "saving cannot be switched off during the run";
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Spool Running..."));
    EXPECT_FALSE(page->cmdStartSpool->isEnabled());
    EXPECT_FALSE(page->fraMode->isEnabled());
    EXPECT_EQ(page->lblStatMon[25]->text(), QStringLiteral("Standard Contacts or Modbus"));

    QStringList positions;
    for (int q = 0; q < 40 && page->run().Running(); ++q) {
        quarterSecond(*page);
        positions << page->lblPosition->text();
    }
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Spool Completed"));
    EXPECT_FALSE(page->run().Running());
    EXPECT_FALSE(CommDef::SpoolActive);
    EXPECT_FALSE(sim.spooling()) << "the actuator's run ended with its 40th message";
    EXPECT_TRUE(page->cmdStartSpool->isEnabled());
    EXPECT_TRUE(page->chkSaveToFile->isEnabled());
    EXPECT_EQ(page->txtSecs->text(), QStringLiteral("10")) << "the run time is back in the box";
    // The valve travelled: from 41 % to 80 %, a percent a record.
    EXPECT_EQ(positions.first(), QStringLiteral(" 41%"));
    EXPECT_EQ(positions.last(), QStringLiteral(" 80%"));
    EXPECT_EQ(page->lblStatMon[3]->text(), QStringLiteral("MOVING ACLKWISE"));
    ASSERT_NE(page->lcdWindow(), nullptr) << "the virtual display follows the live records";
    EXPECT_TRUE(page->lcdWindow()->imgPanel->segmentLit(3, 0));  // digit "8" of 80
    EXPECT_FALSE(boxes.texts().contains(QStringLiteral("Missed Event!")));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 44 + 40 * 20);
    EXPECT_EQ(bytes.left(4), QByteArray(4, '\x33')) << "software type 3";

    // Played back: loaded in View File mode, record 1 shown.
    page->OptMode[1]->click();  // the named file is loaded
    EXPECT_EQ(page->MonitorMode, frmSpool::ViewFile);
    EXPECT_EQ(page->FileKind, 1);
    EXPECT_EQ(page->PlaybackLast, 40);
    EXPECT_EQ(page->PlaybackIndex, 1);
    EXPECT_EQ(page->lblEvent->text(), QStringLiteral("1"));
    EXPECT_EQ(page->lblLastEvent->text(), QStringLiteral("40"));
    EXPECT_EQ(page->lblPosition->text(), QStringLiteral(" 41%"));
    EXPECT_FALSE(page->lblStatus->isVisible());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();

    // Back to Real Time: the file is forgotten.
    page->OptMode[0]->click();
    EXPECT_EQ(page->txtFileName->text(), QStringLiteral("No File Selected"));
    EXPECT_FALSE(page->reader().IsOpen());
}

// The beam broken for a moment in the middle of a record: that record is lost, and once the line
// has been quiet for the gap (nothing waits for a live run's records) the half record is dropped,
// so the next whole record is filed rather than joined to it and rejected.
TEST_F(MonitorPage, ARecordBrokenPartWayCostsOnlyItself) {
    auto page = openPage();
    const QString path = env.filePath(QStringLiteral("broken.spl"));
    page->chkSaveToFile->click();
    boxes.fileAnswers.push_back(path);
    click(page->cmdFile);
    click(page->cmdStartSpool);
    ASSERT_TRUE(page->run().Running());
    sim.faults().breakStreamAfter = 10 * 23 + 10;  // in the 11th record
    sim.faults().breakLastsOneMessage = true;
    for (int q = 0; q < 11; ++q) quarterSecond(*page);
    ASSERT_TRUE(platform::PumpEvents(20 * MessageCutter::kQuietGapMs, [this] { return link.cutter().rxState() == 0; }));
    for (int q = 0; q < 40 && page->run().Running(); ++q) quarterSecond(*page);
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Spool Completed"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(link.log().text().contains(QStringLiteral("Checksum Error")));

    SpoolFile::SpoolReader reader;
    ASSERT_EQ(reader.Open(path).status, SpoolFile::SpoolReader::Status::Loaded);
    EXPECT_EQ(reader.RecordCount(), 39) << "every record but the broken one";
    reader.Close();
}

// The debug box is the wizard mode's, entered at the log-in window, with the wizard's type: a user
// of the file who bears the wizard's name does not see it, nor does a Log In in the wizard mode as
// another user's type.
TEST_F(MonitorPage, TheDebugBoxFollowsTheWizardModeNotAName) {
    const struct {
        const char* name;
        bool wizardMode;
        const char* type;
        bool shown;
    } cases[] = {{"wizard mode", true, "Wizard", true},
                 {"the wizard's name alone", false, "Tazmek Service", false},
                 {"a Log In in the wizard mode as an end user", true, "End User", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserDefs::WizardMode = c.wizardMode;
        UserDefs::LoggedInUser = UserDefs::WizardUserName();
        UserDefs::CurrentUserType = QLatin1String(c.type);
        auto page = openPage();
        EXPECT_EQ(page->txtTextDebug->isVisible(), c.shown);
    }
}

TEST_F(MonitorPage, StartRefusalsSendNoSpoolRequest) {
    auto page = openPage();
    page->chkSaveToFile->click();
    click(page->cmdStartSpool);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Please Select a log file first")});
    EXPECT_TRUE(link.takeRequests().isEmpty());

    page->chkSaveToFile->click();
    page->txtSecs->setText(QStringLiteral("0"));
    click(page->cmdStartSpool);
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Please select a run time greater than zero seconds"));
    for (const QString& r : link.takeRequests()) EXPECT_FALSE(r.startsWith(QStringLiteral("29")));
    EXPECT_FALSE(CommDef::SpoolActive);

    // Off line: the gate answers and nothing happens.
    CommDef::ConnectMode = 0;
    boxes.messages.clear();
    click(page->cmdStartSpool);
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Not Connected...."));
    EXPECT_TRUE(link.takeRequests().isEmpty());
}

// The run time boxes take whole numbers only, as the boxes count a run down: "3.7" seconds
// once started a run that ended after 3. A fraction stops Start with the box named, before any
// request.
TEST_F(MonitorPage, AFractionInARunTimeBoxIsRefusedByName) {
    auto page = openPage();
    const struct {
        QLineEdit* frmSpool::*box;
        const char* text;
        const char* refusal;
    } cases[] = {
        {&frmSpool::txtSecs, "3.7", "Seconds: \"3.7\" is not valid - enter a whole number from 0 to 59."},
        {&frmSpool::txtSecs, "1.5", "Seconds: \"1.5\" is not valid - enter a whole number from 0 to 59."},
        {&frmSpool::txtMins, "0.5", "Minutes: \"0.5\" is not valid - enter a whole number from 0 to 59."},
        {&frmSpool::txtHours, "0.25", "Hours: \"0.25\" is not valid - enter a whole number from 0 to 4."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        page->txtSecs->setText(QStringLiteral("10"));
        page->txtMins->setText(QStringLiteral("00"));
        page->txtHours->setText(QStringLiteral("00"));
        (page.get()->*c.box)->setText(QString::fromLatin1(c.text));
        boxes.messages.clear();
        link.takeRequests();
        click(page->cmdStartSpool);
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromLatin1(c.refusal)});
        EXPECT_TRUE(link.takeRequests().isEmpty());
        EXPECT_FALSE(CommDef::SpoolActive);
        EXPECT_EQ((page.get()->*c.box)->text(), QLatin1String(c.text)) << "kept to be corrected";
    }
}

TEST_F(MonitorPage, OneShotCompletesAtItsRecordWithoutAFile) {
    auto page = openPage();
    page->chkOneShot->click();
    EXPECT_FALSE(page->txtSecs->isVisible());
    click(page->cmdStartSpool);
    EXPECT_EQ(link.takeRequests().last(), QStringLiteral("29 02 01 00 00"));
    quarterSecond(*page);
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Spool Completed"));
    EXPECT_FALSE(CommDef::SpoolActive);
}

TEST_F(MonitorPage, ARunThatReceivesNothingEndsAfterItsStartTimeOut) {
    auto page = openPage();
    click(page->cmdStartSpool);
    ASSERT_TRUE(page->run().Running());
    for (int q = 0; q < SpoolRun::kStartTimeoutTicks / 2; ++q) quarterSecond(*page, false);
    EXPECT_TRUE(page->run().Running());
    quarterSecond(*page, false);
    EXPECT_FALSE(page->run().Running());
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Spool Stopped - no data received"));
    EXPECT_FALSE(CommDef::SpoolActive);
    EXPECT_TRUE(page->cmdStartSpool->isEnabled());
    EXPECT_TRUE(page->imgMainMenu->isEnabled());
}

TEST_F(MonitorPage, AFullDiskStopsTheRunKeepingTheRecordsBeforeIt) {
    auto page = openPage();
    SpoolFile::SpoolWriter::setDeviceFactory([](const QString&) { return std::make_unique<FillingDevice>(44 + 3 * 20); });
    page->chkSaveToFile->click();
    page->txtFileName->setText(env.filePath(QStringLiteral("full.spl")));
    click(page->cmdStartSpool);
    for (int q = 0; q < 6 && page->run().Running(); ++q) quarterSecond(*page);
    EXPECT_FALSE(page->run().Running());
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Spool Stopped - file write failed"));
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].text.contains(QStringLiteral("No space left on device")));
    EXPECT_TRUE(boxes.messages[0].text.contains(QStringLiteral("the 3 records received until then are saved")));
    EXPECT_FALSE(CommDef::SpoolActive);
    EXPECT_FALSE(page->SpoolFileOpen);
}

// A Start whose software version or clock read goes unanswered stops at that read: one message,
// no spool request, no file, and the page ready for the next Start.
TEST_F(MonitorPage, AStartWhoseVersionOrClockReadFailsStopsThereWithOneMessage) {
    const struct {
        const char* function;
        const char* what;
    } monitorStartReads[] = {{"0B", "software version"}, {"20", "actuator clock"}};
    for (const auto& c : monitorStartReads) {
        SCOPED_TRACE(c.what);
        auto page = openPage();
        const QString path = env.filePath(QStringLiteral("start.spl"));
        page->chkSaveToFile->click();
        boxes.fileAnswers.push_back(path);
        click(page->cmdFile);
        boxes.messages.clear();
        link.takeRequests();
        link.lose = [&c](const QByteArray& frame) { return RequestBody(frame).startsWith(QLatin1String(c.function)); };

        click(page->cmdStartSpool);
        link.lose = {};

        const QStringList requests = link.takeRequests();
        ASSERT_FALSE(requests.isEmpty());
        EXPECT_TRUE(requests.last().startsWith(QLatin1String(c.function))) << "nothing after the failed read: "
                                                                           << requests.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(boxes.texts()[0].contains(QLatin1String(c.what)));
        EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Failed spool!"));
        EXPECT_FALSE(page->run().Running());
        EXPECT_FALSE(CommDef::SpoolActive);
        EXPECT_TRUE(page->cmdStartSpool->isEnabled());
        EXPECT_FALSE(QFile::exists(path));
    }
}

// An existing file chosen and agreed to be replaced stays as it was until a whole new one takes
// its place: a start the actuator does not answer and a run that receives nothing leave it; a
// run that receives records replaces it. The replace question is asked once, at the choice.
TEST_F(MonitorPage, AChosenEarlierSpoolFileStaysUntilAWholeRunReplacesIt) {
    auto page = openPage();
    const QString path = env.writeFile(QStringLiteral("old.spl"), "an earlier run");
    page->chkSaveToFile->click();
    const auto chooseAndStart = [&] {
        boxes.messages.clear();
        boxes.fileAnswers.push_back(path);
        boxes.answers.push_back(MsgResult::Yes);
        click(page->cmdFile);
        click(page->cmdStartSpool);
        EXPECT_EQ(boxes.texts().value(0), QStringLiteral("Warning - File already exists. Delete & Replace?"));
    };

    link.lose = [](const QByteArray& frame) { return RequestBody(frame).startsWith(QLatin1String("29")); };
    chooseAndStart();
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Failed spool!"));
    EXPECT_EQ(readAll(path), QByteArray("an earlier run"));
    link.lose = {};

    chooseAndStart();
    ASSERT_TRUE(page->run().Running());
    EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
    for (int q = 0; q <= SpoolRun::kStartTimeoutTicks / 2 && page->run().Running(); ++q) quarterSecond(*page, false);
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Spool Stopped - no data received"));
    EXPECT_EQ(readAll(path), QByteArray("an earlier run"));

    page->txtSecs->setText(QStringLiteral("1"));  // four records
    chooseAndStart();
    for (int q = 0; q < 3; ++q) quarterSecond(*page);
    EXPECT_EQ(readAll(path), QByteArray("an earlier run")) << "replaced only when the run ends";
    quarterSecond(*page);
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Spool Completed"));
    EXPECT_EQ(readAll(path).size(), 44 + 4 * 20);
}

// A recording holds exactly the records the actuator sent over its own run. A run whose link
// goes just after a record reached the page files that record and leaves nothing waiting; a
// record played back afterwards (another actuator's file) and anything an earlier run left are
// not taken by the next run, whose file holds its own 40 records, counted 1 to 40, and nothing of
// the played-back record.
TEST_F(MonitorPage, ARunEndedByALostLinkFilesItsLastRecordAndTheNextRunStartsFromNothing) {
    auto page = openPage();
    page->chkSaveToFile->click();
    const QString lostRun = env.filePath(QStringLiteral("lost.spl"));
    boxes.fileAnswers.push_back(lostRun);
    click(page->cmdFile);
    click(page->cmdStartSpool);
    quarterSecond(*page);
    quarterSecond(*page);
    sim.spoolTick();  // the third record reaches the port, then the link goes
    for (int i = 0; i < 5 && !SpoolDefs::SpoolRecordWaiting; ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(SpoolDefs::SpoolRecordWaiting);
    LinkState::ReportPortError(QSerialPort::ReadError);
    nowMs += 125;
    page->tmrCheckForData_Timer();
    EXPECT_FALSE(page->run().Running());
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Spool Stopped - link lost"));
    EXPECT_FALSE(SpoolDefs::SpoolRecordWaiting) << "nothing is left waiting";
    EXPECT_EQ(boxes.texts(), QStringList{LinkState::NoticeText()});
    SpoolFile::SpoolReader reader;
    ASSERT_EQ(reader.Open(lostRun).status, SpoolFile::SpoolReader::Status::Loaded);
    EXPECT_EQ(reader.RecordCount(), 3) << "the record that arrived before the loss is filed";
    reader.Close();

    // Another actuator's file viewed: its record is shown.
    const QString played = env.filePath(QStringLiteral("other.spl"));
    SpoolRecord shown{};
    shown.PositionCount = {0x12, 0x34, 0x56};
    shown.ClockCount0 = 7;
    shown.PositionPercent = 99;
    {
        SpoolFile::SpoolWriter writer;
        SpoolFile::SpoolHeader header;
        header.softwareType = 4;
        ASSERT_FALSE(writer.Open(played, header));
        ASSERT_FALSE(writer.Append(shown));
        ASSERT_FALSE(writer.Close());
    }
    page->OptMode[1]->click();
    boxes.fileAnswers.push_back(played);
    click(page->cmdFile);
    ASSERT_EQ(page->PlaybackLast, 1);
    EXPECT_EQ(SpoolDefs::SpoolDat, shown);

    // Logged in again, a new run to a new file.
    LinkState::Clear();
    page->OptMode[0]->click();
    const QString newRun = env.filePath(QStringLiteral("new.spl"));
    boxes.fileAnswers.push_back(newRun);
    click(page->cmdFile);
    boxes.messages.clear();
    click(page->cmdStartSpool);
    ASSERT_TRUE(page->run().Running());
    for (int q = 0; q < 45 && page->run().Running(); ++q) quarterSecond(*page);
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Spool Completed"));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(reader.Open(newRun).status, SpoolFile::SpoolReader::Status::Loaded);
    EXPECT_EQ(reader.Header().softwareType, 3);
    ASSERT_EQ(reader.RecordCount(), 40);
    for (int i = 1; i <= 40; ++i) {
        SpoolRecord r;
        ASSERT_TRUE(reader.ReadRecord(i, r));
        EXPECT_EQ(StatusDisplay::SpoolCount(r), i);
        EXPECT_EQ(r.PositionCount, (std::array<std::uint8_t, 3>{})) << "record " << i << " holds none of the played record";
    }
}

// A run whose file cannot be created goes on, shown but not saved, after one message; its end
// says, in the status's room, that nothing was saved, however it ends and however long the
// message stays up: answered at once, the run ends after it; read past the run's end, the run
// ends while it is up, and answering it changes nothing of that end.
TEST_F(MonitorPage, ARunWhoseFileCouldNotBeCreatedSaysAtItsEndThatNothingWasSaved) {
    const struct {
        const char* what;
        std::function<void(frmSpool&)> run;
        QString status;
    } ends[] = {
        {"completed",
         [this](frmSpool& page) {
             for (int q = 0; q < 32 && page.run().Running(); ++q) quarterSecond(page);  // 8 s of a 5 s run
         },
         QStringLiteral("Completed - nothing saved")},
        {"fallen silent",
         [this](frmSpool& page) {
             quarterSecond(page);
             for (int q = 0; q <= SpoolRun::kSilentTicks / 2 && page.run().Running(); ++q) quarterSecond(page, false);
         },
         QStringLiteral("Stopped - nothing saved")},
        {"link lost",
         [this](frmSpool& page) {
             quarterSecond(page);
             LinkState::ReportPortError(QSerialPort::ReadError);
             quarterSecond(page, false);
         },
         QStringLiteral("Link lost - nothing saved")},
    };
    for (const bool answeredAtOnce : {true, false}) {
        for (const auto& end : ends) {
            SCOPED_TRACE(std::string(end.what) + (answeredAtOnce ? ", the message answered at once" : ", while the message is up"));
            LinkState::Clear();
            boxes.messages.clear();
            auto page = openPage();
            page->txtSecs->setText(QStringLiteral("5"));
            page->chkSaveToFile->click();
            const QString path = env.filePath(QStringLiteral("no such folder/run.spl"));
            page->txtFileName->setText(path);
            QString statusAtEnd;
            bool readPastTheEnd = false;  // the first message only: any other is answered at once
            if (!answeredAtOnce) {
                boxes.whileMessageIsUp = [&] {
                    if (std::exchange(readPastTheEnd, true)) return;
                    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("S-Error - not saving"));
                    end.run(*page);
                    EXPECT_FALSE(page->run().Running());
                    statusAtEnd = page->lblStatus->text();
                };
            }
            click(page->cmdStartSpool);
            boxes.whileMessageIsUp = {};
            ASSERT_FALSE(boxes.texts().isEmpty());
            EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Unable to create the spool file"))) << boxes.texts()[0].toStdString();
            if (answeredAtOnce) {
                ASSERT_EQ(boxes.texts().size(), 1);
                ASSERT_TRUE(page->run().Running());
                EXPECT_EQ(page->lblStatus->text(), QStringLiteral("S-Error - not saving"));
                end.run(*page);
            } else {
                EXPECT_EQ(statusAtEnd, end.status) << "the end as the message is read";
                // The loss tells the user once, and nothing else shows.
                const QStringList expected = QLatin1String(end.what) == QLatin1String("link lost")
                                                 ? QStringList{boxes.texts()[0], LinkState::NoticeText()}
                                                 : QStringList{boxes.texts()[0]};
                EXPECT_EQ(boxes.texts(), expected);
            }
            EXPECT_FALSE(page->run().Running());
            EXPECT_EQ(page->lblStatus->text(), end.status);
            EXPECT_LE(page->lblStatus->fontMetrics().horizontalAdvance(end.status), page->lblStatus->contentsRect().width())
                << "the status shows whole";
            EXPECT_FALSE(QFile::exists(path));
        }
    }
}

TEST_F(MonitorPage, ClosingThePageDuringARunClosesTheFileAndTheRun) {
    SessionState::UnloadingPages = true;  // as a log-out unloads it: the program goes on
    auto page = openPage();
    const QString path = env.filePath(QStringLiteral("cut.spl"));
    page->chkSaveToFile->click();
    page->txtFileName->setText(path);
    click(page->cmdStartSpool);
    quarterSecond(*page);
    quarterSecond(*page);
    ASSERT_TRUE(CommDef::SpoolActive);
    page->close();
    EXPECT_FALSE(CommDef::SpoolActive);
    EXPECT_FALSE(page->SpoolFileOpen);
    EXPECT_FALSE(PageOpenFlags::SpoolPageOpen);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), 44 + 2 * 20) << "the records received are in the file";
    page.release();  // closing deleted it
}

// The page closed during a run that replaces a file whose name a folder has taken meanwhile:
// the run's file cannot take that name. One message says so and names the file beside it that
// keeps the run's records, which opens as a spool file.
TEST_F(MonitorPage, ClosingThePageDuringARunReportsAFileThatCouldNotTakeItsName) {
    SessionState::UnloadingPages = true;  // as a log-out unloads it: the program goes on
    auto page = openPage();
    const QString path = env.writeFile(QStringLiteral("taken.spl"), "an earlier run");
    page->chkSaveToFile->click();
    boxes.fileAnswers.push_back(path);
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdFile);
    click(page->cmdStartSpool);
    quarterSecond(*page);
    quarterSecond(*page);
    ASSERT_TRUE(page->run().Running());
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    boxes.messages.clear();

    page->close();
    EXPECT_FALSE(CommDef::SpoolActive);
    EXPECT_FALSE(page->SpoolFileOpen);
    ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QLatin1Char('|')).toStdString();
    const QString text = boxes.messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Unable to save the spool file ("))) << text.toStdString();
    const QStringList kept = QDir(env.path()).entryList({QStringLiteral("taken.unfinished-*.spl")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("the 2 records of this run are kept in ") + QDir(env.path()).filePath(kept[0])))
        << text.toStdString();
    SpoolFile::SpoolReader reader;
    ASSERT_EQ(reader.Open(QDir(env.path()).filePath(kept[0])).status, SpoolFile::SpoolReader::Status::Loaded);
    EXPECT_EQ(reader.RecordCount(), 2);
    page.release();  // closing deleted it
}

TEST_F(MonitorPage, VirtualDisplayOnlyForEarlierGenerations) {
    auto page = openPage();
    GlobalsAndDefs::MainSoftwareType = 4;
    click(page->cmdViewLCDPanel);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Sorry not currently supported for this software version")});
    EXPECT_EQ(page->lcdWindow(), nullptr);

    GlobalsAndDefs::MainSoftwareType = 3;
    SpoolDefs::SpoolDat.LcdDigit1 = 0x3F;
    SpoolDefs::SpoolDat.LcdAnnunciators = 6;
    SpoolDefs::SpoolDat.LcdIcons = 0x80;
    SpoolDefs::SpoolDat.LedFlags = 9;
    page->ShowLCD();
    page->ShowLED();
    frmLCD* lcd = page->lcdWindow();
    ASSERT_NE(lcd, nullptr);
    EXPECT_TRUE(lcd->isVisible());
    EXPECT_TRUE(lcd->OnTop());
    for (int s = 0; s < 6; ++s) EXPECT_TRUE(lcd->imgPanel->segmentLit(1, s));
    EXPECT_FALSE(lcd->imgPanel->segmentLit(1, 6));
    EXPECT_TRUE(lcd->imgPanel->annunciatorX1() && lcd->imgPanel->annunciatorX2() && !lcd->imgPanel->annunciatorY());
    EXPECT_TRUE(lcd->imgPanel->iconLit(8));
    EXPECT_FALSE(lcd->imgPanel->iconLit(1));
    EXPECT_EQ(lcd->imgPanel->lampColour(2), QColor(255, 0, 0));
    EXPECT_EQ(lcd->imgPanel->lampColour(3), QColor(255, 0, 0));
    EXPECT_EQ(lcd->imgPanel->lampColour(0), QColor(0, 0x40, 0));
    click(lcd->cmdHide);
    EXPECT_FALSE(lcd->isVisible());
    page->ShowLCD();
    EXPECT_FALSE(lcd->isVisible()) << "drawing into a hidden display does not show it";

    // Its page gone, the display closes at its next check.
    PageOpenFlags::SpoolPageOpen = false;
    QPointer<frmLCD> gone = lcd;
    lcd->tmrCloseCheck_Timer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

// The virtual display starts centred on the screen, wherever it is first made (its button, or
// the first drawing into it); hidden and shown again it stays where the user put it; closed with
// its close box, the next one starts centred again.
TEST_F(MonitorPage, TheVirtualDisplayStartsCentredOnTheScreen) {
    auto page = openPage();
    GlobalsAndDefs::MainSoftwareType = 3;
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Centred up to the frame the window system adds around it (placed before it is framed).
    const auto expectCentred = [&](const char* how) {
        frmLCD* lcd = page->lcdWindow();
        ASSERT_NE(lcd, nullptr) << how;
        ASSERT_TRUE(lcd->isVisible()) << how;
        const QRect frame = lcd->frameGeometry();
        const QPoint off = frame.center() - screenCentre;
        const QSize margins = frame.size() - lcd->size();
        EXPECT_LE(std::abs(off.x()), margins.width() / 2 + 1) << how << ": frame at " << frame.x() << "," << frame.y();
        EXPECT_LE(std::abs(off.y()), margins.height() / 2 + 1) << how << ": frame at " << frame.x() << "," << frame.y();
    };
    const auto closeByItsCloseBox = [&] {
        QPointer<frmLCD> lcd = page->lcdWindow();
        lcd->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(lcd.isNull());
    };

    page->ShowLCD();
    expectCentred("made by the first drawing");
    frmLCD* lcd = page->lcdWindow();
    const QPoint moved = lcd->pos() + QPoint(-40, 30);
    lcd->move(moved);
    click(lcd->cmdHide);
    click(page->cmdViewLCDPanel);
    EXPECT_EQ(lcd->pos(), moved) << "shown again where the user put it";

    closeByItsCloseBox();
    click(page->cmdViewLCDPanel);
    expectCentred("made by its button after the user closed it");
}

TEST_F(MonitorPage, SettingsAreSavedAndRestored) {
    {
        auto page = openPage();
        page->chkOneShot->click();
        page->txtSecs->setText(QStringLiteral("30"));
        page->txtMins->setText(QStringLiteral("02"));
        JumpDat::JumpBit = 9;
        page->MainMenu_Click();
    }
    EXPECT_EQ(platform::GetSetting(QStringLiteral("Spool Settings"), QStringLiteral("One Shot")), QStringLiteral("1"));
    JumpDat::JumpBit = 999;
    auto page = openPage();
    EXPECT_TRUE(page->chkOneShot->isChecked());
    EXPECT_FALSE(page->txtSecs->isVisible());
    EXPECT_EQ(page->txtSecs->text(), QStringLiteral("30"));
    EXPECT_EQ(page->txtMins->text(), QStringLiteral("02"));
    EXPECT_EQ(JumpDat::JumpBit, 9);

    // A mode of 7 ends the loading there: One-Shot and the boxes keep their design values.
    platform::SaveSetting(QStringLiteral("Spool Settings"), QStringLiteral("Mode"), QStringLiteral("7"));
    page.reset();
    auto fresh = openPage();
    EXPECT_FALSE(fresh->chkOneShot->isChecked());
    EXPECT_EQ(fresh->txtSecs->text(), QStringLiteral("10"));
    EXPECT_TRUE(fresh->OptMode[0]->isChecked());
}

TEST_F(MonitorPage, RunTimeBoxesRefuseOutOfRangeValues) {
    auto page = openPage();
    page->txtSecs->setText(QStringLiteral("60"));
    EXPECT_FALSE(page->txtSecs_Validate());
    EXPECT_EQ(boxes.messages.back().text, QStringLiteral("Please enter a number between 0 and 59"));
    EXPECT_EQ(boxes.messages.back().title, QStringLiteral("Seconds"));
    page->txtSecs->setText(QStringLiteral("4"));
    page->txtMins->setText(QStringLiteral("33"));
    page->txtHours->setText(QStringLiteral("4"));
    EXPECT_FALSE(page->txtHours_Validate());
    EXPECT_EQ(boxes.messages.back().text, QStringLiteral("Total Time must not exceed 4h:33m:03s "));
    page->txtSecs->setText(QStringLiteral("3"));
    EXPECT_TRUE(page->txtHours_Validate());
}

TEST_F(MonitorPage, GetDatalogSavesADataLogThatViewsAsEvents) {
    sim::FillDemoDatalog(sim);
    auto page = openPage();
    page->OptMode[2]->click();
    EXPECT_TRUE(page->cmdGet->isVisible());
    EXPECT_FALSE(page->cmdStartSpool->isVisible());
    const QString path = env.filePath(QStringLiteral("log.dfg"));
    boxes.fileAnswers.push_back(path);
    click(page->cmdFile);
    boxes.answers.push_back(MsgResult::Yes);  // view the saved file
    click(page->cmdGet);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("File Saved - do you want to load and view data?")});
    EXPECT_EQ(page->MonitorMode, frmSpool::ViewFile);
    EXPECT_EQ(page->FileKind, 2);
    EXPECT_EQ(page->PlaybackLast, 1024) << "the demo log has wrapped";
    EXPECT_EQ(page->lblEvent->text(), QStringLiteral("1"));
    EXPECT_NE(page->lblTime->text(), QStringLiteral("00 h : 00 m : 00 s"));
    EXPECT_TRUE(page->cmdGet->isEnabled());
    EXPECT_EQ(page->lcdWindow(), nullptr) << "events are not drawn on the virtual display";
}

// A data-log Get into an existing file chosen for replacing: a header read or a block read that
// goes unanswered saves nothing and the earlier file stays.
TEST_F(MonitorPage, AFailedGetDatalogKeepsTheChosenEarlierFile) {
    sim::FillDemoDatalog(sim);
    for (const char* lost : {"0B 00", "2A"}) {
        SCOPED_TRACE(lost);
        auto page = openPage();
        page->OptMode[2]->click();
        const QString path = env.writeFile(QStringLiteral("old.dfg"), "an earlier log");
        boxes.messages.clear();
        boxes.fileAnswers.push_back(path);
        boxes.answers.push_back(MsgResult::Yes);
        click(page->cmdFile);
        link.lose = [lost](const QByteArray& frame) { return RequestBody(frame).startsWith(QLatin1String(lost)); };
        click(page->cmdGet);
        link.lose = {};
        const QStringList requests = link.takeRequests();
        ASSERT_FALSE(requests.isEmpty());
        EXPECT_TRUE(requests.last().startsWith(QLatin1String(lost))) << requests.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(readAll(path), QByteArray("an earlier log"));
        EXPECT_EQ(page->lblStatus->text(), QStringLiteral("File Not Saved"));
        EXPECT_FALSE(boxes.texts().contains(QStringLiteral("File Saved - do you want to load and view data?")));
        EXPECT_TRUE(page->cmdGet->isEnabled());
    }
}

TEST_F(MonitorPage, ZeroDatalogDataAsksThenClears) {
    auto page = openPage();
    boxes.answers.push_back(MsgResult::No);
    click(page->cmdClear);
    EXPECT_TRUE(link.takeRequests().isEmpty());
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdClear);
    EXPECT_EQ(link.takeRequests(), QStringList{QStringLiteral("2B 00 00 00 00")});
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Data Cleared"));
}

}  // namespace
