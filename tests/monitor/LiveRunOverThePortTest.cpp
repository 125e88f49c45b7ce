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

// The beam held 2 s in the middle of the tenth record of a 10 s run: the rest of it and the
// records sent meanwhile come in one read, and each of them is filed.
TEST_F(LiveRunOverThePort, ARecordHeldPartWayAndTheRecordsBehindItAreAllFiled) {
    page = std::make_unique<frmSpool>();
    page->show();
    const QString path = env.filePath(QStringLiteral("paused.spl"));
    page->chkSaveToFile->click();
    boxes.fileAnswers.push_back(path);
    QTest::mouseClick(page->cmdFile, Qt::LeftButton);
    QTest::mouseClick(page->cmdStartSpool, Qt::LeftButton);
    ASSERT_TRUE(page->run().Running()) << boxes.texts().join('|').toStdString();
    // From here on the actuator sends nothing but its 23-byte records.
    runner.call([this] {
        sim.faults().pauseOutputAfter = 9 * 23 + 10;
        sim.faults().pauseMs = 2000;
    });

    // The run's 40 records take 10 s; the bound only catches a run that never ends.
    ASSERT_TRUE(platform::PumpEvents(60000, [this] { return !page->run().Running(); }));
    bool paused = false;
    runner.call([&] { paused = !sim.faults().pauseOutputAfter; });
    EXPECT_TRUE(paused) << "the link paused in a record";
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Spool Completed"));
    const QString log = CommsLinks::serialLog().text();
    EXPECT_FALSE(log.contains(QStringLiteral("Warning: Spool messages are too fast?")));
    EXPECT_FALSE(log.contains(QStringLiteral("Incomplete message dropped")));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();

    SpoolFile::SpoolReader reader;
    ASSERT_EQ(reader.Open(path).status, SpoolFile::SpoolReader::Status::Loaded);
    QList<int> counters;
    SpoolRecord record;
    for (qint64 i = 1; reader.ReadRecord(i, record); ++i) counters << int(StatusDisplay::SpoolCount(record));
    reader.Close();
    QList<int> every;
    for (int c = 1; c <= 40; ++c) every << c;
    EXPECT_EQ(counters, every) << "every record, in order";
}

}  // namespace
