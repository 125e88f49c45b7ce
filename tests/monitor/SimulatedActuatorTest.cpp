// The actuator that `zrsim` starts, as its pages show it: the data-log events sit inside the
// stroke and, with the valve alarm, carry the valve fault into the CSV and the valve-fault file;
// an older-generation actuator draws the virtual display during a live run and answers the older
// lamp test.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "app/common/CommDef.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/JumpDat.h"
#include "app/common/SpoolDefs.h"
#include "app/common/TorqueDefs.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/pages/monitor/EventCsv.h"
#include "app/pages/monitor/frmLCD.h"
#include "app/pages/monitor/frmSpool.h"
#include "app/pages/monitor/frmTest.h"
#include "sim/ActuatorSim.h"
#include "sim/DemoPeers.h"
#include "tests/monitor/MonitorFixture.h"
#include "tests/support/CommsState.h"
#include "tests/support/LosingLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace {

using platform::MsgResult;

class SimulatedActuator : public MonitorFixture {
protected:
    void SetUp() override {
        MonitorFixture::SetUp();
        // The valve-fault file goes to the per-user data folder: here, inside the test's folder.
        dataHomeBefore = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(env.filePath(QStringLiteral("data"))));
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", dataHomeBefore);
        MonitorFixture::TearDown();
        resetSessionState();
    }

    QByteArray dataHomeBefore;
};

TEST_F(SimulatedActuator, LoggedEventsSitInsideTheStrokeAndCarryTheValveAlarm) {
    sim::DemoOptions options;
    options.valveAlarm = true;
    sim::FillDemo(sim, options);
    auto page = openPage();
    page->OptMode[2]->click();
    boxes.fileAnswers.push_back(env.filePath(QStringLiteral("log.dfg")));
    click(page->cmdFile);
    boxes.answers.push_back(MsgResult::Yes);  // view the saved file
    click(page->cmdGet);
    ASSERT_EQ(page->FileKind, 2);
    ASSERT_EQ(page->PlaybackLast, 1024);

    // Every event shown reads as a position between the ends of the stroke, as its byte says.
    const QRegularExpression percent(QStringLiteral("^ ?(\\d+(\\.\\d)?)%$"));
    for (int index : {1, 2, 50, 101, 517, 1024}) {
        page->PlaybackIndex = index;
        page->ShowCurrentRecord();
        const QString shown = page->lblPosition->text();
        const auto match = percent.match(shown);
        ASSERT_TRUE(match.hasMatch()) << index << ": " << shown.toStdString();
        const double p = match.captured(1).toDouble();
        EXPECT_GE(p, 0) << index;
        EXPECT_LE(p, 100) << index;
    }

    // Exported, the valve-fault column is set on every tenth event and the valve-fault file
    // gets a line for each.
    boxes.messages.clear();
    const QString csvPath = env.filePath(QStringLiteral("events.csv"));
    boxes.fileAnswers.push_back(csvPath);
    click(page->cmdReportExcel);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Csv File Created Successfully")});
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromLatin1(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 1024);
    const int valveColumn = int(lines[0].split(QLatin1Char(',')).indexOf(QStringLiteral("\"Valve F\"")));
    ASSERT_GT(valveColumn, 0);
    int faults = 0;
    for (int i = 1; i < lines.size(); ++i) faults += lines[i].split(QLatin1Char(','))[valveColumn] == QLatin1String("1");
    EXPECT_EQ(faults, 1024 / 10 + 1) << "the wrapped log holds events 76 to 1099";
    QFile valveFaults(EventCsv::ValveFaultFilePath());
    ASSERT_TRUE(valveFaults.open(QIODevice::ReadOnly));
    EXPECT_EQ(valveFaults.readAll().count("Valve Fault occured at : "), faults);
}

TEST_F(SimulatedActuator, AnOlderGenerationDrawsTheVirtualDisplayDuringALiveRun) {
    sim::DemoOptions options;
    options.version = "V103";
    sim::FillDemo(sim, options);
    auto page = openPage();
    click(page->cmdStartSpool);
    ASSERT_TRUE(CommDef::SpoolActive) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 3);
    for (int q = 0; q < 8 && page->run().Running(); ++q) {
        if (sim.spooling()) sim.spoolTick();
        for (int i = 0; i < 5 && !SpoolDefs::SpoolRecordWaiting; ++i) QCoreApplication::processEvents();
        for (int t = 0; t < 2; ++t) {
            nowMs += 125;
            page->tmrCheckForData_Timer();
        }
    }
    ASSERT_NE(page->lcdWindow(), nullptr) << "the virtual display follows the live records";
    EXPECT_TRUE(page->lcdWindow()->isVisible());
    bool anySegment = false;
    for (int digit = 1; digit <= 4; ++digit)
        for (int s = 0; s < 7; ++s) anySegment = anySegment || page->lcdWindow()->imgPanel->segmentLit(digit, s);
    EXPECT_TRUE(anySegment);
}

TEST_F(SimulatedActuator, TheFirstGenerationAnswersTheLampTest) {
    sim::DemoOptions options;
    options.version = "V101";
    sim::FillDemo(sim, options);
    GlobalsAndDefs::MainSoftwareType = 0;  // the page asks the actuator
    frmTest page;
    page.show();
    page.chkLED[0]->setChecked(true);
    page.chkLED[3]->setChecked(true);
    click(page.cmdIRSet);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 1);
    EXPECT_EQ(sim.model().live.ledFlags, 0x09);
}

}  // namespace
