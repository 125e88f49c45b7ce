// The data-logger page against a simulated actuator in memory: a whole download saved and read
// back, what reaches the actuator, a download that breaks off, the file buttons, the clearing
// commands and the stroke constant, the tabs by software generation, the hover readouts and the
// reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/common/CommDef.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/TorqueDefs.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkState.h"
#include "app/pages/datalog/ColumnChart.h"
#include "app/pages/datalog/DfgFile.h"
#include "app/pages/datalog/TorqueReferenceFile.h"
#include "app/pages/datalog/frmChoiceXThree.h"
#include "app/pages/datalog/frmDatalog.h"
#include "app/session/ViewerReport.h"
#include "platform/AnsiText.h"
#include "platform/Printing.h"
#include "sim/ActuatorDatalog.h"
#include "sim/ActuatorSim.h"
#include "tests/datalog/DatalogFixtures.h"
#include "tests/support/CommsState.h"
#include "tests/support/LosingLink.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/ScrollBarArrows.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/Bytes.h"

namespace {

using platform::MsgResult;


// A link to the simulated actuator that keeps every frame written and can make the actuator
// fall silent after a chosen request.
class TestLink : public LosingLink {
public:
    explicit TestLink(sim::ActuatorSim& actuator) : LosingLink(actuator), actuator_(actuator) {}
    std::function<bool(const QByteArray&)> silenceAfter;

    void writeBytes(const QByteArray& frame) override {
        LosingLink::writeBytes(frame);
        if (silenceAfter && silenceAfter(frame)) actuator_.faults().silentAlways = true;
    }

private:
    sim::ActuatorSim& actuator_;
};

class DatalogPage : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        TorqueDefs::reset();
        ConfigControlSettings::reset();
        ViewerReport::reset();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // reports must not follow it
        CommDef::ConnectMode = 1;
        CommDef::LinkMode = 2;
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
        CommsLinks::setSerialLinkFactory([this] { return &link; });
        demoActuator();
    }
    // The simulated V205 actuator with its demonstration data log, answering every request.
    void demoActuator() {
        sim.model() = sim::ActuatorModel{};
        sim.faults() = sim::PeerFaults{};
        link.silenceAfter = {};
        sim::FillDemoDatalog(sim);
        sim.model().ram[35] = 42;  // the stroke time constant
        for (int i = 0; i < 8; ++i) sim.model().ram[std::size_t(44 + i + (i >= 4 ? 4 : 0))] = std::uint8_t(0x10 + i);
    }
    void TearDown() override {
        CommsLinks::reset();
        QLocale::setDefault(QLocale::c());
        platform::setPrintHook({});
    }

    std::unique_ptr<frmDatalog> openPage(const char* userType = "Commissioning") {
        UserDefs::CurrentUserType = QString::fromLatin1(userType);
        UserDefs::LoggedInUser = QStringLiteral("Ann");
        const bool generationUnknown = GlobalsAndDefs::MainSoftwareType == 0;
        auto page = std::make_unique<frmDatalog>();
        page->show();
        // Opening with the software generation unknown asks the actuator for its version.
        EXPECT_EQ(link.takeRequests(), generationUnknown ? QStringList{QStringLiteral("0B 00 00 00 00")} : QStringList{});
        return page;
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Types text over what a box holds, key by key, and finishes it with Return when `finish`.
    static void typeInto(QLineEdit& box, const QString& text, bool finish = true) {
        box.setFocus();
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Backspace);
        QTest::keyClicks(&box, text);
        if (finish) QTest::keyClick(&box, Qt::Key_Return);
        QApplication::processEvents();
    }

    // A step of a table's row: the page loads a data-log file, answered with its path.
    using Step = std::function<void(frmDatalog&)>;
    Step loadStep(const QString& path) {
        return [this, path](frmDatalog& page) {
            boxes.fileAnswers.push_back(path);
            click(page.cmdFileLoad);
            ASSERT_EQ(page.lblStatus->text(), QStringLiteral("File Loaded"));
        };
    }

    // Get into a named file, answering the replace question (when asked) with `replace`.
    void getInto(frmDatalog& page, const QString& path, MsgResult replace = MsgResult::Yes) {
        page.txtFileName->setText(path);
        boxes.answers.push_back(replace);
        click(page.cmdGet);
    }

    TempEnvironment env;
    sim::ActuatorSim sim;
    TestLink link{sim};
    MsgBoxRecorder boxes;
};

// --- Get ---

TEST_F(DatalogPage, GetDownloadsSavesAndShowsWhatTheFileHolds) {
    auto page = openPage();
    const QString path = env.filePath(QStringLiteral("pump.dfg"));
    // The command controls stay disabled while the download runs.
    QList<bool> enabledDuringDownload;
    QObject::connect(page->ProgressBar1, &QProgressBar::valueChanged, page.get(), [&] {
        for (QWidget* w : std::initializer_list<QWidget*>{page->cmdGet, page->cmdFileLoad, page->cmdClear, page->lblMain, page->txtFileName})
            enabledDuringDownload << w->isEnabled();
    });
    getInto(*page, path);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Data Loaded"));
    ASSERT_FALSE(enabledDuringDownload.isEmpty());
    EXPECT_FALSE(enabledDuringDownload.contains(true));
    EXPECT_TRUE(page->cmdGet->isEnabled());
    EXPECT_TRUE(page->txtFileName->isEnabled());

    // What reached the actuator: the relay settings, version, clock, the values before the
    // blocks, the pointer, 128 event blocks (wrapped) and the three groups, then 0xF0.
    const QStringList requests = link.takeRequests();
    const QStringList expectedStart{QStringLiteral("A0 2C 00 00 00"), QStringLiteral("A0 2F 00 00 00"), QStringLiteral("A0 34 00 00 00"),
                                    QStringLiteral("A0 37 00 00 00"), QStringLiteral("0B 00 00 00 00"), QStringLiteral("20 00 00 00 00"),
                                    QStringLiteral("A0 23 00 00 00")};
    EXPECT_EQ(requests.mid(0, 7), expectedStart);
    EXPECT_TRUE(requests.contains(QStringLiteral("2A E0 00 00 00")));
    EXPECT_TRUE(requests.contains(QStringLiteral("2A 00 7F FF 00")));  // generation 4 asks with 0xFF
    for (const char* group : {"2A C0 07 FF 00", "2A D0 07 FF 00", "2A D8 07 FF 00"}) EXPECT_TRUE(requests.contains(QLatin1String(group)));
    EXPECT_EQ(requests.last(), QStringLiteral("2A F0 00 00 00"));

    // The file: the header, then event blocks 0-127 and the 26 others as the actuator holds them.
    const QByteArray file = readAll(path);
    ASSERT_EQ(file.size(), DfgFile::kHeaderSize + (128 + 26) * DfgFile::kRecordSize);
    EXPECT_EQ(file.mid(64, 4), QByteArray("V205"));
    EXPECT_EQ(file.mid(69, 4), QByteArray::fromHex("10111213"));  // relay settings S1-S4
    EXPECT_EQ(std::uint8_t(file[89]), 42);                         // the stroke time constant
    const BlockStore expected = datalogtest::storeFrom(sim.model());
    for (int r = 0; r < 128 + 26; ++r) {
        const QByteArray record = file.mid(DfgFile::kHeaderSize + r * DfgFile::kRecordSize, DfgFile::kRecordSize);
        const int n = std::uint8_t(record[0]);
        EXPECT_EQ(record.left(kDataBlockSize),
                  QByteArray(reinterpret_cast<const char*>(expected.Block[std::size_t(n)].data()), kDataBlockSize))
            << n;
    }

    // The page shows the decoded file: torque rising towards the ends, all four tabs for
    // generation 4, the statistics.
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 4);
    const auto torque = DatalogDecode::CopyBlockDatDataToTorqueDat(expected, 4);
    EXPECT_EQ(page->TorqueDat[0].CloseLastPeak, torque[0].CloseLastPeak);
    EXPECT_GT(page->TorqueDat[0].CloseLastPeak, page->TorqueDat[50].CloseLastPeak);
    EXPECT_EQ(page->shpCloseBorder->latest()[0], page->TorqueDat[0].CloseLastPeak);
    EXPECT_EQ(page->lblMiscStat[4]->text(), QStringLiteral("15890"));
    EXPECT_EQ(page->lblVeskMiscStat[8]->text(), QStringLiteral("7.1 V"));
    EXPECT_EQ(page->txtTimeConst->text(), QStringLiteral("42"));
    EXPECT_EQ(page->lblRefFileName->text(), QStringLiteral("Reference Loaded from Actuator"));
    EXPECT_TRUE(page->SSTab1->isEnabled());
    for (int tab = 0; tab < 4; ++tab) EXPECT_TRUE(page->SSTab1->isTabVisible(tab)) << tab;
    EXPECT_FALSE(page->OptWord->isChecked());
    EXPECT_FALSE(page->OptExcel->isChecked());

    // Loaded again on a fresh page, the file shows the same.
    const auto torqueShown = page->TorqueDat;
    const auto startsShown = page->StartDat;
    QStringList statsShown;
    for (QLabel* l : page->lblMiscStat) statsShown << l->text();
    page.reset();
    BlockDefsAndFuncs::BlockDat = BlockStore{};
    GlobalsAndDefs::MainSoftwareType = 1;
    const auto again = openPage();
    boxes.fileAnswers.push_back(path);
    click(again->cmdFileLoad);
    EXPECT_EQ(again->lblStatus->text(), QStringLiteral("File Loaded"));
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 4);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(again->TorqueDat[std::size_t(i)].OpenLastPeak, torqueShown[std::size_t(i)].OpenLastPeak);
        EXPECT_EQ(again->TorqueDat[std::size_t(i)].CloseClock, torqueShown[std::size_t(i)].CloseClock);
        EXPECT_EQ(again->StartDat[std::size_t(i)].CloseStarts, startsShown[std::size_t(i)].CloseStarts);
    }
    QStringList statsAgain;
    for (QLabel* l : again->lblMiscStat) statsAgain << l->text();
    EXPECT_EQ(statsAgain, statsShown);
    EXPECT_TRUE(again->OptWord->isChecked());
    EXPECT_TRUE(again->cmdReport->isEnabled());
    EXPECT_TRUE(link.takeRequests().isEmpty()) << "a load does not talk to the actuator";
}

