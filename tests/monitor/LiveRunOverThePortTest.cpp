// A live run into a file as the USB IrDA log-in runs it: the serial link window on a
// pseudo-terminal with the simulated actuator at its far end, the page's own 125 ms timer and
// clock. The link pauses part way through a record and then delivers what the actuator sent
// meanwhile all at once; the file holds every record of the run, in order.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/common/CommDef.h"
#include "app/common/SpoolDefs.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CommsLog.h"
#include "app/comms/StreamProcessors.h"
#include "app/pages/monitor/SpoolFile.h"
#include "app/pages/monitor/StatusDisplay.h"
#include "app/pages/monitor/frmSpool.h"
#include "platform/EventWait.h"
#include "tests/link/SerialLinkWindowBench.h"

namespace {

constexpr int kLiveRunPort = 11;

class LiveRunOverThePort : public SerialLinkWindowBench {
protected:
    LiveRunOverThePort() : SerialLinkWindowBench(kLiveRunPort) {}

    void SetUp() override {
        SerialLinkWindowBench::SetUp();
        CommDef::ConnectMode = 2;  // USB IrDA, as the settings save holds it
        CommDef::UsbIrdaMode = true;
        logIn("Commissioning");
    }
    void TearDown() override {
        page.reset();
        SerialLinkWindowBench::TearDown();
        SpoolDefs::reset();
    }

    std::unique_ptr<frmSpool> page;
};

// The beam held part way through a record of a 10 s run: the rest of it and the records sent
// meanwhile come in one read. While the run still waits for that record the record is kept, even
// past the 4 s quiet gap that drops a half message outside a run, and every record is filed in
// order: the first record for the run's wait for its first one (10 s from the run's start, also
// when its first bytes came in one read with the start request's reply, before the run started),
// a later one for its wait for the next (5 s). Held longer than that wait, the run ends as it does
// when nothing comes (with the records before the pause), and the half record is dropped once the
// run no longer waits for it.
struct HeldRecord {
    const char* name;
    int heldRecord;   // the record of the run the pause falls in, counted from 1
    int pauseMs;
    bool withReply;   // the first record's first bytes come in one write with the start's reply
    const char* end;  // the run's end text
    int filed;        // records filed, in order from the first
};

void PrintTo(const HeldRecord& row, std::ostream* out) { *out << row.name; }

class HeldRecordOverThePort : public LiveRunOverThePort, public ::testing::WithParamInterface<HeldRecord> {};

TEST_P(HeldRecordOverThePort, IsFiledWhileTheRunWaitsForIt) {
    const HeldRecord& row = GetParam();
    // The actuator's stream pauses 10 bytes into the held record, however many replies the
    // start exchanges first.
    runner.call([this, &row] {
        sim.faults().pauseStreamAfter = (row.heldRecord - 1) * kSpoolMsgLength + 10;
        sim.faults().pauseMs = row.pauseMs;
        sim.statusStream().firstWithReply = row.withReply;
    });
    page = std::make_unique<frmSpool>();
    page->show();
    const QString path = env.filePath(QStringLiteral("paused.spl"));
    page->chkSaveToFile->click();
    boxes.fileAnswers.push_back(path);
    QTest::mouseClick(page->cmdFile, Qt::LeftButton);
    QTest::mouseClick(page->cmdStartSpool, Qt::LeftButton);
    ASSERT_TRUE(page->run().Running()) << boxes.texts().join('|').toStdString();
    CommsLog& log = CommsLinks::serialLog();
    log.setScreenBufferSize(CommsLog::kMaxBufferSize);  // the whole run's lines stay to be read

    // The run's 40 records take 10 s; the bound only catches a run that never ends.
    ASSERT_TRUE(platform::PumpEvents(60000, [this] { return !page->run().Running(); }));
    const auto pauseOver = [this] {
        bool over = false;
        runner.call([&] { over = !sim.faults().pauseStreamAfter && !sim.PeerSim::timerDue(); });
        return over;
    };
    // What the pause held comes after a run that stopped: the half record's rest is stray then.
    ASSERT_TRUE(platform::PumpEvents(60000, pauseOver));
    EXPECT_EQ(page->lblStatus->text(), QLatin1String(row.end));
    // A run that took records drained the queue as the burst came; a burst that comes after a
    // run which took none is nobody's, and may overflow the queue that no run drains any more.
    if (row.filed > 0) EXPECT_FALSE(log.text().contains(QStringLiteral("Warning: Spool messages are too fast?")));
    if (row.filed == 40) {
        EXPECT_FALSE(log.text().contains(QStringLiteral("Incomplete message dropped")));
    } else {
        EXPECT_TRUE(platform::PumpEvents(60000, [&log] {
            return log.text().contains(QStringLiteral("Incomplete message dropped: 10 bytes"));
        }));
    }
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();

    SpoolFile::SpoolReader reader;
    ASSERT_EQ(reader.Open(path).status, SpoolFile::SpoolReader::Status::Loaded);
    QList<int> counters;
    SpoolRecord record;
    for (qint64 i = 1; reader.ReadRecord(i, record); ++i) counters << int(StatusDisplay::SpoolCount(record));
    reader.Close();
    QList<int> expected;
    for (int c = 1; c <= row.filed; ++c) expected << c;
    EXPECT_EQ(counters, expected) << "every record the run took, in order";
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, HeldRecordOverThePort,
    ::testing::Values(HeldRecord{"LaterRecordTwoSeconds", 10, 2000, false, "Spool Completed", 40},
                      HeldRecord{"LaterRecordLongerThanTheQuietGap", 10, 4300, false, "Spool Completed", 40},
                      HeldRecord{"LaterRecordLongerThanTheRunsWait", 10, 6500, false, "Spool Stopped", 9},
                      HeldRecord{"FirstRecordFourSeconds", 1, 4000, false, "Spool Completed", 40},
                      HeldRecord{"FirstRecordSevenSeconds", 1, 7000, false, "Spool Completed", 40},
                      HeldRecord{"FirstRecordInTheStartReplysWriteSevenSeconds", 1, 7000, true, "Spool Completed", 40},
                      HeldRecord{"FirstRecordLongerThanTheFirstWait", 1, 12000, false, "Spool Stopped - no data received", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
