/*
 * Converts spool records to and from bytes, queues them in a fixed ring and works out how long a
 * run may still wait for a record. QueueRecord adds to the ring and TakeRecords empties it, oldest
 * first. ClearStream drops the queue and stops the run clock, so RunStarted must come after it.
 */
#include "app/common/SpoolDefs.h"

#include <QElapsedTimer>

std::uint8_t& SpoolRecord::byteAt(int i) {
    switch (i) {
    case 0: case 1: case 2: return PositionCount[std::size_t(i)];
    case 3: return ClockCount0;
    case 4: return ClockCount1;
    case 5: return PositionPercent;
    case 6: return TorquePercent;
    case 7: return StatusA;
    case 8: return StatusB;
    case 9: return StatusC;
    case 10: return RelayStatus;
    case 11: return StatusE;
    case 12: return LcdDigit1;
    case 13: return LcdDigit2;
    case 14: return LcdDigit3;
    case 15: return LcdDigit4;
    case 16: return LcdAnnunciators;
    case 17: return LcdIcons;
    case 18: return LedFlags;
    // Index 19 belongs here, but so does any index outside 0 to 18, so callers bound i by kSize.
    default: return Temperature;
    }
}

QByteArray SpoolRecord::toBytes() const {
    QByteArray out(kSize, '\0');
    for (int i = 0; i < kSize; ++i) out[i] = char(byteAt(i));
    return out;
}

SpoolRecord SpoolRecord::fromBytes(const QByteArray& bytes) {
    SpoolRecord r;
    // Short input leaves the remaining fields at their defaults; bytes beyond kSize are ignored.
    for (int i = 0; i < kSize && i < bytes.size(); ++i) r.byteAt(i) = std::uint8_t(bytes[i]);
    return r;
}

namespace SpoolDefs {

SpoolRecord SpoolDat;
bool SpoolRecordWaiting = false;
bool SpoolMessageArrived = false;
bool SpoolMessageSeen = false;

namespace {

// A ring: the oldest waiting record at queueHead, queueCount of them.
std::array<SpoolRecord, kSpoolQueueLength> queue;
int queueHead = 0;
int queueCount = 0;

// Runs from the run's start; invalid until a run starts.
QElapsedTimer runClock;

}  // namespace

void RunStarted() { runClock.start(); }

// The result is the time left, zero or negative once the limit has passed. Before the first
// message the run clock counts, or quietMs if no run has started.
qint64 RunTakesRecordForMs(qint64 quietMs) {
    if (SpoolMessageArrived) return kRunTakesRecordMs - quietMs;
    return kRunTakesFirstRecordMs - (runClock.isValid() ? runClock.elapsed() : quietMs);
}

bool QueueRecord(const SpoolRecord& record) {
    // The flag rules over the ring: once it is false, any records still counted are dropped before
    // the new one goes in.
    if (!SpoolRecordWaiting) queueHead = queueCount = 0;
    const bool room = queueCount < kSpoolQueueLength;
    if (!room) {
        // When full, moving the head on frees the oldest slot, which is where the new record then
        // lands.
        queueHead = (queueHead + 1) % kSpoolQueueLength;
        --queueCount;
    }
    queue[std::size_t((queueHead + queueCount) % kSpoolQueueLength)] = record;
    ++queueCount;
    SpoolRecordWaiting = true;
    // False tells the caller that the oldest record was lost; the new one is stored either way.
    return room;
}

std::vector<SpoolRecord> TakeRecords() {
    std::vector<SpoolRecord> taken;
    if (SpoolRecordWaiting) {
        taken.reserve(std::size_t(queueCount));
        for (int i = 0; i < queueCount; ++i) taken.push_back(queue[std::size_t((queueHead + i) % kSpoolQueueLength)]);
    }
    queueHead = queueCount = 0;
    SpoolRecordWaiting = false;
    return taken;
}

void ClearStream() {
    SpoolDat = SpoolRecord{};
    queueHead = queueCount = 0;
    SpoolRecordWaiting = SpoolMessageArrived = false;
    runClock.invalidate();  // the new run's wait starts when its request is answered
}

void reset() {
    ClearStream();
    SpoolMessageSeen = false;
}

}  // namespace SpoolDefs