// The actuator falls silent in the middle of the event stream, whether the download was to
// replace the earlier file or to go into a new one: the earlier file stays as it was, the page
// says the download failed and keeps showing the earlier data, named by its own file.
TEST_F(DatalogPage, InterruptedDownloadLeavesTheEarlierFileAndItsData) {
    const auto page = openPage();
    const QString path = env.filePath(QStringLiteral("pump.dfg"));
    getInto(*page, path);
    ASSERT_EQ(page->lblStatus->text(), QStringLiteral("Data Loaded"));
    const QByteArray earlier = readAll(path);
    const auto shown = page->TorqueDat[0].CloseLastPeak;
    const QString stamp = page->lblTimeStamp->text();
    ASSERT_FALSE(stamp.isEmpty());

    link.silenceAfter = [](const QByteArray& frame) { return std::uint8_t(frame[5]) == 0x2A && std::uint8_t(frame[7]) == 0x7F; };
    for (const QString& target : {path, env.filePath(QStringLiteral("retry.dfg"))}) {
        SCOPED_TRACE(target.toStdString());
        sim.faults().silentAlways = false;
        sim.faults().stallBlockStreamAfter = 20;
        boxes.messages.clear();
        getInto(*page, target);
        boxes.answers.clear();
        EXPECT_EQ(readAll(path), earlier);
        EXPECT_TRUE(target == path || !QFile::exists(target));
        const QStringList texts = boxes.texts();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.last().startsWith(QLatin1String("The datalog download did not complete - nothing was saved."))) << texts.last().toStdString();
        EXPECT_TRUE(texts.last().contains(target == path ? QStringLiteral("\nThe file saved earlier is unchanged: ") + path
                                                         : QStringLiteral("\nFile: ") + target));
        EXPECT_TRUE(texts.last().endsWith(QStringLiteral("\nThe page still shows the data of ") + path));
        EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Download Failed - File Not Saved"));
        EXPECT_EQ(page->txtFileName->text(), path) << "the data on view beside its own file's name";
        EXPECT_EQ(page->TorqueDat[0].CloseLastPeak, shown);
        EXPECT_EQ(page->lblTimeStamp->text(), stamp);
        EXPECT_TRUE(page->cmdGet->isEnabled());
        EXPECT_TRUE(page->txtFileName->isEnabled());
    }
}

// A header read that goes unanswered (relay settings, software version or clock) stops the
// download before any block is asked for: the earlier file, what the page shows and its file's
// name in the box stay.
TEST_F(DatalogPage, AFailedHeaderReadStopsTheDownloadAndKeepsTheEarlierFile) {
    // The start of the request body the actuator does not answer.
    for (const char* lost : {"A0 2C", "A0 37", "0B 00", "20 00"}) {
        SCOPED_TRACE(lost);
        GlobalsAndDefs::MainSoftwareType = 4;
        const auto page = openPage();
        const QString path = env.filePath(QStringLiteral("pump.dfg"));
        link.lose = {};
        getInto(*page, path, MsgResult::Yes);
        ASSERT_EQ(page->lblStatus->text(), QStringLiteral("Data Loaded"));
        const QByteArray earlier = readAll(path);
        const auto shown = page->TorqueDat[0].CloseLastPeak;
        const bool lastTab = page->SSTab1->isTabVisible(3);
        link.takeRequests();

        link.lose = [lost](const QByteArray& frame) { return RequestBody(frame).startsWith(QLatin1String(lost)); };
        const QString retry = env.filePath(QStringLiteral("retry.dfg"));
        getInto(*page, retry);
        boxes.answers.clear();
        const QStringList requests = link.takeRequests();
        ASSERT_FALSE(requests.isEmpty());
        EXPECT_TRUE(requests.last().startsWith(QLatin1String(lost))) << "nothing is asked after the failed read: " << requests.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(readAll(path), earlier);
        EXPECT_FALSE(QFile::exists(retry));
        EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Download Failed - File Not Saved"));
        EXPECT_EQ(page->TorqueDat[0].CloseLastPeak, shown);
        EXPECT_EQ(page->txtFileName->text(), path) << "the data on view beside its own file's name";
        EXPECT_EQ(page->SSTab1->isTabVisible(3), lastTab);
        EXPECT_TRUE(page->cmdGet->isEnabled());
        link.lose = {};
    }
}

// A V205 data log on view; a Log In to a V103 actuator, and Get Data From ZR into a new file, which
// brings no new data on view: the actuator's log is empty (its message, alone), or the link goes
// part way through the log. The page stays as it was: the V205 data with its Advanced Statistics
// tab, the readouts and statistics, the stroke constant and the file's name, and the CSV report
// (which files the advanced statistics of a generation-4 log alone) is of that data.
TEST_F(DatalogPage, ADownloadThatBringsNoDataLeavesThePageAsItWas) {
    const struct {
        const char* name;
        std::function<void()> logOfV103;
        const char* said;  // the start of the one message
    } rows[] = {
        {"its log empty", [this] { sim::ClearDatalog(sim.model()); },
         "The datalogger has no stored events. File not saved."},
        {"the link lost part way through the log",
         [this] {
             link.silenceAfter = [](const QByteArray& frame) {
                 return std::uint8_t(frame[5]) == 0x2A && std::uint8_t(frame[7]) == 0x7F;
             };
             sim.faults().stallBlockStreamAfter = 20;
         },
         "The datalog download did not complete - nothing was saved."},
    };
    // What the page shows and what its reports use.
    struct Shown {
        QStringList texts;  // statistics, time stamp, constant, file name, a column's readout
        QList<bool> tabs;
        QList<QByteArray> csv;  // the CSV report (every band's torque and starts), but its own time
    };
    const auto shown = [this](frmDatalog& page) {
        Shown now;
        for (QLabel* l : page.lblMiscStat) now.texts << l->text();
        for (QLabel* l : page.lblVeskMiscStat) now.texts << l->text();
        page.SSTab1->setCurrentIndex(0);
        page.TorqueChartHovered(page.shpOpenBorder, 12);
        now.texts << page.lblTimeStamp->text() << page.txtTimeConst->text() << page.txtFileName->text()
                  << page.lbAve[0]->text() << page.lblPeak[0]->text() << page.lblLatTime[0]->text();
        for (int tab = 0; tab < 4; ++tab) now.tabs << page.SSTab1->isTabVisible(tab);
        const QString csv = env.filePath(QStringLiteral("report.csv"));
        QFile::remove(csv);
        page.OptExcel->setChecked(true);
        boxes.fileAnswers.push_back(csv);
        click(page.cmdReport);
        now.csv = readAll(csv).split('\n');
        if (!now.csv.isEmpty()) now.csv.removeFirst();
        return now;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        demoActuator();
        link.takeRequests();
        GlobalsAndDefs::MainSoftwareType = 4;  // the log-in to the V205 actuator read its version
        const auto page = openPage();
        const QString v205 = env.filePath(QStringLiteral("v205.dfg"));
        QFile::remove(v205);
        getInto(*page, v205);
        ASSERT_EQ(page->lblStatus->text(), QStringLiteral("Data Loaded"));
        const Shown before = shown(*page);
        ASSERT_EQ(before.tabs, (QList<bool>{true, true, true, true}));
        ASSERT_EQ(before.csv.size(), 123) << "with the advanced statistics";
        ASSERT_FALSE(before.texts.last().isEmpty()) << "the column's readout";

        // A Log In to the V103 actuator, which reads its version.
        LinkState::Clear();
        sim.model().setVersion("V103");
        sim.model().ram[35] = 60;
        row.logOfV103();
        ASSERT_TRUE(CommFuncs::GetSoftwareVersion());
        ASSERT_EQ(GlobalsAndDefs::MainSoftwareType, 3);

        const QString v103 = env.filePath(QStringLiteral("v103.dfg"));
        boxes.messages.clear();
        getInto(*page, v103);
        boxes.answers.clear();
        const QStringList said = boxes.texts();
        ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(said[0].startsWith(QLatin1String(row.said))) << said[0].toStdString();
        EXPECT_FALSE(QFile::exists(v103));
        const Shown after = shown(*page);
        EXPECT_EQ(after.tabs, before.tabs) << "the Starts Log and Advanced Statistics tabs of the V205 data";
        EXPECT_EQ(after.texts, before.texts);
        EXPECT_EQ(after.csv, before.csv);
        EXPECT_TRUE(page->cmdGet->isEnabled());
    }
}

TEST_F(DatalogPage, GetWithoutAFileAsksForOneAndCancelSendsNothing) {
    const auto page = openPage();
    click(page->cmdGet);  // the message, then the save dialog, which the recorder cancels
    EXPECT_EQ(boxes.texts().value(0), QStringLiteral("No File Selected - Please Select a log file to save datalog data in first"));
    ASSERT_EQ(boxes.fileDialogs.size(), 1u);
    EXPECT_EQ(boxes.fileDialogs[0].title, QStringLiteral("Save Datalog File"));
    EXPECT_EQ(page->txtFileName->text(), QStringLiteral("No File Selected"));
    EXPECT_TRUE(link.takeRequests().isEmpty());
}

