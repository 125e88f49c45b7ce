#pragma once
#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

// The 20-byte live status record, as the "SPOOL" stream delivers it and spool files store it.
// A decoded data-logger event record uses the same layout.
struct SpoolRecord {
    std::array<std::uint8_t, 3> PositionCount{};  // 24-bit encoder count, low byte first
    std::uint8_t ClockCount0 = 0;
    std::uint8_t ClockCount1 = 0;
    std::uint8_t PositionPercent = 0;
    std::uint8_t TorquePercent = 0;
    std::uint8_t StatusA = 0;
    std::uint8_t StatusB = 0;
    std::uint8_t StatusC = 0;
    std::uint8_t RelayStatus = 0;
    std::uint8_t StatusE = 0;
    std::uint8_t LcdDigit1 = 0;
    std::uint8_t LcdDigit2 = 0;
    std::uint8_t LcdDigit3 = 0;
    std::uint8_t LcdDigit4 = 0;
    std::uint8_t LcdAnnunciators = 0;
    std::uint8_t LcdIcons = 0;
    std::uint8_t LedFlags = 0;
    std::uint8_t Temperature = 0;

    static constexpr int kSize = 20;
    // Byte i of the record in its file order.
    std::uint8_t& byteAt(int i);
    std::uint8_t byteAt(int i) const { return const_cast<SpoolRecord*>(this)->byteAt(i); }
    QByteArray toBytes() const;
    static SpoolRecord fromBytes(const QByteArray& bytes);  // the first 20 bytes

    bool operator==(const SpoolRecord&) const = default;
};

namespace SpoolDefs {

// A live run takes the records that wait every kRunTickMs. It ends as stopped once no record has
// come for kRunRecordWaitMs after the last one it took, and as given no data when its first record
// has not come kRunFirstRecordWaitMs after its start.
inline constexpr int kRunTickMs = 125;
inline constexpr int kRunRecordWaitMs = 5000;
inline constexpr int kRunFirstRecordWaitMs = 10000;
// How long after the last byte of a record under way the run may still take that record whole:
// its wait runs from the tick that took the record before it (up to a tick after that record
// came, and no later than this one's first bytes) and ends at a tick. A record whose rest comes
// sooner is still the run's; the receive path keeps it that long (MessageCutter).
inline constexpr int kRunTakesRecordMs = kRunRecordWaitMs + 2 * kRunTickMs;
// The same for the run's first record, counted from the run's start (RunStarted): the run's wait
// for it is counted in ticks from there and ends at a tick. Whatever read brought the record's
// first bytes (the request's reply and the start of the first record may come in one read, before
// the run has started) the record is the run's until then.
inline constexpr int kRunTakesFirstRecordMs = kRunFirstRecordWaitMs + 2 * kRunTickMs;
// The run's ticks start (its request answered): its wait for the first record counts from now.
void RunStarted();
// How much longer, from now, the run may take the record under way whose last bytes came quietMs
// ago (negative: no longer): until kRunTakesFirstRecordMs after the run's start while no record of
// the run has come (SpoolMessageArrived), then until kRunTakesRecordMs after those last bytes. A
// run whose start was not marked counts the first record's wait from its last bytes as well.
qint64 RunTakesRecordForMs(qint64 quietMs);

extern SpoolRecord SpoolDat;        // the current live status record: the newest decoded
extern bool SpoolRecordWaiting;     // decoded records wait for the event monitor
extern bool SpoolMessageArrived;    // a "SPOOL" message was decoded since spooling started
extern bool SpoolMessageSeen;       // set by every call of the spool processor

// The records decoded and not yet taken wait in arrival order, so that a burst (a link that
// paused and then delivers what the actuator sent meanwhile) is taken whole: records come 4 a
// second, and the queue holds 8 s of them.
inline constexpr int kSpoolQueueLength = 32;
// A decoded record joins the queue and SpoolRecordWaiting is raised. A full queue makes room by
// dropping its oldest record (the one that waited longest): false then, and the record's counter
// shows the gap to whoever takes the records. A reader that lowered SpoolRecordWaiting itself has
// taken what waited (SpoolDat, the newest), so the queue starts again from this record.
bool QueueRecord(const SpoolRecord& record);
// Every waiting record, oldest first, taken: SpoolRecordWaiting is lowered.
std::vector<SpoolRecord> TakeRecords();

// The stream as a new run starts: no record, none waiting (the queue empty), none arrived.
// Nothing that playback, a data-log view or an earlier run left in the shared record passes for
// a record of the run.
void ClearStream();

void reset();

}  // namespace SpoolDefs
