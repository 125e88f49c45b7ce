// The event monitor's playback on the page: a 15-record spool file stepped through with the
// buttons, the slider and the replay; the searches for a change of the chosen signal; the jump
// dialog; the zero mark on spool records and data-log events; and the event CSV of a data log
// fetched from the simulated actuator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTime>
#include <QTimer>

#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/CommDef.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/JumpDat.h"
#include "app/common/SessionState.h"
#include "app/common/TorqueDefs.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/pages/datalog/DfgFile.h"
#include "app/pages/monitor/EventCsv.h"
#include "app/pages/monitor/SpoolFile.h"
#include "app/pages/monitor/dlgJumpCondition.h"
#include "app/pages/monitor/frmSpool.h"
#include "app/session/ClickLabel.h"
#include "platform/Beep.h"
#include "sim/ActuatorDatalog.h"
#include "sim/ActuatorSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {

using platform::MsgResult;

constexpr int kRecords = 15;
constexpr int kLocal = 6;        // status A bit 6: set in records 1-14, clear in 15
constexpr int kRemoteOpen = 0;   // status A bit 0: set in record 1 only
constexpr int kRemoteStop = 2;   // never set
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kPaleYellow(0xFF, 0xFF, 0xC0);

class PlaybackPage : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        TorqueDefs::reset();
        JumpDat::reset();
        JumpDat::JumpBit = JumpDat::kNoJumpBit;
        SpoolDefs::reset();
        platform::setBeepHook([this] { ++beeps; });
        UserDefs::CurrentUserType = QStringLiteral("Commissioning");
        UserDefs::LoggedInUser = QStringLiteral("Ann");
        // The valve-fault file goes to the per-user data folder: here, inside the test's folder.
        dataHomeBefore = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(env.filePath(QStringLiteral("data"))));
    }
    void TearDown() override {
        platform::setBeepHook({});
        qputenv("XDG_DATA_HOME", dataHomeBefore);
        SessionState::UnloadingPages = false;
        CommsLinks::reset();
        SpoolDefs::reset();
    }

    // A software-type-4 spool file: record i has counter i, position 5 x i %, "Local" set in
    // records 1-14 and "Remote Open" in record 1.
    QString writeSpoolFile() {
        const QString path = env.filePath(QStringLiteral("run.spl"));
        SpoolFile::SpoolWriter writer;
        SpoolFile::SpoolHeader header;
        header.softwareType = 4;
        EXPECT_FALSE(writer.Open(path, header));
        for (int i = 1; i <= kRecords; ++i) {
            SpoolRecord r{};
            r.ClockCount0 = std::uint8_t(i);
            r.PositionPercent = std::uint8_t(5 * i);
            r.StatusA = std::uint8_t((i < kRecords ? 1 << kLocal : 0) | (i == 1 ? 1 << kRemoteOpen : 0));
            EXPECT_FALSE(writer.Append(r));
        }
        writer.Close();
        return path;
    }

    std::unique_ptr<frmSpool> openPage() {
        auto page = std::make_unique<frmSpool>();
        page->show();
        return page;
    }
    std::unique_ptr<frmSpool> viewSpoolFile() {
        const QString path = writeSpoolFile();
        auto page = openPage();
        page->txtFileName->setText(path);
        page->OptMode[1]->click();  // View File loads the named file
        return page;
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static QString percent(int p) { return QStringLiteral(" %1%").arg(p); }

    // Once the jump dialog is open it runs `act` and is then closed, if still open.
    static void whenDialogOpens(std::function<void(dlgJumpCondition&)> act) {
        auto* watch = new QTimer;
        watch->setInterval(0);
        QObject::connect(watch, &QTimer::timeout, [watch, act] {
            auto* dialog = qobject_cast<dlgJumpCondition*>(QApplication::activeModalWidget());
            if (!dialog) return;
            watch->stop();
            watch->deleteLater();
            act(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        watch->start();
    }

    TempEnvironment env;
    MsgBoxRecorder boxes;
    int beeps = 0;
    QByteArray dataHomeBefore;
};

TEST_F(PlaybackPage, StepsAndSliderMoveThroughASpoolFile) {
    auto page = viewSpoolFile();
    ASSERT_EQ(page->PlaybackLast, kRecords);
    EXPECT_EQ(page->sldPlayback->maximum(), kRecords);
    EXPECT_EQ(page->sldPlayback->pageStep(), 2);
    for (QWidget* w : std::initializer_list<QWidget*>{page->cmdBack, page->cmdNext, page->cmdJumpBack, page->cmdJumpForwards,
                                                      page->cmdRunStop, page->sldPlayback, page->cmdMarkZero, page->cmdJumpNext,
                                                      page->cmdJumpPrevious, page->cmdSetJump, page->lblJump})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(page->lblPosition->text(), percent(5));
    EXPECT_FALSE(page->cmdReportExcel->isVisible()) << "a spool file has no events to export";

    struct Case {
        QPushButton* frmSpool::*button;
        long long from, to;
        bool beep;
    };
    const Case cases[] = {
        {&frmSpool::cmdJumpForwards, 5, 15, true},  {&frmSpool::cmdJumpForwards, 4, 14, false},
        {&frmSpool::cmdJumpBack, 10, 1, true},      {&frmSpool::cmdJumpBack, 11, 1, false},
        {&frmSpool::cmdNext, 15, 15, true},         {&frmSpool::cmdNext, 7, 8, false},
        {&frmSpool::cmdBack, 1, 1, true},           {&frmSpool::cmdBack, 7, 6, false},
    };
    for (const Case& c : cases) {
        page->PlaybackIndex = c.from;
        beeps = 0;
        click(page.get()->*c.button);
        const std::string what = (page.get()->*c.button)->text().toStdString() + " from " + std::to_string(c.from);
        EXPECT_EQ(page->PlaybackIndex, c.to) << what;
        EXPECT_EQ(beeps, c.beep ? 1 : 0) << what;
        EXPECT_EQ(page->lblEvent->text(), QString::number(c.to)) << what;
        EXPECT_EQ(page->sldPlayback->value(), c.to) << what;
        EXPECT_EQ(page->lblPosition->text(), percent(5 * int(c.to))) << what;
    }

    page->sldPlayback->setValue(12);
    EXPECT_EQ(page->PlaybackIndex, 12);
    EXPECT_EQ(page->lblEvent->text(), QStringLiteral("12"));
    EXPECT_EQ(page->lblPosition->text(), percent(60));

    // An index the slider cannot show falls back to the first record.
    page->PlaybackIndex = 40;
    page->ShowCurrentRecord();
    EXPECT_EQ(page->PlaybackIndex, 1);
    EXPECT_EQ(page->lblPosition->text(), percent(5));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

// Spool records carry no encoder count: with the actuator's full-stroke count known, their
// position works out far below 0 %, so the label shows the position byte.
TEST_F(PlaybackPage, SpoolRecordsShowTheirPositionByte) {
    TorqueDefs::PositionData = {0xB0, 0x04, 0x1A};  // a span of 1200 counts
    auto page = viewSpoolFile();
    EXPECT_EQ(page->lblPosition->text(), percent(5));
    click(page->cmdNext);
    EXPECT_EQ(page->lblPosition->text(), percent(10));
}

TEST_F(PlaybackPage, TheSliderBeepsWithoutAFile) {
    auto page = openPage();
    ASSERT_EQ(page->txtFileName->text(), QStringLiteral("No File Selected"));
    page->PlaybackIndex = 1;
    page->sldPlayback->setMaximum(10);
    page->sldPlayback->setValue(3);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(page->PlaybackIndex, 1);
}

TEST_F(PlaybackPage, ReplayWrapsAndStopsWithThePage) {
    SessionState::UnloadingPages = true;  // as a log-out unloads it: the program goes on
    auto page = viewSpoolFile();
    click(page->cmdRunStop);
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Stop"));
    EXPECT_EQ(page->cmdRunStop->palette().color(QPalette::Button), QColor(0xFF, 0, 0));
    EXPECT_TRUE(page->tmrReplay->isActive());
    EXPECT_EQ(page->tmrReplay->interval(), 250);
    page->tmrReplay_Timer();
    EXPECT_EQ(page->PlaybackIndex, 2);
    page->PlaybackIndex = kRecords;
    page->tmrReplay_Timer();
    EXPECT_EQ(page->PlaybackIndex, 1) << "after the last record the replay starts again";
    EXPECT_EQ(beeps, 0);
    click(page->cmdRunStop);
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Replay"));
    EXPECT_EQ(page->cmdRunStop->palette().color(QPalette::Button), QColor(0, 0xC0, 0xC0));
    EXPECT_FALSE(page->tmrReplay->isActive());

    // Leaving View File stops it, and so does closing the page.
    click(page->cmdRunStop);
    page->OptMode[0]->click();
    EXPECT_FALSE(page->tmrReplay->isActive());
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Replay"));
    page->txtFileName->setText(env.filePath(QStringLiteral("run.spl")));
    page->OptMode[1]->click();
    click(page->cmdRunStop);
    ASSERT_TRUE(page->tmrReplay->isActive());
    page->close();
    EXPECT_FALSE(page->tmrReplay->isActive());
    page.release();  // closing deleted it
}

TEST_F(PlaybackPage, SearchesFindTheNextAndPreviousChange) {
    auto page = viewSpoolFile();
    const QString file = page->txtFileName->text();
    JumpDat::JumpBit = kLocal;
    click(page->cmdJumpNext);
    EXPECT_EQ(page->PlaybackIndex, 15) << "a change at the last record is found";
    EXPECT_EQ(page->lblPosition->text(), percent(75));
    click(page->cmdJumpPrevious);
    EXPECT_EQ(page->PlaybackIndex, 14);

    JumpDat::JumpBit = kRemoteOpen;
    page->PlaybackIndex = 15;
    page->ShowCurrentRecord();
    click(page->cmdJumpPrevious);
    EXPECT_EQ(page->PlaybackIndex, 1) << "a change at the first record is found going back";
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();

    // None found: the message, and the shown record stays.
    JumpDat::JumpBit = kLocal;
    page->PlaybackIndex = 15;
    page->ShowCurrentRecord();
    click(page->cmdJumpNext);
    EXPECT_EQ(page->PlaybackIndex, 15);
    JumpDat::JumpBit = kRemoteStop;
    page->PlaybackIndex = 8;
    page->ShowCurrentRecord();
    click(page->cmdJumpPrevious);
    EXPECT_EQ(page->PlaybackIndex, 8);
    EXPECT_EQ(page->lblPosition->text(), percent(40));
    EXPECT_EQ(page->lblEvent->text(), QStringLiteral("8"));
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("No later changes in state of Local found in file ") + file,
                                          QStringLiteral("No previous changes in state of Remote Maintain/Stop found in file ") + file}));
}

TEST_F(PlaybackPage, JumpButtonsStopTheReplayAndAskForASignal) {
    auto page = viewSpoolFile();
    click(page->cmdRunStop);
    bool dialogOpened = false;
    whenDialogOpens([&](dlgJumpCondition&) { dialogOpened = true; });
    click(page->cmdJumpNext);
    EXPECT_FALSE(page->tmrReplay->isActive());
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Playback stopped for jump mode"), QStringLiteral("Please select a jump condition first")}));
    EXPECT_TRUE(dialogOpened);
    EXPECT_EQ(page->PlaybackIndex, 1);

    // A stored choice that names no signal is reported once, not for every record.
    boxes.messages.clear();
    JumpDat::JumpBit = 50;
    click(page->cmdJumpNext);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Unexpected Jumpbit value - Error 98237 Value:50")});
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(page->PlaybackIndex, 1);
    boxes.messages.clear();
    JumpDat::JumpBit = JumpDat::kNoJumpBit;
    EXPECT_FALSE(page->GetJumpBit());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Unexpected Jumpbit value (NOBITSET) - Error 983274")});
}

TEST_F(PlaybackPage, TheJumpDialogSelectsAndDeselects) {
    JumpDat::JumpBit = 5;
    {
        dlgJumpCondition dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Jump To Change Of Signal"));
        for (int i = 0; i < JumpDat::kJumpConditionCount; ++i) {
            EXPECT_EQ(dialog.lblStat[std::size_t(i)]->text(), JumpDat::JumpConditionNames[std::size_t(i)]) << i;
            EXPECT_EQ(dialog.lblStat[std::size_t(i)]->palette().color(QPalette::Window), i == 5 ? kYellow : kPaleYellow) << i;
        }
        dialog.show();
        EXPECT_FALSE(dialog.lblStat[35]->isVisible());
        EXPECT_FALSE(dialog.lblStat[39]->isVisible());
        EXPECT_TRUE(dialog.lblStat[38]->isVisible());
        QTest::mouseClick(dialog.lblStat[9], Qt::LeftButton);
        EXPECT_EQ(JumpDat::JumpBit, 9);
        EXPECT_EQ(dialog.lblStat[9]->palette().color(QPalette::Window), kYellow);
        EXPECT_EQ(dialog.lblStat[5]->palette().color(QPalette::Window), kPaleYellow);
        QTest::mouseClick(dialog.lblStat[9], Qt::LeftButton);
        EXPECT_EQ(JumpDat::JumpBit, JumpDat::kNoJumpBit);
        for (int i = 0; i < JumpDat::kJumpConditionCount; ++i)
            EXPECT_EQ(dialog.lblStat[std::size_t(i)]->palette().color(QPalette::Window), kPaleYellow) << i;
    }

    // Through the page: the choice shows in the jump label; "OK" keeps it.
    auto page = viewSpoolFile();
    whenDialogOpens([](dlgJumpCondition& d) {
        d.lblStat_Click(3);
        d.cmdOK->click();
    });
    click(page->cmdSetJump);
    EXPECT_EQ(JumpDat::JumpBit, 3);
    EXPECT_EQ(page->lblJump->text(), QStringLiteral("ESD"));
    whenDialogOpens([](dlgJumpCondition& d) { d.lblStat_Click(3); });
    QTest::mouseClick(page->lblJump, Qt::LeftButton);  // the label opens it too
    EXPECT_EQ(JumpDat::JumpBit, JumpDat::kNoJumpBit);
    EXPECT_EQ(page->lblJump->text(), QStringLiteral("No Jump Condition Selected"));
}

TEST_F(PlaybackPage, MarkOnSpoolRecordsAndDatalogEvents) {
    auto page = viewSpoolFile();
    page->PlaybackIndex = 5;
    page->ShowCurrentRecord();
    click(page->cmdMarkZero);
    EXPECT_EQ(page->MarkTime, 5.0) << "a spool record's counter";
    EXPECT_EQ(page->cmdMarkZero->text(), QStringLiteral("Clear"));
    EXPECT_EQ(page->cmdMarkZero->palette().color(QPalette::Button), QColor(0xFF, 0, 0));
    EXPECT_EQ(page->lblTime->text(), QStringLiteral("000h : 00m : 00s"));
    click(page->cmdJumpForwards);  // to record 15, ten counts (2.5 s) later
    EXPECT_EQ(page->MarkTime, 5.0) << "the mark stays while stepping";
    EXPECT_NE(page->lblTime->text(), QStringLiteral("000h : 00m : 00s"));
    click(page->cmdMarkZero);
    EXPECT_EQ(page->MarkTime, 0.0);
    EXPECT_EQ(page->cmdMarkZero->text(), QStringLiteral("Mark"));

    // A mark belongs to its file: loading another one clears it.
    click(page->cmdMarkZero);
    ASSERT_NE(page->MarkTime, 0.0);
    page->txtFileName->setText(writeSpoolFile());
    page->LoadSpoolFile();
    EXPECT_EQ(page->MarkTime, 0.0);
    EXPECT_EQ(page->cmdMarkZero->text(), QStringLiteral("Mark"));

    // A data-log event: whole seconds of its clock count, by software generation.
    page->FileKind = 2;
    SpoolDefs::SpoolDat = SpoolRecord{};
    SpoolDefs::SpoolDat.ClockCount0 = 0xA0;  // 4000 counts
    SpoolDefs::SpoolDat.ClockCount1 = 0x0F;
    for (const auto& [type, seconds] : {std::pair{4, 1000.0}, std::pair{3, 976.0}, std::pair{1, 976.0}}) {
        GlobalsAndDefs::MainSoftwareType = std::int16_t(type);
        page->cmdMarkZero_Click();
        EXPECT_EQ(page->MarkTime, seconds) << "type " << type;
        page->cmdMarkZero_Click();
    }

    // Nothing loaded: the message; the button reads "Clear" and the mark is unchanged.
    page->FileKind = 0;
    page->cmdMarkZero_Click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("ERROR 97374512 - attempt to mark zero while not in playback mode")});
    EXPECT_EQ(page->cmdMarkZero->text(), QStringLiteral("Clear"));
    EXPECT_EQ(page->MarkTime, 0.0);
}