TEST_F(DatalogPage, SelectNamesTheFileAndTheReplaceQuestionGuardsIt) {
    const auto page = openPage();
    const QString path = env.writeFile(QStringLiteral("old.dfg"), "an earlier log");
    boxes.fileAnswers.push_back(path);
    click(page->cmdFileSave);
    EXPECT_EQ(page->txtFileName->text(), path);
    EXPECT_EQ(readAll(path), QByteArray("an earlier log")) << "choosing a name deletes nothing";
    // No to the replace question: nothing is asked of the actuator, the file stays.
    boxes.answers.push_back(MsgResult::No);
    click(page->cmdGet);
    EXPECT_EQ(boxes.messages.back().title, QStringLiteral("File Already Exists - Replace?"));
    EXPECT_EQ(boxes.messages.back().text,
              QStringLiteral("Warning - A Log File has already been saved named:") + path + QStringLiteral(" - Delete & Replace?"));
    EXPECT_EQ(readAll(path), QByteArray("an earlier log"));
    EXPECT_TRUE(link.takeRequests().isEmpty());
    EXPECT_TRUE(page->cmdGet->isEnabled());
}

// A file the user cancels or that is refused changes nothing the page shows or allows, and the
// file box keeps naming the file whose data is on view; a loaded file enables what a load
// enables, every time.
TEST_F(DatalogPage, ACancelledOrRefusedFileChangesNothingThePageShowsOrAllows) {
    const auto page = openPage();
    const auto allowed = [&] {
        QList<bool> enabled;
        for (QWidget* w : std::initializer_list<QWidget*>{page->SSTab1, page->cmdReport, page->OptWord, page->OptExcel, page->cmdLoadRef,
                                                           page->cmdSaveRef, page->cmdGet, page->cmdFileSave, page->cmdFileLoad})
            enabled << w->isEnabled();
        return enabled;
    };
    const QList<bool> atStart = allowed();
    ASSERT_FALSE(page->SSTab1->isEnabled());
    ASSERT_FALSE(page->cmdReport->isEnabled());
    // A Get the user stops at the replace question.
    const QString earlier = env.writeFile(QStringLiteral("earlier.dfg"), "an earlier log");
    getInto(*page, earlier, MsgResult::No);
    EXPECT_EQ(allowed(), atStart) << "nothing new to look at or report on";
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Inactive"));

    const QString log = env.filePath(QStringLiteral("log.dfg"));
    getInto(*page, log);
    ASSERT_EQ(page->lblStatus->text(), QStringLiteral("Data Loaded"));
    const QList<bool> afterGet = allowed();
    EXPECT_FALSE(afterGet.contains(false)) << "a Get enables what a load enables";
    const auto shown = page->TorqueDat[0].CloseLastPeak;
    const struct {
        const char* what;
        QPushButton* frmDatalog::* button;
        QString answer;  // the file dialog's answer; empty: cancelled
    } cases[] = {
        {"a cancelled Load", &frmDatalog::cmdFileLoad, QString()},
        {"a cancelled Select", &frmDatalog::cmdFileSave, QString()},
        {"a refused file", &frmDatalog::cmdFileLoad, env.writeFile(QStringLiteral("text.dfg"), "not a data log")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.answer.isEmpty()) boxes.fileAnswers.push_back(c.answer);
        click((*page).*c.button);
        boxes.fileAnswers.clear();
        EXPECT_EQ(page->txtFileName->text(), log);
        EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Data Loaded"));
        EXPECT_EQ(page->TorqueDat[0].CloseLastPeak, shown);
        EXPECT_EQ(allowed(), afterGet);
    }
}

// The reference a Get read from the actuator (a generation-4 log carries one) is that actuator's.
// It goes at a new log-in or call, and with the data log when another is loaded: the label, the
// markers and the values the readout shows. A log loaded with a reference of its own shows that
// one, named as the file's; a generation-4 log cut before its torque blocks brings none; a
// reference file the user loaded belongs to no link and stays.
TEST_F(DatalogPage, AReferenceGoesWithTheLinkOrTheLogItCameWith) {
    using Markers = ColumnChart::Markers;
    const auto reference = [](const frmDatalog& page) { return page.shpCloseBorder->markers()[0]; };
    const QString withoutReference = env.filePath(QStringLiteral("v103.dfg"));
    const QString withOwnReference = env.filePath(QStringLiteral("other.dfg"));
    const QString referenceFile = env.filePath(QStringLiteral("curve.trf"));
    const QString fromActuator = env.filePath(QStringLiteral("actuator.dfg"));
    {
        const auto page = openPage();
        sim.model().setVersion("V103");
        getInto(*page, withoutReference);
        sim.model().setVersion("V205");
        auto& closingBand0 = sim.model().logBlocks[0xD8][7];  // closing band 0's reference
        const std::uint8_t demo = closingBand0;
        closingBand0 = 77;
        getInto(*page, withOwnReference);
        closingBand0 = demo;
        TorqueReferenceFile::Curves curves{};
        curves.fill(55);
        ASSERT_TRUE(TorqueReferenceFile::WriteCurveFile(referenceFile, TorqueReferenceFile::CurveKind::Both, curves).isEmpty());
    }
    // The generation-4 log with its header and event blocks alone: no torque block, no reference.
    const QString eventsOnly = env.filePath(QStringLiteral("events-only.dfg"));
    {
        QByteArray bytes = readAll(withOwnReference);
        qsizetype end = DfgFile::kHeaderSize;
        while (end < bytes.size() && std::uint8_t(bytes[end]) < 0x80) end += DfgFile::kRecordSize;
        ASSERT_LT(end, bytes.size());
        bytes.truncate(end);
        env.writeFile(QStringLiteral("events-only.dfg"), bytes);
    }
    const auto newLogIn = [](frmDatalog&) { LinkState::Clear(); };
    const auto loadReference = [this, referenceFile](frmDatalog& page) {
        boxes.fileAnswers.push_back(referenceFile);
        click(page.cmdLoadRef);
    };
    const QString none = QStringLiteral("No Reference File Loaded");
    const QString ofTheFile = QStringLiteral("Reference File: ") + referenceFile + QStringLiteral(" Loaded");
    const struct {
        const char* name;
        std::vector<Step> steps;
        QString label;
        std::optional<double> closingBand0;
    } rows[] = {
        {"a new log-in", {newLogIn}, none, std::nullopt},
        {"a data log without a reference loaded", {loadStep(withoutReference)}, none, std::nullopt},
        {"a new log-in, then a data log without a reference loaded", {newLogIn, loadStep(withoutReference)}, none, std::nullopt},
        {"a data log with its own reference loaded", {loadStep(withOwnReference)},
         QStringLiteral("Reference Loaded from ") + withOwnReference, 77},
        {"a reference file loaded, then a new log-in", {loadReference, newLogIn}, ofTheFile, 55},
        {"a reference file loaded, then a data log without a reference", {loadReference, loadStep(withoutReference)}, ofTheFile, 55},
        {"a generation-4 data log without torque blocks loaded", {loadStep(eventsOnly)}, none, std::nullopt},
        {"a reference file loaded, then a generation-4 data log without torque blocks", {loadReference, loadStep(eventsOnly)},
         ofTheFile, 55},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        link.takeRequests();
        const auto page = openPage();
        getInto(*page, fromActuator);
        ASSERT_EQ(page->lblRefFileName->text(), QStringLiteral("Reference Loaded from Actuator"));
        ASSERT_TRUE(reference(*page).has_value());
        ASSERT_NE(*reference(*page), 77);

        for (const auto& step : row.steps) step(*page);
        EXPECT_EQ(page->lblRefFileName->text().toStdString(), row.label.toStdString());
        EXPECT_EQ(reference(*page), row.closingBand0);
        if (!row.closingBand0) {
            EXPECT_EQ(page->shpOpenBorder->markers(), Markers{});
            EXPECT_EQ(page->RefCurve, DatalogDecode::RefCurveTable{}) << "the readout shows no reference";
            EXPECT_FALSE(page->cmdHideRef->isEnabled());
        }
        boxes.fileAnswers.clear();
    }
}

TEST_F(DatalogPage, AnEmptyLoggerSavesNothing) {
    const auto page = openPage();
    sim::ClearDatalog(sim.model());
    const QString path = env.filePath(QStringLiteral("empty.dfg"));
    getInto(*page, path);
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("The datalogger has no stored events. File not saved.")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("No logged data!"));
}

// --- Load ---

