#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>

#include "app/comms/ReplyDecoder.h"
#include "app/comms/StreamProcessors.h"

class CommsLog;

// The receive path of a link window: a 10240-byte receive ring that
// every arriving byte goes into, a header scan that recognises the message at the read
// position, and the dispatch that hands each whole message to the reply decoder
// (ProcessInMsg) or a stream processor. Both link windows use it, each with its own instance:
// the serial link window feeds it what the port delivers, the IrDA link window the packets of
// the IrDA stack, so arrivals may be cut anywhere, also inside a header.
//
// How it keeps nothing waiting and nothing lost:
// - Every complete message in the ring is dispatched in the receive call that completes it, so a
//   reply and the stream message behind it in one arrival are both handled at once.
// - A modem message (CR LF at the read position, no header) is an answer of the modem, which
//   arrives at line speed in any number of pieces: it is complete with the CR LF that closes its
//   text, and handed over whole, one answer at a time ("\r\nOK\r\n\r\nCONNECT\r\n" is two). An
//   answer whose closing CR LF never comes is handed over once the line has been quiet for
//   ModemDialling::timings().unendedAnswerMs, by a timer that runs with the event loop; one that
//   reaches kMaxMessageLength bytes without it is handed over at that length.
// - An arrival that would overrun unread bytes drops the oldest unread bytes (and, when it is
//   longer than the ring, its own first bytes) and logs "Receive buffer overflow: N bytes
//   dropped". When this drops the head of the message the header scan had recognised, that
//   recognition is dropped too and the scan starts again at the new read position.
// - ResetCommsBuffers() empties the ring and also forgets the recognised header (RxState); a new
//   link window makes a new cutter, so a fresh load starts clean as well.
// - A message whose header was recognised and whose bytes pause is not taken for broken while a
//   command still waits for it: a link layer that recovers by itself (the IrDA stack re-polling a
//   silent station every half second and keeping its link for 3 s, a USB adaptor's own IrLAP,
//   an error-correcting modem) hands the rest on late, and the message joins whatever the pause,
//   within that wait (every wait step holds a ReplyWait). It never swallows what comes after it:
//   - DropBrokenMessage() drops it when the command it answers gives up (its own wait over after
//     its retries, its block or stream given up), on a lost link, and before the next frame goes
//     out (CommsLinks::DropBrokenMessages, on both link windows), so the next reply is read at
//     once;
//   - where nothing waits for it (a live "SPOOL" run, a message begun after its command gave
//     up), it is dropped once the line has been quiet for the gap with no wait held, so the
//     next whole message is taken. The gap (kQuietGapMs) is longer than IrLAP keeps a silent
//     link, so a message that a link still up is delivering is not cut short; during a live run
//     a record is kept as long as the run may still take it (QuietGapLeftMs), also when the
//     run started after its first bytes came.
// - The reply decoder gets exactly the 12 bytes of the reply.
//
// How it resynchronises after garbage: bytes at the read position that match no header (nor CR
// LF, nor a stream that is in progress) are dropped one by one, each logged as "%" and its
// decimal value. Line breaks (CR and LF) in front of a header are stray too, dropped the same way:
// a reply behind them is still recognised. A recognised header is trusted: the next bytes
// complete its message whatever they are, and a modem message ends at its closing CR LF or its
// length limit, so after noise at most (the longest message - 1) bytes are held for a message
// plus 4 bytes waiting to be examined; a reply that follows that many bytes of non-header noise,
// or a ResetCommsBuffers(), is recognised.
//
// The cutter is re-entrant: a handler that lets events run (the modem hook redialling) may get
// a nested receive() call, which cuts and dispatches on its own; every message is taken out of
// the ring before its handler runs.
class MessageCutter {
public:
    static constexpr int kRingSize = 10240;
    static constexpr int kHeaderLength = 5;
    static constexpr int kReplyLength = 12;
    static constexpr int kProgAckLength = 5;
    // How long the line stays quiet, with no command waiting, before a message under way is
    // taken as broken. Longer than the link layers' own recovery: IrLAP keeps a silent link for
    // its disconnect time (3 s, the least it negotiates and what an actuator offers) and then
    // hands on what it held, so a gap of more than that means the rest is not coming.
    static constexpr int kQuietGapMs = 4000;
    // What is left, from now, of the quiet the message under way is given (negative: none).
    // The rule is the one in force now, not when its bytes came: during a live run
    // (CommDef::SpoolActive) a record is kept as long as the run may still take it
    // (SpoolDefs::RunTakesRecordForMs: its first record for the run's wait for the first, counted
    // from the run's start, a later one for its wait for the next), never less than the link
    // layers' gap: a pause shorter than the run's wait for that record loses nothing.
    qint64 QuietGapLeftMs() const;
    // RxMessage holds index 0 to 1024: the longest message handed on (a "LOGG" chunk whose
    // ToolExpectedLength is out of range is cut at this length).
    static constexpr int kMaxMessageLength = 1025;