TEST_F(PlaybackPage, ADataLogWithoutPointerCannotBeShownOrSearched) {
    auto page = viewSpoolFile();
    click(page->cmdRunStop);
    page->ClearBlockData();
    BlockDefsAndFuncs::BlockDat.DatalogPointer = {0, 0, 0};
    page->FileKind = 2;
    page->tmrReplay_Timer();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Error can't update display: 0")});
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("No pointer data (Block E0 missing)"));
    EXPECT_FALSE(page->tmrReplay->isActive()) << "a failed display stops the replay";
    JumpDat::JumpBit = kLocal;
    beeps = 0;
    click(page->cmdJumpNext);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(boxes.texts().size(), 1);
}

// --- Files the page views or saves ---

// A run that received nothing leaves a header-only spool file: it loads with no record to show
// and the playback controls hidden, without a message.
TEST_F(PlaybackPage, AHeaderOnlySpoolFileLoadsWithNothingToPlay) {
    const QString path = env.filePath(QStringLiteral("empty.spl"));
    {
        SpoolFile::SpoolWriter writer;
        SpoolFile::SpoolHeader header;
        header.softwareType = 4;
        ASSERT_FALSE(writer.Open(path, header));
    }
    auto page = openPage();
    page->txtFileName->setText(path);
    page->OptMode[1]->click();
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(page->PlaybackLast, 0);
    EXPECT_EQ(page->lblLastEvent->text(), QStringLiteral("0"));
    for (QWidget* w : std::initializer_list<QWidget*>{page->cmdBack, page->cmdNext, page->cmdRunStop, page->sldPlayback})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(page->txtFileName->text(), path);
}