// A log cut short still loads: the page says that it loaded it and how many blocks of each kind
// it found, and shows what the file holds. A file whose header is no data log's, whatever
// records follow it, and an empty file change nothing: the page keeps the log it showed, beside
// its file's name, and allows what it allowed. Clearing afterwards writes back the actuator's own
// constant, never a file's.
TEST_F(DatalogPage, ACutLogLoadsWithItsCountsAndAForeignFileChangesNothing) {
    const auto page = openPage();
    const QString good = env.filePath(QStringLiteral("good.dfg"));
    getInto(*page, good);

    QByteArray cut = readAll(good);
    cut.chop(DfgFile::kRecordSize);  // without block 0xF0
    qsizetype c0 = DfgFile::kHeaderSize;
    while (std::uint8_t(cut[c0]) != 0xC0) c0 += DfgFile::kRecordSize;
    cut[c0 + 1] = char(std::uint8_t(cut[c0 + 1]) ^ 0x5A);  // a block that differs from the actuator's
    const QString bad = env.writeFile(QStringLiteral("cut.dfg"), cut);
    boxes.messages.clear();
    boxes.fileAnswers.push_back(bad);
    click(page->cmdFileLoad);
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("File loaded, but not a whole data log.  Event Blocks:128 (a whole log has 128)  "
                                         "Pointer Blocks:1 (a whole log has 1)  Starts Blocks:8 (a whole log has 8)  "
                                         "Torque Blocks:16 (a whole log has 16)  Statistics Blocks:0 (a whole log has 1)\nFile: ") +
                          bad});
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("File Loaded"));
    EXPECT_EQ(page->txtFileName->text(), bad);
    EXPECT_EQ(BlockDefsAndFuncs::BlockDat.Block[0xC0][1], std::uint8_t(cut[c0 + 1]));
    EXPECT_EQ(BlockDefsAndFuncs::BlockDat.Block[0xF0], DataBlock{}) << "rows the file lacks are empty";
    EXPECT_EQ(readAll(bad), cut) << "nothing is written back";

    const auto shown = page->TorqueDat;
    const auto rowBefore = BlockDefsAndFuncs::BlockDat.Block[0xC0];
    const int typeBefore = GlobalsAndDefs::MainSoftwareType;
    const QString stampBefore = page->lblTimeStamp->text();
    // Bytes that are no data-log header (a stroke constant of 253 where the log's is 42) before
    // whole records of the log: decoded blocks do not make the header a data log's.
    QByteArray junkHeader(DfgFile::kHeaderSize, char(0xFD));
    const QByteArray foreignBytes = junkHeader + cut.mid(DfgFile::kHeaderSize);
    const struct {
        const char* what;
        QByteArray bytes;
        const char* told;
    } refused[] = {
        {"a text file", QByteArray("Sync,rtc\r\n1,2\r\n").repeated(20), "It is not a data-log file"},
        {"whole records behind a foreign header", foreignBytes, "It is not a data-log file"},
        {"an empty file", QByteArray(), "too short for a data-log header"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const QString foreign = env.writeFile(QStringLiteral("foreign.dfg"), c.bytes);
        boxes.messages.clear();
        boxes.fileAnswers.push_back(foreign);
        click(page->cmdFileLoad);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].contains(QLatin1String(c.told))) << boxes.texts()[0].toStdString();
        EXPECT_TRUE(boxes.texts()[0].endsWith(foreign));
        EXPECT_EQ(page->txtFileName->text(), bad) << "the box names the file whose data is on view";
        EXPECT_EQ(page->lblStatus->text(), QStringLiteral("File Loaded"));
        EXPECT_TRUE(page->cmdReport->isEnabled());
        EXPECT_EQ(page->TorqueDat[0].OpenLastPeak, shown[0].OpenLastPeak);
        EXPECT_EQ(BlockDefsAndFuncs::BlockDat.Block[0xC0], rowBefore);
        EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, typeBefore);
        EXPECT_EQ(page->lblTimeStamp->text(), stampBefore);
        EXPECT_EQ(page->txtTimeConst->text(), QStringLiteral("42"));
    }
    link.takeRequests();
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdClear);
    EXPECT_EQ(link.takeRequests(), (QStringList{QStringLiteral("A0 23 00 00 00"), QStringLiteral("2B 00 00 00 00"),
                                           QStringLiteral("10 00 00 00 00"), QStringLiteral("C0 23 2A 00 00"),
                                           QStringLiteral("11 00 00 00 00")}))
        << "the actuator's own constant, never a file's";
}

// The first part of a download, cut at a record's end: the page says how many blocks of each
// kind it loaded and shows only what they hold. Where a block is missing its values are blank:
// the statistics (times, counts, torques) without block 0xF0, the readout of a band without its
// torque or starts block; never zeros or the calendar time of a zero clock count.
TEST_F(DatalogPage, ALogCutShortShowsOnlyTheBlocksItHolds) {
    const auto page = openPage();
    const QString whole = env.filePath(QStringLiteral("whole.dfg"));
    getInto(*page, whole);
    const QByteArray bytes = readAll(whole);
    const auto firstRecords = [&](int n) { return bytes.left(DfgFile::kHeaderSize + n * DfgFile::kRecordSize); };
    const struct {
        const char* what;
        QByteArray bytes;
        const char* counts;
        bool statistics, torqueBand0, torqueBand99, startsBand0;
    } cases[] = {
        {"76 event blocks", firstRecords(76),
         "Event Blocks:76  Pointer Blocks:0 (a whole log has 1)  Starts Blocks:0 (a whole log has 8)  "
         "Torque Blocks:0 (a whole log has 16)  Statistics Blocks:0 (a whole log has 1)",
         false, false, false, false},
        {"the starts and five torque blocks", firstRecords(128 + 8 + 5),
         "Event Blocks:128  Pointer Blocks:0 (a whole log has 1)  Starts Blocks:8 (a whole log has 8)  "
         "Torque Blocks:5 (a whole log has 16)  Statistics Blocks:0 (a whole log has 1)",
         false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString cut = env.writeFile(QStringLiteral("cut.dfg"), c.bytes);
        boxes.messages.clear();
        boxes.fileAnswers.push_back(cut);
        click(page->cmdFileLoad);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("File loaded, but not a whole data log.  ") + QLatin1String(c.counts) +
                                             QStringLiteral("\nFile: ") + cut});
        EXPECT_EQ(page->lblStatus->text(), QStringLiteral("File Loaded"));
        EXPECT_FALSE(page->lblTimeStamp->text().isEmpty()) << "the header's retrieval time";
        for (QLabel* l : page->lblMiscStat) EXPECT_EQ(l->text().isEmpty(), !c.statistics) << l->objectName().toStdString();
        for (QLabel* l : page->lblVeskMiscStat) EXPECT_EQ(l->text().isEmpty(), !c.statistics) << l->objectName().toStdString();

        page->SSTab1->setCurrentIndex(0);
        for (const auto& [band, held] : {std::pair{0, c.torqueBand0}, std::pair{99, c.torqueBand99}}) {
            SCOPED_TRACE(band);
            page->TorqueChartHovered(page->shpOpenBorder, band);
            EXPECT_EQ(page->lblBin[0]->text(), DatalogDecode::BinText(band));
            for (QLabel* l : {page->lbAve[0], page->lblPeak[0], page->lblLatTime[0]})
                EXPECT_EQ(l->text().isEmpty(), !held) << l->objectName().toStdString();
        }
        // The log's own reference curve (generation 4) is in its torque blocks too.
        EXPECT_EQ(page->shpOpenBorder->markers()[0].has_value(), c.torqueBand0);
        EXPECT_EQ(page->shpOpenBorder->markers()[99].has_value(), c.torqueBand99);
        page->SSTab1->setCurrentIndex(2);
        page->StartsChartHovered(page->shpCloseBorderStarts, 0);
        EXPECT_EQ(page->lblStartVal[1]->text().isEmpty(), !c.startsBand0);
    }
}

// --- Clearing and the stroke constant ---

TEST_F(DatalogPage, ClearReadsTheStrokeConstantBeforeWritingItBack) {
    const auto page = openPage();
    EXPECT_EQ(page->txtTimeConst->text(), QStringLiteral("0")) << "the value held, not a made-up one";
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdClear);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Do you really want to clear ALL datalogger data?"));
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Data Cleared"));
    EXPECT_EQ(link.takeRequests(), (QStringList{QStringLiteral("A0 23 00 00 00"), QStringLiteral("2B 00 00 00 00"),
                                           QStringLiteral("10 00 00 00 00"), QStringLiteral("C0 23 2A 00 00"),
                                           QStringLiteral("11 00 00 00 00")}));
    EXPECT_EQ(sim.model().ram[35], 42);
    EXPECT_EQ(page->txtTimeConst->text(), QStringLiteral("42"));
    EXPECT_EQ(sim.model().logBlocks[0xE0][1], 0) << "the simulated logger was cleared";
    EXPECT_FALSE(page->SSTab1->isEnabled()) << "clearing leaves the tabs as they were";

    // Zero All adds the SRAM fill before the protect command; the known constant is not read again.
    page->UpDown1->setValue(17);
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdZeroAll);
    EXPECT_EQ(link.takeRequests(), (QStringList{QStringLiteral("2B 00 00 00 00"), QStringLiteral("10 00 00 00 00"),
                                           QStringLiteral("C0 23 11 00 00"), QStringLiteral("2F 7F 7F 00 00"),
                                           QStringLiteral("11 00 00 00 00")}));
    EXPECT_EQ(sim.model().ram[35], 17);
}

TEST_F(DatalogPage, ClearWithoutAnAnswerSendsNoProtect) {
    const auto page = openPage();
    page->UpDown1->setValue(9);
    sim.faults().silentAlways = true;
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdClear);
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Clear Error!"));
    EXPECT_EQ(link.takeRequests(), QStringList{QStringLiteral("2B 00 00 00 00")});
    // No to the question: nothing at all.
    boxes.answers.push_back(MsgResult::No);
    click(page->cmdClear);
    EXPECT_TRUE(link.takeRequests().isEmpty());
}