    // RxState: the kind of message whose header has been recognised and whose body is awaited.
    enum RxStates : std::int16_t {
        kNone = 0,
        kActuatorReply = 1,  // "ZR201"
        kToolReply = 2,      // "ST2PC"
        kBlock = 3,          // "BLOCK", or BlockInProgress
        kEEBlock = 4,        // "EPROM", or EEBlockInProgress
        kSpool = 5,          // "SPOOL"
        kChunkAck = 6,       // "P-OK "
        kProgramDone = 7,    // "P-END"
        kProgramError = 8,   // "P-ERR"
        kToolFile = 9,       // "FILE", or ToolFileInProgress
        kToolLog = 10,       // "LOGG", or ToolLogInProgress
        kModemMessage = 11,  // CR LF: a modem answer, awaiting the CR LF that closes its text
    };

    using ModemHook = std::function<void(const QByteArray&)>;
    using RxLampHook = std::function<void()>;

    // `log` is the comms log of the window served; `window` says which link window that is.
    // The IrDA link window receives replies and the "BLOCK", "EPROM" and "SPOOL" streams only:
    // its cutter does not recognise the setting tool's "P-OK ", "P-END", "P-ERR", "FILE" and
    // "LOGG" (and ignores their in-progress flags), and logs an unexpected "SPOOL" as
    // "Unexpected 'Spool' message!" where the serial link window logs "Unexpected 'Spool'
    // message in COMMS!". The reply decoder is told the window for its labels.
    MessageCutter(CommsLog& log, LogLabels window);
    MessageCutter(const MessageCutter&) = delete;
    MessageCutter& operator=(const MessageCutter&) = delete;

    // One receive event: lights the RXD lamp (hook), appends the bytes to the ring, then cuts
    // and dispatches every complete message. While the log's debug option is on, each message
    // is dumped with DisplayDecode(message, length, "Rx") before it is handed on.
    void receive(const QByteArray& bytes);

    // Drops everything received and not yet handed on, and the recognised header. (The serial
    // link window drains its port before calling this, as those bytes are dropped as well.)
    void ResetCommsBuffers();

    // Drops the message whose header was recognised and whose bytes have not all come (logged
    // as "Incomplete message dropped: N bytes"), and the streams' staging (ResetStreamStaging):
    // bytes of it that come late are then stray and never taken for a reply. A modem answer
    // under way is left alone: it is the modem's, not an answer to a command. The bytes dropped.
    int DropBrokenMessage();

    // Modem messages (CR LF at the read position, no header), each whole answer taken out of the
    // ring and handed over. Without a hook they are dropped.
    void setModemHook(ModemHook hook) { modemHook_ = std::move(hook); }
    // Called at the start of every receive() (the serial link window lights its RXD lamp).
    void setRxLampHook(RxLampHook hook) { rxLampHook_ = std::move(hook); }

    // This window's "SPOOL" processor and its spool buffer.
    SpoolProcessor& spool() { return spool_; }

    // Receive state, for the windows' displays and for tests.
    std::int16_t rxState() const { return rxState_; }
    int unreadCount() const { return rxCount_; }
    int readIndex() const { return rxReadIndex_; }
    int writeIndex() const { return rxWriteIndex_; }
    LogLabels window() const { return window_; }

private:
    void append(const QByteArray& bytes);
    void cut();
    // The modem message at the read position: handed over, or its line breaks dropped as stray
    // when a header follows them (true: the cut goes on), or still awaited (false).
    bool cutModemMessage();
    void handOverModemMessage(int length);
    // The line stayed quiet with a modem message awaited: it is handed over as it stands.
    void modemAnswerUnended();
    // Runs the quiet-gap timer while a recognised message waits for its bytes.
    void watchQuietGap();
    // The line stayed quiet for the gap: the message under way is dropped unless a wait holds.
    void quietGapOver();
    bool messageUnderWay() const { return rxState_ != kNone && rxState_ != kModemMessage; }
    std::uint8_t at(int offset) const { return rxRing_[std::size_t((rxReadIndex_ + offset) % kRingSize)]; }
    std::array<std::uint8_t, kHeaderLength> headerAt(int offset) const;
    // Drops `count` bytes at the read position, each logged as "%" and its value.
    void dropStray(int count);
    std::int16_t matchHeader(const std::array<std::uint8_t, kHeaderLength>& header) const;
    void headerSideEffects(std::int16_t state);
    int messageLength(std::int16_t state) const;
    QByteArray take(int length);
    void dispatch(std::int16_t state, const QByteArray& message);

    CommsLog& log_;
    const LogLabels window_;
    ModemHook modemHook_;
    RxLampHook rxLampHook_;
    SpoolProcessor spool_;

    std::array<std::uint8_t, kRingSize> rxRing_{};
    int rxWriteIndex_ = 0;
    int rxReadIndex_ = 0;
    int rxCount_ = 0;  // unread bytes, 0 to kRingSize (kept, as the indices alone cannot tell full from empty)
    std::int16_t rxState_ = kNone;
    QTimer unendedAnswer_;  // runs while a modem message is awaited; restarted by every arrival
    QTimer quietGap_;       // runs while a recognised message is awaited; restarted by every arrival
    QElapsedTimer lastArrival_;  // since the last arrival
};