// A file that shows no record after one that did: every indicator the earlier file lit goes
// back to its unlit look. A header-only file still shows its own relay settings and remote
// source; a file that could not be read shows nothing of the earlier file at all.
TEST_F(PlaybackPage, AFileWithNoRecordToShowClearsTheEarlierFilesIndicators) {
    const QString good = env.filePath(QStringLiteral("lit.spl"));
    {
        SpoolFile::SpoolWriter writer;
        SpoolFile::SpoolHeader header;
        header.softwareType = 4;
        header.controlConfiguration = 3u << 11;       // "Analogue - Trevolant"
        header.relaySettings = {2, 2, 2, 2, 2, 2, 2, 2};  // trip-on index 1, normally open
        ASSERT_FALSE(writer.Open(good, header));
        SpoolRecord r{};
        r.PositionPercent = 70;
        r.TorquePercent = 80;
        r.Temperature = 25;
        r.StatusB = 0x02;      // open limit
        r.StatusE = 0x07;      // all three alarms
        r.RelayStatus = 0xFF;  // every relay energised: every contact made
        ASSERT_FALSE(writer.Append(r));
        ASSERT_FALSE(writer.Close());
    }
    const QString headerOnly = env.filePath(QStringLiteral("empty.spl"));
    {
        SpoolFile::SpoolWriter writer;
        SpoolFile::SpoolHeader header;
        header.softwareType = 4;
        ASSERT_FALSE(writer.Open(headerOnly, header));
        ASSERT_FALSE(writer.Close());
    }
    const QString damaged = env.filePath(QStringLiteral("short.spl"));
    env.writeFile(QStringLiteral("short.spl"), QByteArray(10, '\x55'));
    const QString damagedLog = env.filePath(QStringLiteral("short.dfg"));
    env.writeFile(QStringLiteral("short.dfg"), QByteArray("not a data log"));

    const struct {
        const char* what;
        QString path;
        bool headerShown;  // its relay settings and remote source replace the earlier file's
    } cases[] = {
        {"header-only spool file", headerOnly, true},
        {"damaged spool file", damaged, false},
        {"damaged data log", damagedLog, false},
        {"missing file", env.filePath(QStringLiteral("gone.spl")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto page = openPage();
        page->txtFileName->setText(good);
        page->OptMode[1]->click();
        ASSERT_EQ(page->lblTorque->text(), percent(80));
        ASSERT_EQ(page->lblAlarm[0]->text(), QStringLiteral("Control Active"));
        ASSERT_TRUE(page->relays[0]->on());

        page->txtFileName->setText(c.path);
        page->OptMode[1]->click();

        EXPECT_EQ(page->lblPosition->text(), QStringLiteral("?"));
        EXPECT_EQ(page->lblTorque->text(), QStringLiteral("?"));
        EXPECT_EQ(page->shpTorque->coverHeight(), page->shpTorque->height()) << "the torque bar empty";
        EXPECT_EQ(page->shpPosit->coverHeight(), page->shpPosit->height()) << "the position bar empty";
        EXPECT_EQ(page->lblProcessorTemp->text(), QStringLiteral("?"));
        EXPECT_EQ(page->lblAlarm[0]->text(), QStringLiteral("Control Status"));
        EXPECT_EQ(page->lblAlarm[1]->text(), QStringLiteral("Actuator Status"));
        EXPECT_EQ(page->lblAlarm[2]->text(), QStringLiteral("Valve Status"));
        EXPECT_EQ(page->lblAlarm[0]->palette().color(QPalette::Window), kPaleYellow);
        EXPECT_EQ(page->lblStatMon[10]->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80)) << "open limit unlit";
        for (int i = 0; i < 8; ++i) {
            EXPECT_FALSE(page->relays[std::size_t(i)]->on()) << "relay " << i;
            EXPECT_EQ(page->relays[std::size_t(i)]->arm(), 0) << "relay " << i;
        }
        EXPECT_EQ(page->lblStatMon[25]->text(),
                  c.headerShown ? QStringLiteral("Remote Control Disabled") : QStringLiteral("??"));
        EXPECT_EQ(page->lblRelTrig[0]->text(),
                  c.headerShown ? StatusDisplay::RelayTripText(0) : QStringLiteral("Relay Trigger"));
        EXPECT_FALSE(page->cmdNext->isVisible());
        EXPECT_EQ(page->lblLastEvent->text(), QStringLiteral("0"));
        boxes.messages.clear();
    }
}

// A data log of an earlier generation viewed when the page opens on it (no file dialog chose
// it): its events take the data-log temperature rule.
TEST_F(PlaybackPage, AnEarlierGenerationLogNamedAtOpeningShowsItsEventTemperature) {
    BlockStore store;
    for (int block = 0; block < 2; ++block)
        for (int event = 0; event < 8; ++event) {
            store.Block[std::size_t(block)][std::size_t(1 + 16 * event + 14)] = 0xA4;  // Temperature
            store.Block[std::size_t(block)][std::size_t(1 + 16 * event + 15)] = 0x01;  // LedFlags: high byte
        }
    for (int b = 0; b < 256; ++b) store.Block[std::size_t(b)][0] = std::uint8_t(b);
    store.DatalogPointer = {0, 1, 0};
    store.Block[0xE0][1] = 0;  // offset, current block, wrapped
    store.Block[0xE0][2] = 1;
    store.Block[0xE0][3] = 0;
    DfgFile::DfgHeader header;
    header.softwareType = 2;
    const QString path = env.filePath(QStringLiteral("older.dfg"));
    ASSERT_EQ(DfgFile::WriteDfgFile(path, header, store, DfgFile::DfgVariant::EventMonitor).status, DfgFile::WriteResult::Status::Saved);

    auto page = openPage();
    page->txtFileName->setText(path);
    page->OptMode[1]->click();
    EXPECT_EQ(boxes.texts(), QStringList{});
    ASSERT_EQ(page->PlaybackLast, 8);
    EXPECT_EQ(page->lblProcessorTemp->text(), QStringLiteral("034 C")) << "180 / 1023 x 0x1A4 - 40";
}

// A spool file saved under a typed name without extension ends in .spl, so it views again.
TEST_F(PlaybackPage, ASpoolFileNamedWithoutExtensionGetsIt) {
    auto page = openPage();
    page->OptMode[0]->click();
    page->chkSaveToFile->setChecked(true);
    boxes.fileAnswers.push_back(env.filePath(QStringLiteral("run1")));
    click(page->cmdFile);
    EXPECT_EQ(page->txtFileName->text(), env.filePath(QStringLiteral("run1.spl")));
    EXPECT_EQ(boxes.fileDialogs.at(0).confirmOverwrite, false) << "the page asks its own replace question";
}

// --- A recorded run played back: one window at a time, and true times ---

// A minute's run as the page records it (software type 2): record i carries counter i, four a
// second; the run's clock was read at noon, so record i's own time is noon + i / 4 s.
class RecordedRunPlayback : public PlaybackPage {
protected:
    static constexpr int kRunRecords = 240;

    std::unique_ptr<frmSpool> viewRecordedRun() {
        const QString path = env.filePath(QStringLiteral("minute.spl"));
        SpoolFile::SpoolWriter writer;
        SpoolFile::SpoolHeader header;
        header.softwareType = 2;
        header.clockSync.PCTime = 46000.5;  // an OLE date at noon
        EXPECT_FALSE(writer.Open(path, header));
        for (int i = 1; i <= kRunRecords; ++i) {
            SpoolRecord r{};
            r.ClockCount0 = std::uint8_t(i & 0xFF);
            r.ClockCount1 = std::uint8_t(i >> 8);
            r.PositionPercent = std::uint8_t(i % 100);
            EXPECT_FALSE(writer.Append(r));
        }
        EXPECT_FALSE(writer.Close());
        auto page = openPage();
        page->txtFileName->setText(path);
        page->OptMode[1]->click();
        return page;
    }
    void showRecord(frmSpool& page, int index) {
        page.sldPlayback->setValue(index);
        ASSERT_EQ(page.PlaybackIndex, index);
    }
    // The seconds of the day of the time the label shows for the record on view (its text ends
    // with HH:mm:ss and the hundredths).
    static double shownSeconds(const frmSpool& page) {
        const QString text = page.lblTime->text();
        const QTime t = QTime::fromString(text.right(11).left(8), QStringLiteral("HH:mm:ss"));
        EXPECT_TRUE(t.isValid()) << text.toStdString();
        return t.msecsSinceStartOfDay() / 1000.0 + text.right(2).toInt() / 100.0;
    }
};

// Every command that takes the file away from view (a file chosen or the choice cancelled, the
// mode changed) stops a running replay before anything else: no replay tick reads the closed
// file behind the file dialog or a message, so no "Error can't update display" box comes.
TEST_F(RecordedRunPlayback, ACommandThatClosesTheFileStopsTheReplayFirst) {
    struct Case {
        const char* name;
        std::function<void(frmSpool&)> command;
        QStringList boxes;
    };
    const QString other = env.filePath(QStringLiteral("other.spl"));
    const Case cases[] = {
        {"Select File, a file chosen",
         [&](frmSpool& page) {
             boxes.fileAnswers.push_back(other);
             click(page.cmdFile);
         },
         {}},
        {"Select File cancelled", [](frmSpool& page) { click(page.cmdFile); }, {QStringLiteral("No File Selected")}},
        {"Real Time chosen", [](frmSpool& page) { page.OptMode[0]->click(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = viewRecordedRun();
        QFile::copy(page->txtFileName->text(), other);
        click(page->cmdRunStop);
        ASSERT_TRUE(page->ReplayRunning());
        // While the dialog or a message is up the user reads it, with the event loop running
        // for several replay ticks.
        QList<bool> replayingWhileUp;
        const auto whileUp = [&] {
            replayingWhileUp << page->ReplayRunning();
            QEventLoop reading;
            QTimer::singleShot(4 * page->tmrReplay->interval(), &reading, &QEventLoop::quit);
            reading.exec();
        };
        boxes.messages.clear();
        boxes.readingMs = 4 * page->tmrReplay->interval();
        boxes.whileFileDialogOpen = whileUp;
        boxes.whileMessageIsUp = [&] { replayingWhileUp << page->ReplayRunning(); };
        c.command(*page);
        boxes.whileFileDialogOpen = {};
        boxes.whileMessageIsUp = {};
        boxes.readingMs = 0;
        EXPECT_FALSE(replayingWhileUp.contains(true)) << "a replay ran behind a window";
        EXPECT_EQ(boxes.texts(), c.boxes);
        EXPECT_FALSE(page->ReplayRunning());
        EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Replay"));
        QFile::remove(other);
    }
}

// A search that finds no change has looked at other records, but the record on view is the one
// Mark marks: it shows 0 s itself, and a record 20 counts later shows 5 s.
TEST_F(RecordedRunPlayback, MarkAfterASearchThatFoundNoChangeMarksTheRecordOnView) {
    constexpr int kNeverSet = 2;  // "Remote Maintain/Stop" is clear in every record
    for (const bool forwards : {false, true}) {
        SCOPED_TRACE(forwards ? "Next" : "Back");
        auto page = viewRecordedRun();
        JumpDat::JumpBit = kNeverSet;
        showRecord(*page, 11);
        boxes.messages.clear();
        click(forwards ? page->cmdJumpNext : page->cmdJumpPrevious);
        ASSERT_EQ(boxes.messages.size(), 1u) << "the search found no change";
        EXPECT_EQ(page->PlaybackIndex, 11);
        EXPECT_EQ(page->lblPosition->text(), percent(11));
        click(page->cmdMarkZero);
        EXPECT_EQ(page->MarkTime, 11.0);
        EXPECT_EQ(page->lblTime->text(), QStringLiteral("000h : 00m : 00s"));
        showRecord(*page, 31);
        EXPECT_EQ(page->lblTime->text(), QStringLiteral("000h : 00m : 05s"));
    }
}

// The time since a mark is the difference of the two records' own times as the page shows them
// (a quarter second a count), whole seconds rounded, "-" before a record ahead of the mark.
TEST_F(RecordedRunPlayback, TheTimeSinceAMarkIsTheDifferenceOfTheRecordsOwnTimes) {
    struct Case {
        int mark, shown;
        double ownTimesApart;  // seconds, from the marked record's shown time to the other's
        const char* sinceMark;
    };
    const Case cases[] = {
        {1, 240, 59.75, "000h : 01m : 00s"},
        {240, 1, -59.75, "-000h : 01m : 00s"},
        {1, 121, 30.0, "000h : 00m : 30s"},
        {100, 141, 10.25, "000h : 00m : 10s"},
    };
    auto page = viewRecordedRun();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mark) + " to " + std::to_string(c.shown));
        showRecord(*page, c.mark);
        const double markedAt = shownSeconds(*page);
        showRecord(*page, c.shown);
        EXPECT_DOUBLE_EQ(shownSeconds(*page) - markedAt, c.ownTimesApart);
        showRecord(*page, c.mark);
        click(page->cmdMarkZero);
        showRecord(*page, c.shown);
        EXPECT_EQ(page->lblTime->text(), QLatin1String(c.sinceMark));
        click(page->cmdMarkZero);  // cleared for the next case
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

// --- The event CSV of a data log fetched from the simulated actuator ---

class EventExport : public PlaybackPage {
protected:
    void SetUp() override {
        PlaybackPage::SetUp();
        CommDef::ConnectMode = 1;
        CommDef::LinkMode = 2;
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
        CommsLinks::setSerialLinkFactory([this] { return &link; });
        sim.model().controlRegisters[110] = 1u << 12;  // standard contacts or Modbus
        sim.model().setVersion("V104");                // software type 3
        sim.model().ram[45] = 0x01;                    // relay S2 normally closed
    }

    // Downloads the actuator's log into log.dfg and views it.
    std::unique_ptr<frmSpool> fetchAndView() {
        auto page = openPage();
        page->OptMode[2]->click();
        boxes.fileAnswers.push_back(env.filePath(QStringLiteral("log.dfg")));
        click(page->cmdFile);
        boxes.answers.push_back(MsgResult::Yes);  // view the saved file
        click(page->cmdGet);
        boxes.messages.clear();
        return page;
    }
    QStringList exportLines(frmSpool& page, const QString& csvPath) {
        boxes.fileAnswers.push_back(csvPath);
        click(page.cmdReportExcel);
        QFile file(csvPath);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    sim::ActuatorSim sim;
    MemoryLink link{sim};
};

TEST_F(EventExport, HeaderAndACraftedEventThroughThePage) {
    sim.model().fillEventLog(20);
    // Event 5: clock count 4000, remote open input made, open limit, relay S2's bit, a valve
    // fault, 55 % and 33 %, a reading of 300 (13 degrees).
    const std::uint8_t crafted[16] = {0, 0, 0, 0xA0, 0x0F, 0, 0, 0x01, 0x02, 0x00, 0x02, 0x04, 55, 33, 0x2C, 0x01};
    std::copy(std::begin(crafted), std::end(crafted), sim.model().logBlocks[0].begin() + 5 * 16);
    auto page = fetchAndView();
    ASSERT_EQ(page->FileKind, 2);
    ASSERT_EQ(page->PlaybackLast, 20);
    ASSERT_TRUE(page->cmdReportExcel->isVisible());
    page->PlaybackIndex = 7;
    page->ShowCurrentRecord();

    const QString csv = env.filePath(QStringLiteral("events.csv"));
    const QStringList lines = exportLines(*page, csv);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Csv File Created Successfully")});
    EXPECT_EQ(boxes.fileDialogs.back().title, QStringLiteral("Select Comma Separated Value File to save"));
    ASSERT_EQ(lines.size(), 1 + 20);
    EXPECT_EQ(lines[0],
              QStringLiteral("\"Time Date\",\"Pos %\",\"Tor %\",\"Temp\",\"R Open\",\"R Close\",\"R Main\",\"R ESD\",\"L Open\","
                             "\"L Close\",\"Local\",\"Rem\",\"Stop\",\"Op lm\",\"Cl lm\",\"Op IL\",\"Cl IL\",\"CW\",\"ACW\",\"Stat\","
                             "\"Int Tmr\",\"MainsOK\",\"PhaseRot\",\"Ext24V\",\"Bat Low\",\"Mon Rel\",\"Tor Trip\",\"Phase Loss\","
                             "\"Col Mov\",\"Stall Tmr\",\"S1NO\",\"S2NC\",\"S3NO\",\"S4NO\",\"S5NO\",\"S6NO\",\"S7NO\",\"S8NO\","
                             "\"Cont F\",\"Act F\",\"Valve F\",\"RC Dis\",\"RC Mbus\",\"RC Cor ProfB FFF\",\"Trev\""));
    // Index 5 of an unwrapped log is event 5: the sixth line.
    EventCsv::EventRecord e{};
    std::copy(std::begin(crafted), std::end(crafted), e.begin());
    EventCsv::PageVariables vars;
    vars.syncSeconds = page->SyncSeconds;
    vars.mainSoftwareType = 3;
    EXPECT_EQ(lines[5], QStringLiteral("\"'") + EventCsv::TimeText(e, vars) +
                            QStringLiteral("\",55,33,\"13\",0,1,1,1,1,1,1,1,1,1,0,0,0,0,0,0,1,0,1,1,0,1,1,0,0,0,"
                                           "0,0,0,0,0,0,0,0,0,0,1,0,1,0,0"));
    EXPECT_EQ(page->PlaybackIndex, 7) << "the export leaves the shown event";
    EXPECT_EQ(page->lblEvent->text(), QStringLiteral("7"));

    QFile valveFaults(EventCsv::ValveFaultFilePath());
    ASSERT_TRUE(valveFaults.open(QIODevice::ReadOnly)) << valveFaults.fileName().toStdString();
    EXPECT_TRUE(valveFaults.readAll().startsWith("Valve Fault occured at : "));
}

TEST_F(EventExport, CancelNoFileAndAnUnwritableValveFaultFile) {
    sim.model().fillEventLog(20);
    std::uint8_t* record = sim.model().logBlocks[0].data() + 3 * 16;
    record[11] = 0x04;  // event 3: a valve fault
    auto page = fetchAndView();

    click(page->cmdReportExcel);  // no answer queued: the dialog is cancelled
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Error - Unable to create csv file")});

    // The per-user data folder cannot be made: the CSV still stands, and the user is told.
    boxes.messages.clear();
    const QString blocker = env.writeFile(QStringLiteral("blocker"), "a file, not a folder");
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker));
    const QStringList lines = exportLines(*page, env.filePath(QStringLiteral("events.csv")));
    EXPECT_EQ(lines.size(), 21);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Unable to add the valve fault lines to ") + EventCsv::ValveFaultFilePath(),
                                          QStringLiteral("Csv File Created Successfully")}));

    // With no file named the button goes away and nothing is asked.
    boxes.messages.clear();
    boxes.fileDialogs.clear();
    page->txtFileName->setText(QStringLiteral("No File Selected"));
    click(page->cmdReportExcel);
    EXPECT_FALSE(page->cmdReportExcel->isVisible());
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(boxes.fileDialogs.empty());
}

}  // namespace