// The beam broken in the middle of a block of the event stream, and the actuator out of reach
// until the download has given up: the download fails with its one message, and the link is ready
// at once for the next command. A new Get asks for its first value once and loads; Zero Datalog
// Data sends every write of its sequence once and says "Data Cleared".
TEST_F(DatalogPage, AfterADownloadBrokenInABlockTheNextCommandIsAnsweredAtOnce) {
    const QString clear = QStringLiteral("2B 00 00 00 00"), unprotect = QStringLiteral("10 00 00 00 00"),
                  poke = QStringLiteral("C0 23 2A 00 00"), protect = QStringLiteral("11 00 00 00 00");
    const QString question = QStringLiteral("Do you really want to clear ALL datalogger data?");
    const auto page = openPage();
    for (const int cutAt : {8 * 136 + 16, 24 * 136 + 40}) {
        for (const bool thenClear : {false, true}) {
            SCOPED_TRACE(std::to_string(cutAt) + (thenClear ? ", then Zero Datalog Data" : ", then Get"));
            demoActuator();
            sim.faults().breakStreamAfter = cutAt;
            link.silenceAfter = [](const QByteArray& frame) { return std::uint8_t(frame[5]) == 0x2A && std::uint8_t(frame[7]) == 0x7F; };
            boxes.messages.clear();
            getInto(*page, env.filePath(QStringLiteral("broken.dfg")));
            boxes.answers.clear();
            ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(boxes.texts()[0].startsWith(QLatin1String("The datalog download did not complete - nothing was saved.")));

            // The actuator in reach again.
            link.silenceAfter = {};
            sim.faults().silentAlways = false;
            link.takeRequests();
            boxes.messages.clear();
            if (thenClear) {
                boxes.answers = {MsgResult::Yes};
                click(page->cmdClear);
                QStringList sent = link.takeRequests();
                sent.removeAll(QStringLiteral("A0 23 00 00 00"));  // the constant read first when not known
                EXPECT_EQ(sent, (QStringList{clear, unprotect, poke, protect}));
                EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Data Cleared"));
                EXPECT_EQ(boxes.texts(), QStringList{question});
                EXPECT_EQ(sim.model().logBlocks[0xE0][1], 0) << "the simulated logger was cleared";
            } else {
                getInto(*page, env.filePath(QStringLiteral("again-%1.dfg").arg(cutAt)));
                const QStringList sent = link.takeRequests();
                ASSERT_FALSE(sent.isEmpty());
                EXPECT_EQ(sent.first(), QStringLiteral("A0 2C 00 00 00"));
                EXPECT_EQ(sent.count(QStringLiteral("A0 2C 00 00 00")), 1) << "the first request answered at once";
                EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Data Loaded"));
                EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
            }
        }
    }
}

// Zero All with one of its requests unanswered: the clearing stops at that request, the protect
// command follows whenever the unprotect went out (an unanswered unprotect may still have
// reached the actuator), the user gets one account of the failure and "Data Cleared" only when
// every step, the protect command included, was answered.
TEST_F(DatalogPage, ZeroAllStopsAtTheFirstUnansweredRequestAndNeverReportsSuccess) {
    const QString clear = QStringLiteral("2B 00 00 00 00"), unprotect = QStringLiteral("10 00 00 00 00"),
                  poke = QStringLiteral("C0 23 11 00 00"), fill = QStringLiteral("2F 7F 7F 00 00"),
                  protect = QStringLiteral("11 00 00 00 00");
    const struct {
        const char* name;
        std::uint8_t lost;  // function code of the request the actuator ignores; 0 for none
        QStringList requests;
        const char* status;
        const char* message;  // the one box after the question; nullptr for none
    } cases[] = {
        {"all answered", 0x00, {clear, unprotect, poke, fill, protect}, "Data Cleared", nullptr},
        {"clear", 0x2B, {clear}, "Clear Error!", "Timeout attempting to send message"},
        {"unprotect", 0x10, {clear, unprotect, protect}, "Clear Error!", nullptr},
        {"stroke constant", 0xC0, {clear, unprotect, poke, protect}, "Clear Error!", nullptr},
        {"SRAM fill", 0x2F, {clear, unprotect, poke, fill, protect}, "Clear Error!", "Failed to Clear FRAM"},
        {"protect", 0x11, {clear, unprotect, poke, fill, protect}, "Clear Error!", nullptr},
    };
    const auto page = openPage();
    page->UpDown1->setValue(17);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link.lose = [&c](const QByteArray& frame) { return frame.size() > 5 && std::uint8_t(frame[5]) == c.lost; };
        boxes.messages.clear();
        boxes.answers = {MsgResult::Yes};
        page->lblStatus->setText(QString());
        click(page->cmdZeroAll);
        EXPECT_EQ(link.takeRequests(), c.requests);
        EXPECT_EQ(page->lblStatus->text(), QLatin1String(c.status));
        QStringList expected{QStringLiteral("Do you really want to clear ALL datalogger data?")};
        if (c.message) expected << QLatin1String(c.message);
        EXPECT_EQ(boxes.texts(), expected);
        EXPECT_TRUE(page->cmdZeroAll->isEnabled()) << "the page is unlocked after a failure";
    }
}

