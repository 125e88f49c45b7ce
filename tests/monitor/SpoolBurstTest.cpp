// Records that come in a burst between two ticks of a live run (a link that paused and then
// delivers what the actuator sent meanwhile): each is taken in the order it came, to be filed and
// counted, the display shows the newest, and only a queue that overflows loses records, logging
// "Warning: Spool messages are too fast?" for each one lost. Through the receive path of a link
// window and the run's tick, without the page.
#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "app/common/CommDef.h"
#include "app/common/SpoolDefs.h"
#include "app/comms/CommsLog.h"
#include "app/comms/MessageCutter.h"
#include "app/pages/monitor/SpoolRun.h"
#include "app/pages/monitor/StatusDisplay.h"
#include "tests/support/CommsState.h"
#include "tests/support/Messages.h"

namespace spool_burst {

using namespace SpoolRun;

const QString kTooFast = QStringLiteral("Warning: Spool messages are too fast?");

std::uint8_t positionOf(int counter) { return std::uint8_t(counter % 101); }

// The record with this counter; its position tells it apart from its neighbours as well.
QByteArray record(int counter) {
    std::array<std::uint8_t, 17> fields{};
    fields[0] = std::uint8_t(counter & 0xFF);  // ClockCount0
    fields[1] = std::uint8_t(counter >> 8);    // ClockCount1
    fields[7] = positionOf(counter);           // PositionPercent
    return testmsg::spoolMsg(fields);
}
QByteArray records(int first, int last) {
    QByteArray bytes;
    for (int c = first; c <= last; ++c) bytes += record(c);
    return bytes;
}
std::vector<int> counters(int first, int last) {
    std::vector<int> out;
    for (int c = first; c <= last; ++c) out.push_back(c);
    return out;
}

// One read of the link, and the warnings logged so far once it is handled.
struct Arrival {
    QByteArray bytes;
    int warningsAfter = 0;
};
// What arrives before a tick, and the counters of the records the tick takes.
struct TickStep {
    std::vector<Arrival> arrivals;
    std::vector<int> taken;
};

class SpoolBurst : public ::testing::Test {
protected:
    void SetUp() override {
        resetReceiveState();
        CommDef::SpoolActive = true;
    }
    void TearDown() override { resetReceiveState(); }
};

TEST_F(SpoolBurst, EveryRecordIsTakenInOrderAndOnlyAnOverflowLosesAny) {
    const QByteArray paused = record(3);
    const struct {
        const char* name;
        double totalCount;
        std::vector<TickStep> ticks;
        QStringList missedLogs;  // in the order the ticks report them
        RunEnd end;
    } rows[] = {
        {"one record a tick, as they usually come", 40,
         {{{{record(1)}}, {1}}, {{{record(2)}}, {2}}, {{}, {}}, {{{record(3)}}, {3}}},
         {},
         RunEnd::None},
        {"two whole records in one arrival", 40,
         {{{{record(1)}}, {1}}, {{{records(2, 3)}}, {2, 3}}, {{{record(4)}}, {4}}},
         {},
         RunEnd::None},
        {"eight whole records in one arrival", 40,
         {{{{record(1)}}, {1}}, {{{records(2, 9)}}, counters(2, 9)}},
         {},
         RunEnd::None},
        {"a record paused part way, then its rest with records behind it in one arrival", 10,
         {{{{record(1)}}, {1}},
          {{{record(2)}}, {2}},
          {{{paused.left(10)}}, {}},
          {{}, {}},
          {{{paused.mid(10) + records(4, 10)}}, counters(3, 10)}},
         {},
         RunEnd::Completed},
        {"more records between two ticks than the queue holds", 40,
         {{{{record(1)}}, {1}},
          {{{records(2, 1 + SpoolDefs::kSpoolQueueLength), 0}, {records(34, 36), 3}}, counters(5, 36)},
          {{{record(37), 3}}, {37}}},
         {QStringLiteral("PreviousCount: 1   GetDoubleSpoolDatTime: 5")},
         RunEnd::None},
    };
    static_assert(SpoolDefs::kSpoolQueueLength == 32, "the overflow row counts on 32 records");

    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        resetReceiveState();
        CommDef::SpoolActive = true;
        CommsLog log;
        log.setShowTime(false);
        log.setScreenBufferSize(CommsLog::kMaxBufferSize);
        MessageCutter cutter(log, LogLabels::SerialLink);
        LiveRun run;
        LiveStreamSource source;
        run.Start(row.totalCount, 0);

        qint64 now = 0;
        QStringList missedLogs;
        RunEnd end = RunEnd::None;
        for (std::size_t t = 0; t < row.ticks.size(); ++t) {
            SCOPED_TRACE(t + 1);
            const TickStep& step = row.ticks[t];
            for (const Arrival& arrival : step.arrivals) {
                cutter.receive(arrival.bytes);
                EXPECT_EQ(log.text().count(kTooFast), arrival.warningsAfter) << "warned only for a record lost";
            }
            now += kTickMs;
            const TickResult tick = run.Tick(now, source);
            std::vector<int> taken;
            for (const TakenRecord& r : tick.records) {
                const int c = int(StatusDisplay::SpoolCount(r.record));
                taken.push_back(c);
                EXPECT_EQ(r.record.PositionPercent, positionOf(c)) << "record " << c << " as it came";
                if (r.missed) missedLogs.push_back(r.missedLog);
            }
            EXPECT_EQ(taken, step.taken) << "filed and counted, in order";
            if (!tick.records.empty())
                EXPECT_EQ(tick.records.back().record, SpoolDefs::SpoolDat) << "the display shows the newest";
            EXPECT_FALSE(SpoolDefs::SpoolRecordWaiting) << "nothing is left waiting for the next tick";
            end = tick.end;
        }
        EXPECT_EQ(missedLogs, row.missedLogs) << missedLogs.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(end, row.end);
        EXPECT_FALSE(log.text().contains(QStringLiteral("Checksum Error")));
    }
}

}  // namespace spool_burst