// The box takes a whole number 0-255, once the user has finished it, and nothing else: a
// fraction, letters or a number past an end stay as typed and leave the constant as it was
// (never 0, never rounded, never a keystroke on the way: "3" and "30" of "300"); a number past an
// end also says the range.
TEST_F(DatalogPage, StrokeConstantBoxTable) {
    auto page = openPage();
    const struct {
        const char* typed;
        int value;
        bool message;
    } cases[] = {{"12", 12, false},     {"255", 255, false},  {"0", 0, false},      {"12.5", 100, false},
                 {"300", 100, true},    {"-1", 100, true},    {"abc", 100, false},  {"", 100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(*page->txtTimeConst, QStringLiteral("100"));
        boxes.messages.clear();
        typeInto(*page->txtTimeConst, QString::fromLatin1(c.typed), false);
        EXPECT_EQ(TorqueDefs::StrokeTimeConstant, 100) << "nothing is taken while the user types";
        EXPECT_EQ(page->UpDown1->value(), 100);
        QTest::keyClick(page->txtTimeConst, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(page->txtTimeConst->text(), QLatin1String(c.typed));
        EXPECT_EQ(TorqueDefs::StrokeTimeConstant, c.value);
        EXPECT_EQ(page->UpDown1->value(), c.value);
        ASSERT_EQ(boxes.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(boxes.messages[0].text, QStringLiteral("please enter a value between 0 and 255"));
            EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Value out of range..."));
        }
    }
    // The clearing commands write the constant: a box without one refuses them before their
    // question, and nothing is sent.
    for (QPushButton* command : {page->cmdClear, page->cmdZeroAll}) {
        page->txtTimeConst->setText(QStringLiteral("abc"));
        boxes.messages.clear();
        boxes.answers.push_back(MsgResult::Yes);
        click(command);
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_TRUE(boxes.messages[0].text.startsWith(QStringLiteral("Stroke Constant: \"abc\"")));
        EXPECT_TRUE(link.takeRequests().isEmpty());
        boxes.answers.clear();
    }
    // A refused number is kept nowhere: a page opened later (as after a new log-in) shows the
    // constant taken last.
    typeInto(*page->txtTimeConst, QStringLiteral("300"));
    page.reset();
    const auto later = openPage();
    EXPECT_EQ(later->txtTimeConst->text(), QStringLiteral("100"));
}

// The stroke constant's arrows, clicked where they are drawn, count the way they point: the
// upper one up, the lower one down, with the box and the constant following; at an end of 0-255
// an arrow leaves the constant there. A number typed moves the arrows with it, so they count on
// from there. (The upper arrow once counted 20 -> 19.)
TEST_F(DatalogPage, TheStrokeConstantArrowsCountTheWayTheyPoint) {
    const auto page = openPage();
    const auto expectConstant = [&page](int value, const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(page->txtTimeConst->text().toStdString(), std::to_string(value));
        EXPECT_EQ(TorqueDefs::StrokeTimeConstant, value);
    };
    const auto upper = [&page] { clickScrollBarArrow(page->UpDown1, QStyle::SC_ScrollBarSubLine); };
    const auto lower = [&page] { clickScrollBarArrow(page->UpDown1, QStyle::SC_ScrollBarAddLine); };
    typeInto(*page->txtTimeConst, QStringLiteral("20"));
    expectConstant(20, "20 typed");
    upper();
    expectConstant(21, "the upper arrow");
    lower();
    lower();
    expectConstant(19, "the lower arrow twice");

    typeInto(*page->txtTimeConst, QStringLiteral("255"));
    upper();
    expectConstant(255, "the upper arrow at the top");
    lower();
    expectConstant(254, "the lower arrow from the top");

    typeInto(*page->txtTimeConst, QStringLiteral("0"));
    lower();
    expectConstant(0, "the lower arrow at the bottom");
    upper();
    expectConstant(1, "the upper arrow from the bottom");
    EXPECT_TRUE(link.takeRequests().isEmpty()) << "the arrows only edit the page";
}

// The constant a clearing command writes back is the one read from this actuator over this link
// or typed during it. A loaded file's constant is shown but not written: the actuator's own is
// read first and written back unchanged, until the user types one.
TEST_F(DatalogPage, ClearWritesALoadedFilesConstantOnlyOnceTyped) {
    const auto page = openPage();
    DfgFile::DfgHeader header = datalogtest::demoHeader();
    header.strokeTimeConstant = 55;
    const QString other = env.filePath(QStringLiteral("other.dfg"));
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(datalogtest::demoFileBytes(other, datalogtest::demoStore(), header));
    file.close();
    for (const bool afterAGet : {false, true}) {
        SCOPED_TRACE(afterAGet ? "after a Get" : "first on the page");
        if (afterAGet) getInto(*page, env.filePath(QStringLiteral("pump.dfg")));
        boxes.fileAnswers.push_back(other);
        click(page->cmdFileLoad);
        ASSERT_EQ(page->txtTimeConst->text(), QStringLiteral("55"));
        link.takeRequests();
        boxes.answers.push_back(MsgResult::Yes);
        click(page->cmdClear);
        EXPECT_EQ(link.takeRequests(), (QStringList{QStringLiteral("A0 23 00 00 00"), QStringLiteral("2B 00 00 00 00"),
                                               QStringLiteral("10 00 00 00 00"), QStringLiteral("C0 23 2A 00 00"),
                                               QStringLiteral("11 00 00 00 00")}));
        EXPECT_EQ(sim.model().ram[35], 42);
        EXPECT_EQ(page->txtTimeConst->text(), QStringLiteral("42")) << "the box shows what was written";
        sim::FillDemoDatalog(sim);
    }
    // Typed over the loaded file's constant: that is what the user chose, and it is written.
    boxes.fileAnswers.push_back(other);
    click(page->cmdFileLoad);
    typeInto(*page->txtTimeConst, QStringLiteral("60"), false);  // not finished: the command finishes it
    link.takeRequests();
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdClear);
    EXPECT_EQ(link.takeRequests(), (QStringList{QStringLiteral("2B 00 00 00 00"), QStringLiteral("10 00 00 00 00"),
                                           QStringLiteral("C0 23 3C 00 00"), QStringLiteral("11 00 00 00 00")}));
    EXPECT_EQ(sim.model().ram[35], 60);
}

// --- Tabs, user types, readouts ---

TEST_F(DatalogPage, TabsFollowTheSoftwareGenerationAndZeroAllTheUserType) {
    const struct {
        int type;
        bool starts, advanced;
    } cases[] = {{0, false, false}, {1, false, false}, {2, true, false}, {3, true, false}, {4, true, true}, {9, false, false}};
    const auto page = openPage();
    for (const auto& c : cases) {
        page->DatalogSoftwareType = c.type;
        page->SetDatalogTabs();
        EXPECT_TRUE(page->SSTab1->isTabVisible(0));
        EXPECT_TRUE(page->SSTab1->isTabVisible(1));
        EXPECT_EQ(page->SSTab1->isTabVisible(2), c.starts) << c.type;
        EXPECT_EQ(page->SSTab1->isTabVisible(3), c.advanced) << c.type;
    }
    // "Zero All" for the types above the end user and the wizard; never for a type no page knows.
    const struct {
        const char* type;
        bool zeroAll;
    } types[] = {{"End User", false}, {"Commissioning", true}, {"Tazmek Service", true}, {"Tazmek", true},
                 {"Wizard", true},    {"", false},             {"end user", false},      {"End Uses", false}};
    for (const auto& t : types) {
        UserDefs::CurrentUserType = QString::fromLatin1(t.type);
        page->SetDatalogTabs();
        EXPECT_EQ(page->cmdZeroAll->isVisible(), t.zeroAll) << t.type;
    }
}

// A change of session (a Log In, the wizard mode) sets Zero All by the new type and nothing else:
// the generation tabs stay as the page's own read set them, whatever another window has loaded
// into memory since (a V103 file beside a V205 actuator's data log).
TEST_F(DatalogPage, AChangeOfSessionSetsZeroAllAndLeavesTheGenerationTabs) {
    GlobalsAndDefs::MainSoftwareType = 4;
    const auto page = openPage();
    ASSERT_TRUE(page->SSTab1->isTabVisible(3));
    GlobalsAndDefs::MainSoftwareType = 3;  // another window's load
    for (const char* type : {"End User", "Wizard", "End User", "Commissioning"}) {
        SCOPED_TRACE(type);
        UserDefs::SetSessionType(QString::fromLatin1(type));
        QCoreApplication::processEvents();
        EXPECT_TRUE(page->SSTab1->isTabVisible(2));
        EXPECT_TRUE(page->SSTab1->isTabVisible(3)) << "the advanced statistics of the data shown";
        EXPECT_EQ(page->cmdZeroAll->isVisible(), QLatin1String(type) != QLatin1String("End User"));
    }
}

TEST_F(DatalogPage, HoverReadoutsShowTheColumnUnderThePointer) {
    const auto page = openPage();
    getInto(*page, env.filePath(QStringLiteral("h.dfg")));
    page->SSTab1->setCurrentIndex(0);
    ASSERT_EQ(page->DatalogMode, 0);
    // Column 12 of the opening chart: twip 75 x 12 + 45 = 945, pixel 63.
    QTest::mouseMove(page->shpOpenBorder, QPoint(63, 40));
    EXPECT_EQ(page->lblBin[0]->text(), QStringLiteral("12%-13%"));
    EXPECT_EQ(page->lblPeak[1]->text(), QStringLiteral("Open Latest"));
    EXPECT_EQ(page->lblPeak[0]->text(), DatalogDecode::Fixed(page->TorqueDat[12].OpenLastPeak, 2));
    ASSERT_TRUE(page->RefCurve[112].has_value());
    EXPECT_EQ(page->lblRef->text(), DatalogDecode::Fixed(*page->RefCurve[112], 2));
    EXPECT_EQ(page->lblLatTime[0]->text(),
              DatalogDecode::ClockTimeText(page->TorqueDat[12].OpenClock, page->SyncSeconds, GlobalsAndDefs::MainSoftwareType));
    EXPECT_EQ(page->shpOpenBorder->highlight(), 12);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(page->shpOpenBorder, &leave);
    EXPECT_TRUE(page->lblBin[0]->text().isEmpty());
    EXPECT_EQ(page->lblPeak[1]->text(), QStringLiteral("Latest"));
    EXPECT_EQ(page->shpOpenBorder->highlight(), -1);

    page->SSTab1->setCurrentIndex(2);
    QTest::mouseMove(page->shpCloseBorderStarts, QPoint(3, 40));
    EXPECT_EQ(page->lblPos[1]->text(), QStringLiteral("0%-1%"));
    EXPECT_EQ(page->lblPos[0]->text(), QStringLiteral("Close Position"));
    EXPECT_EQ(page->lblStartVal[1]->text(), DatalogDecode::Fixed(page->StartDat[0].CloseStarts, 0));
    EXPECT_EQ(page->lblCloseMax->text(), DatalogDecode::Fixed(page->shpCloseBorderStarts->fullScale(), 0));
    // On the statistics tab the torque charts do not answer.
    page->SSTab1->setCurrentIndex(1);
    page->TorqueChartHovered(page->shpCloseBorder, 5);
    EXPECT_TRUE(page->lblBin[0]->text().isEmpty());
}

// The readout's "Ref" is the reference the chart draws for the band under the pointer: blank
// where the reference on view holds none (a band whose torque block a cut log lacks, the
// direction a one-direction reference file does not give), never a value an earlier reference
// left; "0.00" only while no reference is loaded at all.
TEST_F(DatalogPage, TheReadoutsReferenceIsTheOneTheChartDraws) {
    using TorqueReferenceFile::CurveKind;
    const QString whole = env.filePath(QStringLiteral("whole.dfg"));
    const QString older = env.filePath(QStringLiteral("v103.dfg"));
    {
        const auto page = openPage();
        getInto(*page, whole);
        sim.model().setVersion("V103");
        getInto(*page, older);
        sim.model().setVersion("V205");
    }
    // The first records of the whole log: its 128 event blocks, the eight starts blocks and the
    // opening torque blocks 0xD0-0xD4 (bands 0-79); no closing torque.
    const QString cut =
        env.writeFile(QStringLiteral("cut.dfg"), readAll(whole).left(DfgFile::kHeaderSize + (128 + 8 + 5) * DfgFile::kRecordSize));
    const auto referenceFile = [this](const char* name, CurveKind kind, double value) {
        TorqueReferenceFile::Curves curves{};
        curves.fill(value);
        const QString path = env.filePath(QLatin1String(name));
        EXPECT_TRUE(TorqueReferenceFile::WriteCurveFile(path, kind, curves).isEmpty());
        return path;
    };
    const QString openingFile = referenceFile("opening.trf", CurveKind::Opening, 41.25);
    const QString closingFile = referenceFile("closing.trf", CurveKind::Closing, 37.75);
    // The log's own reference of a band: byte 7 of its torque record.
    const auto own = [this](int band, bool opening) -> std::optional<double> {
        const auto& block = sim.model().logBlocks[std::size_t((opening ? 0xD0 : 0xD8) + band / 16)];
        return std::min<double>(block[std::size_t(band % 16 * 8 + 7)], 120);
    };
    ASSERT_NE(own(12, false), own(12, true));

    const auto loadReference = [this](const QString& path) {
        return [this, path](frmDatalog& page) {
            boxes.fileAnswers.push_back(path);
            click(page.cmdLoadRef);
            ASSERT_EQ(page.lblRefFileName->text(), QStringLiteral("Reference File: ") + path + QStringLiteral(" Loaded"));
        };
    };
    struct Hover {
        bool opening;
        int band;
        std::optional<double> drawn;  // the marker the chart draws there
        bool bar = true;              // whether the lit column has a bar: the log holds the band
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool referenceLoaded;
        std::vector<Hover> hovers;
    } rows[] = {
        {"a cut log's own reference", {loadStep(cut)}, true,
         {{true, 12, own(12, true)}, {true, 90, std::nullopt, false}, {false, 12, std::nullopt, false}}},
        {"an opening reference file over a whole log's own", {loadStep(whole), loadReference(openingFile)}, true,
         {{true, 12, 41.25}, {false, 12, std::nullopt}}},
        {"a closing reference file over a whole log's own", {loadStep(whole), loadReference(closingFile)}, true,
         {{false, 12, 37.75}, {true, 12, std::nullopt}}},
        {"a whole log's own reference", {loadStep(whole)}, true, {{true, 12, own(12, true)}, {false, 90, own(90, false)}}},
        {"no reference", {loadStep(older)}, false, {{true, 12, std::nullopt}, {false, 12, std::nullopt}}},
        {"a whole log's own reference, hidden", {loadStep(whole), [this](frmDatalog& page) { click(page.cmdHideRef); }},
         false, {{true, 12, std::nullopt}, {false, 90, std::nullopt}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        link.takeRequests();
        const auto page = openPage();
        for (const auto& step : row.steps) step(*page);
        page->SSTab1->setCurrentIndex(0);
        ASSERT_EQ(page->DatalogMode, 0);
        for (const Hover& h : row.hovers) {
            SCOPED_TRACE((h.opening ? "opening band " : "closing band ") + std::to_string(h.band));
            ColumnChart* chart = h.opening ? page->shpOpenBorder : page->shpCloseBorder;
            // The pointer over the middle of the band's bar, from off the charts (a move to
            // where the pointer already is reaches no chart).
            QTest::mouseMove(page.get(), QPoint(1, 1));
            const double twips = 75 * h.band + 45;
            QTest::mouseMove(chart, QPoint(int(twips * chart->width() / 7515), chart->height() / 2));
            ASSERT_EQ(chart->highlight(), h.band);
            EXPECT_EQ(chart->markers()[std::size_t(h.band)], h.drawn);
            const QString ref = h.drawn ? DatalogDecode::Fixed(*h.drawn, 2) : row.referenceLoaded ? QString() : QStringLiteral("0.00");
            EXPECT_EQ(page->lblRef->text().toStdString(), ref.toStdString());
            // The lit column in the chart's picture: inside the chart's edges, across the part
            // of the column no neighbour's bar reaches, anything but the white ground and the
            // blue marker is its bar.
            const QImage picture = chart->grab().toImage();
            bool bar = false;
            for (int x = 5 * h.band + 2; x <= 5 * h.band + 4; ++x)
                for (int y = picture.height() - 94; y <= picture.height() - 2; ++y) {
                    const QColor c = picture.pixelColor(x, y);
                    bar = bar || (c != Qt::white && c != QColor(0, 0, 255));
                }
            EXPECT_EQ(bar, h.bar);
        }
        boxes.fileAnswers.clear();
    }
}

// --- Reports and print ---

TEST_F(DatalogPage, ReportsFromThePage) {
    const auto page = openPage();
    const QString log = env.filePath(QStringLiteral("r.dfg"));
    getInto(*page, log);
    boxes.fileAnswers.push_back(log);
    click(page->cmdFileLoad);  // a load selects the text report

    // The text report opens the viewer modally; close it once it shows.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    click(page->cmdReport);
    EXPECT_EQ(GlobalsAndDefs::ViewerMode, 3);
    EXPECT_TRUE(GlobalsAndDefs::ViewerText.contains(QStringLiteral("           Clockwise Contactor Operations: 15890\r\n")));
    EXPECT_TRUE(GlobalsAndDefs::ViewerText.contains(QStringLiteral("   Operator:Ann\r\n")));

    const QString csv = env.filePath(QStringLiteral("r.csv"));
    page->OptExcel->setChecked(true);
    boxes.fileAnswers.push_back(csv);
    click(page->cmdReport);
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("File Created"));
    EXPECT_EQ(boxes.texts().last(), QStringLiteral("Csv File Created Successfully"));
    const QList<QByteArray> lines = readAll(csv).split('\n');
    ASSERT_EQ(lines.size(), 124);  // 123 lines, generation 4
    EXPECT_EQ(lines[5], QByteArray("\"'1 - 0\",\"") + DatalogDecode::Fixed(page->TorqueDat[0].CloseAverage, 2).toLatin1() + "\",\"" +
                            DatalogDecode::Fixed(page->TorqueDat[0].CloseLastPeak, 2).toLatin1() + "\",\"" +
                            DatalogDecode::Fixed(page->StartDat[0].CloseStarts, 2).toLatin1() + "\",\"'0 - 1\",\"" +
                            DatalogDecode::Fixed(page->TorqueDat[0].OpenAverage, 2).toLatin1() + "\",\"" +
                            DatalogDecode::Fixed(page->TorqueDat[0].OpenLastPeak, 2).toLatin1() + "\",\"" +
                            DatalogDecode::Fixed(page->StartDat[0].OpenStarts, 2).toLatin1() + "\"\r");

    // Print: OK to the question, a PDF file from the print hook.
    const QString pdf = env.filePath(QStringLiteral("page.pdf"));
    platform::setPrintHook([&](const platform::PrintRequest&) { return pdf; });
    boxes.answers.push_back(MsgResult::Ok);
    click(page->cmdPrintScreen);
    EXPECT_GT(QFile(pdf).size(), 1000);
    EXPECT_TRUE(readAll(pdf).startsWith("%PDF"));
}

// A data log cut short, loaded: its reports and its reference file hold what it holds and no
// more. A value it lacks is blank in the reports, never 0.00 or 0, a line names what it lacks, the
// statistics it lacks are left out, and neither the CSV's box nor anything else says "Created
// Successfully" of it; a log that holds none of the torque, starts or statistics makes no report,
// and a reference of latest peaks it lacks is refused: each with one message, nothing written,
// the report viewer not opened. A whole log's reports and reference file are as they were.
TEST_F(DatalogPage, ReportsAndTheReferenceFileHoldOnlyWhatTheLogHolds) {
    using TorqueReferenceFile::CurveKind;
    const auto page = openPage();
    const QString wholePath = env.filePath(QStringLiteral("whole.dfg"));
    getInto(*page, wholePath);
    ASSERT_EQ(page->lblStatus->text(), QStringLiteral("Data Loaded"));
    const QByteArray whole = readAll(wholePath);
    // The whole log's values: a cut log holds these where it holds anything.
    const DatalogDecode::TorqueTable torque = page->TorqueDat;
    const DatalogDecode::StartTable starts = page->StartDat;
    TorqueReferenceFile::Curves peaks{};
    for (int i = 0; i < 100; ++i) {
        peaks[std::size_t(i)] = torque[std::size_t(i)].CloseLastPeak;
        peaks[std::size_t(100 + i)] = torque[std::size_t(i)].OpenLastPeak;
    }
    ASSERT_GT(peaks[85], 0);
    ASSERT_GT(starts[85].OpenStarts, 0);
    // The file is written as 128 event blocks, 0xC0-0xC7, 0xD0-0xDF (opening torque first), 0xE0, 0xF0.
    const auto firstRecords = [&](int n) { return whole.left(DfgFile::kHeaderSize + n * DfgFile::kRecordSize); };
    const QString everything = QStringLiteral("opening torque, closing torque, opening starts, closing starts, statistics");

    using Choice = QPushButton* frmChoiceXThree::*;
    const struct {
        const char* name;
        QByteArray bytes;
        QString missing;       // the reports' and messages' list; empty for a whole log
        int openingBands;      // opening torque held for bands 0 to this - 1
        bool closing, starts, statistics;
        Choice choice;         // the reference's choice, when the choice window is asked
        std::optional<CurveKind> written;  // the reference file written, or refused for:
        const char* refusedFor;
    } rows[] = {
        {"cut after its event blocks", firstRecords(128), everything, 0, false, false, false, nullptr, std::nullopt,
         "opening torque, closing torque"},
        {"its first 10000 bytes", whole.left(10000), everything, 0, false, false, false, nullptr, std::nullopt,
         "opening torque, closing torque"},
        {"cut within its opening torque blocks", firstRecords(128 + 8 + 5),
         QStringLiteral("opening torque at 80-100%, closing torque, statistics"), 80, false, true, false, nullptr, std::nullopt,
         "opening torque at 80-100%, closing torque"},
        {"cut after its opening torque blocks, its opening reference", firstRecords(128 + 8 + 8),
         QStringLiteral("closing torque, statistics"), 100, false, true, false, &frmChoiceXThree::cmdOpen, CurveKind::Opening, nullptr},
        {"cut after its opening torque blocks, both references", firstRecords(128 + 8 + 8),
         QStringLiteral("closing torque, statistics"), 100, false, true, false, &frmChoiceXThree::cmdBoth, std::nullopt,
         "closing torque"},
        {"cut after its torque blocks", firstRecords(128 + 8 + 16), QStringLiteral("statistics"), 100, true, true, false,
         &frmChoiceXThree::cmdBoth, CurveKind::Both, nullptr},
        {"whole", whole, QString(), 100, true, true, true, &frmChoiceXThree::cmdBoth, CurveKind::Both, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString log = env.writeFile(QStringLiteral("log.dfg"), row.bytes);
        boxes.fileAnswers.push_back(log);
        click(page->cmdFileLoad);
        ASSERT_EQ(page->lblStatus->text(), QStringLiteral("File Loaded"));
        ASSERT_EQ(page->txtFileName->text(), log);
        boxes.messages.clear();
        boxes.fileDialogs.clear();
        const bool reported = row.openingBands > 0 || row.closing || row.starts || row.statistics;
        const QString notIn = QStringLiteral(" - not in the data log file: ") + row.missing + QStringLiteral("\nFile: ") + log;
        // A band's values as the reports give them: the log's own, or blank where it lacks them.
        const auto cell = [](bool held, double value, int decimals) { return held ? DatalogDecode::Fixed(value, decimals) : QString(); };
        const auto openingHeld = [&](int band) { return band < row.openingBands; };

        // The CSV report.
        const QString csvPath = env.filePath(QStringLiteral("report.csv"));
        QFile::remove(csvPath);
        page->OptExcel->setChecked(true);
        boxes.fileAnswers = {csvPath};
        click(page->cmdReport);
        boxes.fileAnswers.clear();
        if (!reported) {
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Csv report not made") + notIn});
            EXPECT_TRUE(boxes.fileDialogs.empty()) << "no file is asked for";
            EXPECT_FALSE(QFile::exists(csvPath));
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{row.missing.isEmpty() ? QStringLiteral("Csv File Created Successfully")
                                                                       : QStringLiteral("Csv File Created - not in the data log file, "
                                                                                        "so not in the report: ") + row.missing});
            const QStringList lines = QString::fromLatin1(readAll(csvPath)).split(QStringLiteral("\r\n"));
            const int noted = row.missing.isEmpty() ? 0 : 1;
            ASSERT_EQ(lines.size(), 2 + noted + 3 + 100 + (row.statistics ? 18 : 0) + 1);
            if (noted) {
                EXPECT_EQ(lines[2], QStringLiteral("\"Not in the data log file :\",\"") + row.missing + QLatin1Char('"'));
            }
            for (const int band : {0, 85, 99}) {
                SCOPED_TRACE(band);
                const auto& t = torque[std::size_t(band)];
                const auto& s = starts[std::size_t(band)];
                const QStringList cells{QStringLiteral("'%1 - %2").arg(band + 1).arg(band), cell(row.closing, t.CloseAverage, 2),
                                        cell(row.closing, t.CloseLastPeak, 2),     cell(row.starts, s.CloseStarts, 2),
                                        QStringLiteral("'%1 - %2").arg(band).arg(band + 1), cell(openingHeld(band), t.OpenAverage, 2),
                                        cell(openingHeld(band), t.OpenLastPeak, 2), cell(row.starts, s.OpenStarts, 2)};
                EXPECT_EQ(lines[2 + noted + 3 + band], QLatin1Char('"') + cells.join(QStringLiteral("\",\"")) + QLatin1Char('"'));
            }
            EXPECT_EQ(lines.filter(QStringLiteral("Last Close Limit Trip: ")).size(), row.statistics ? 1 : 0);
        }

        // The text report.
        boxes.messages.clear();
        GlobalsAndDefs::ViewerText = QStringLiteral("the report before");
        page->OptWord->setChecked(true);
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        click(page->cmdReport);
        QApplication::processEvents();
        const QString text = GlobalsAndDefs::ViewerText;
        if (!reported) {
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Text report not made") + notIn});
            EXPECT_EQ(text, QStringLiteral("the report before")) << "no report is shown";
        } else {
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
            const QStringList lines = text.split(QStringLiteral("\r\n\r\n"));
            const int noted = row.missing.isEmpty() ? 0 : 1;
            ASSERT_EQ(lines.size(), 1 + 2 + noted + 3 + 100 + (row.statistics ? 1 + 18 : 0) + 1);
            if (noted) {
                EXPECT_EQ(lines[3], QStringLiteral("  Not in the data log file: ") + row.missing);
            }
            for (const int band : {0, 85}) {
                SCOPED_TRACE(band);
                const auto& t = torque[std::size_t(band)];
                const auto& s = starts[std::size_t(band)];
                // Each value right-aligned in its field; a blank field is all spaces.
                const QString expected = QStringLiteral("%1-%2%3%4%5%6%7%8")
                                             .arg(band, 7)
                                             .arg(QString::number(band + 1), -9)
                                             .arg(cell(row.closing, t.CloseAverage, 2), 6)
                                             .arg(cell(row.closing, t.CloseLastPeak, 2), 11)
                                             .arg(cell(row.starts, s.CloseStarts, 0), 14)
                                             .arg(cell(openingHeld(band), t.OpenAverage, 2), 13)
                                             .arg(cell(openingHeld(band), t.OpenLastPeak, 2), 11)
                                             .arg(cell(row.starts, s.OpenStarts, 0), 14);
                EXPECT_EQ(lines[1 + 2 + noted + 3 + band], expected);
            }
            EXPECT_EQ(text.contains(QStringLiteral("  MISCELLANEOUS STATISTICS")), row.statistics);
        }

        // Save Reference File.
        boxes.messages.clear();
        boxes.fileDialogs.clear();
        const QString trf = env.filePath(QStringLiteral("reference.trf"));
        QFile::remove(trf);
        page->lblRefFileName->setText(QStringLiteral("as before"));
        bool choiceShown = false;
        QTimer::singleShot(0, [&choiceShown, choice = row.choice] {
            if (auto* window = qobject_cast<frmChoiceXThree*>(QApplication::activeModalWidget())) {
                choiceShown = true;
                QTest::mouseClick(choice ? window->*choice : window->cmdCancel, Qt::LeftButton);
            }
        });
        boxes.fileAnswers = {trf};
        click(page->cmdSaveRef);
        QApplication::processEvents();
        boxes.fileAnswers.clear();
        // Without a whole direction of torque nothing is asked; otherwise the choice decides.
        EXPECT_EQ(choiceShown, row.choice != nullptr);
        if (row.written) {
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(readAll(trf), platform::toAnsi(TorqueReferenceFile::CurveFileText(*row.written, peaks)));
            EXPECT_EQ(page->lblRefFileName->text(), QStringLiteral("as before"));
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Reference file not saved - not in the data log file: ") +
                                                 QLatin1String(row.refusedFor) + QStringLiteral("\nFile: ") + log});
            EXPECT_TRUE(boxes.fileDialogs.empty()) << "no file is asked for";
            EXPECT_FALSE(QFile::exists(trf));
            EXPECT_EQ(page->lblRefFileName->text(), QStringLiteral("No file saved"));
        }
    }
}

// The "Advanced Statistics" lines belong to a data log of the newer generation: both reports list
// them for a V205 log on view, and neither lists them for a V103 log, alone or downloaded after
// a V205 log whose values the page's advanced labels still hold.
TEST_F(DatalogPage, ReportsListTheAdvancedStatisticsOfANewerLogOnly) {
    const QStringList advanced{QStringLiteral("Total Motor Running Open Time: 88:24:5"),
                               QStringLiteral("Total Motor Running Close Time: 83:38:37"),
                               QStringLiteral("Total Time Powered from Battery: 1:30:0"),
                               QStringLiteral("Total No. Handwheel Operations: 37"),
                               QStringLiteral("Battery Voltage: 7.1 V"),
                               QStringLiteral("Enclosure Temperature: 23 C")};
    const QStringList captions{QStringLiteral("Total Motor Running Open Time"), QStringLiteral("Total Motor Running Close Time"),
                               QStringLiteral("Total Time Powered from Battery"), QStringLiteral("Total No. Handwheel Operations"),
                               QStringLiteral("Battery Voltage"), QStringLiteral("Enclosure Temperature")};
    const struct {
        const char* name;
        std::vector<const char*> versions;  // the actuators whose logs are downloaded, in turn
        bool listed;
    } rows[] = {
        {"a newer log", {"V205"}, true},
        {"an older log after a newer one", {"V205", "V103"}, false},
        {"an older log alone", {"V103"}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        demoActuator();
        link.takeRequests();
        LinkState::Clear();
        GlobalsAndDefs::MainSoftwareType = 0;
        sim.model().setVersion(row.versions.front());
        const auto page = openPage();  // reads the version of the actuator it opens over
        for (std::size_t i = 0; i < row.versions.size(); ++i) {
            if (i > 0) {  // a Log In to the next actuator, which reads its version
                LinkState::Clear();
                sim.model().setVersion(row.versions[i]);
                ASSERT_TRUE(CommFuncs::GetSoftwareVersion());
            }
            const QString log = env.filePath(QStringLiteral("log%1.dfg").arg(i));
            QFile::remove(log);
            getInto(*page, log);
            ASSERT_EQ(page->lblStatus->text(), QStringLiteral("Data Loaded"));
        }
        EXPECT_EQ(page->SSTab1->isTabVisible(3), row.listed);

        page->OptWord->setChecked(true);
        QTimer::singleShot(0, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        click(page->cmdReport);
        const QString text = GlobalsAndDefs::ViewerText;
        const QString csvPath = env.filePath(QStringLiteral("advanced.csv"));
        QFile::remove(csvPath);
        page->OptExcel->setChecked(true);
        boxes.fileAnswers.push_back(csvPath);
        click(page->cmdReport);
        const QString csv = QString::fromLatin1(readAll(csvPath));
        ASSERT_TRUE(text.contains(QStringLiteral("           Time: ")));
        ASSERT_TRUE(csv.contains(QStringLiteral("\"Time: ")));

        if (row.listed) {
            QString lines;
            for (const QString& line : advanced) lines += QStringLiteral("           ") + line + QStringLiteral("\r\n\r\n");
            EXPECT_TRUE(text.endsWith(lines + QStringLiteral("  --REPORT END--\r\n"))) << text.right(600).toStdString();
            QString cells;
            for (const QString& line : advanced) cells += QLatin1Char('"') + line + QStringLiteral("\"\r\n");
            EXPECT_TRUE(csv.endsWith(cells)) << csv.right(400).toStdString();
        } else {
            for (const QString& caption : captions) {
                EXPECT_FALSE(text.contains(caption)) << caption.toStdString();
                EXPECT_FALSE(csv.contains(caption)) << caption.toStdString();
            }
            // Both end with the last statistics line, the time of the maximum closing torque.
            const QString last = QStringLiteral("Time: ") + page->lblMiscStat[11]->text();
            EXPECT_TRUE(text.endsWith(QStringLiteral("           ") + last + QStringLiteral("\r\n\r\n  --REPORT END--\r\n")))
                << text.right(300).toStdString();
            EXPECT_TRUE(csv.endsWith(QLatin1Char('"') + last + QStringLiteral("\"\r\n"))) << csv.right(300).toStdString();
        }
    }
}

}  // namespace
