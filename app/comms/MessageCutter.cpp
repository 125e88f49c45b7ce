#include "app/comms/MessageCutter.h"

#include <algorithm>
#include <cstring>

#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/CommDef.h"
#include "app/common/SpoolDefs.h"
#include "app/comms/CommsLog.h"
#include "app/comms/ModemDialling.h"
#include "app/comms/ReplyWait.h"

namespace {

constexpr std::uint8_t kCR = 13;
constexpr std::uint8_t kLF = 10;

bool headerIs(const std::array<std::uint8_t, MessageCutter::kHeaderLength>& header, const char* text, int length) {
    return std::memcmp(header.data(), text, std::size_t(length)) == 0;
}

}  // namespace

MessageCutter::MessageCutter(CommsLog& log, LogLabels window) : log_(log), window_(window) {
    unendedAnswer_.setSingleShot(true);
    unendedAnswer_.setTimerType(Qt::PreciseTimer);  // never early: an answer is not cut short
    QObject::connect(&unendedAnswer_, &QTimer::timeout, &unendedAnswer_, [this] { modemAnswerUnended(); });
    quietGap_.setSingleShot(true);
    quietGap_.setTimerType(Qt::PreciseTimer);  // never early: a message at the link's pace is not cut short
    QObject::connect(&quietGap_, &QTimer::timeout, &quietGap_, [this] { quietGapOver(); });
}

void MessageCutter::receive(const QByteArray& bytes) {
    if (rxLampHook_) rxLampHook_();
    lastArrival_.start();
    append(bytes);
    cut();
    watchQuietGap();
}

qint64 MessageCutter::QuietGapLeftMs() const {
    const qint64 quiet = lastArrival_.elapsed();
    const qint64 left = kQuietGapMs - quiet;
    return CommDef::SpoolActive ? std::max(left, SpoolDefs::RunTakesRecordForMs(quiet)) : left;
}

void MessageCutter::watchQuietGap() {
    if (messageUnderWay())
        quietGap_.start(int(std::max<qint64>(QuietGapLeftMs(), 0)));
    else
        quietGap_.stop();
}

void MessageCutter::quietGapOver() {
    // A command still waits for this message: the link is pausing, and the wait's own end
    // decides. Looked at again a gap later, when that wait may be over.
    if (ReplyWait::Held()) {
        quietGap_.start(kQuietGapMs);
        return;
    }
    // The rule may have changed since the timer started (the run that takes this record started
    // after its first bytes came in one read with the run's request's reply): its time, not the
    // timer's, decides.
    if (const qint64 left = QuietGapLeftMs(); left > 0) {
        quietGap_.start(int(left));
        return;
    }
    DropBrokenMessage();
}

int MessageCutter::DropBrokenMessage() {
    quietGap_.stop();
    if (!messageUnderWay()) return 0;
    // Nothing complete is left in the ring (the cut hands on every whole message at once), so
    // every unread byte belongs to the broken message.
    const int dropped = rxCount_;
    rxReadIndex_ = rxWriteIndex_;
    rxCount_ = 0;
    rxState_ = kNone;
    ResetStreamStaging();
    log_.AppendText(QStringLiteral("Incomplete message dropped: %1 bytes").arg(dropped));
    return dropped;
}

void MessageCutter::ResetCommsBuffers() {
    rxReadIndex_ = 0;
    rxWriteIndex_ = 0;
    rxCount_ = 0;
    rxState_ = kNone;
    unendedAnswer_.stop();
    quietGap_.stop();
}

void MessageCutter::append(const QByteArray& bytes) {
    const char* data = bytes.constData();
    int n = int(bytes.size());
    if (n <= 0) return;

    if (rxCount_ + n > kRingSize) {
        // Make room by dropping the oldest unread bytes; an arrival longer than the ring also
        // loses its own first bytes.
        const int dropped = rxCount_ + n - kRingSize;
        const int fromUnread = std::min(dropped, rxCount_);
        rxReadIndex_ = (rxReadIndex_ + fromUnread) % kRingSize;
        rxCount_ -= fromUnread;
        // The recognised header sat at the read position: its message is broken.
        if (fromUnread > 0) rxState_ = kNone;
        const int fromArrival = dropped - fromUnread;
        data += fromArrival;
        n -= fromArrival;
        log_.AppendText(QStringLiteral("Receive buffer overflow: %1 bytes dropped").arg(dropped));
    }

    // At most two stretches: up to the ring's end, then from position 0.
    const int first = std::min(n, kRingSize - rxWriteIndex_);
    std::memcpy(rxRing_.data() + rxWriteIndex_, data, std::size_t(first));
    std::memcpy(rxRing_.data(), data + first, std::size_t(n - first));
    rxWriteIndex_ = (rxWriteIndex_ + n) % kRingSize;
    rxCount_ += n;
}

std::int16_t MessageCutter::matchHeader(const std::array<std::uint8_t, kHeaderLength>& h) const {
    const bool serial = window_ == LogLabels::SerialLink;
    // In the order of the RxState table; the IrDA link window skips the setting tool's
    // rows (its own routing order is the same for the rows it has).
    if (headerIs(h, "ZR201", 5)) return kActuatorReply;
    if (headerIs(h, "ST2PC", 5)) return kToolReply;
    if (serial && headerIs(h, "P-OK ", 5)) return kChunkAck;
    if (serial && headerIs(h, "P-END", 5)) return kProgramDone;
    if (serial && headerIs(h, "P-ERR", 5)) return kProgramError;
    if (headerIs(h, "SPOOL", 5)) return kSpool;
    if (headerIs(h, "BLOCK", 5) || CommDef::BlockInProgress) return kBlock;
    if (headerIs(h, "EPROM", 5) || CommDef::EEBlockInProgress) return kEEBlock;
    if (serial && (headerIs(h, "FILE", 4) || CommDef::ToolFileInProgress)) return kToolFile;
    if (serial && (headerIs(h, "LOGG", 4) || CommDef::ToolLogInProgress)) return kToolLog;
    return kNone;
}

void MessageCutter::headerSideEffects(std::int16_t state) {
    switch (state) {
    case kChunkAck: CommDef::ToolChunkAck = true; break;
    case kToolLog:
        // Raised at once, before the chunk's body has arrived; not a reply's echo. Only for the
        // exchange that waits for it: a chunk that comes after its request gave up is still
        // staged, but raises no flag for the next command to take as its answer.
        if (ExchangeWait::Held()) {
            CommDef::datawaiting = true;
            CommDef::ReplyEchoFunction = -1;
        }
        break;
    case kSpool:
        if (!CommDef::SpoolActive) {
            log_.AppendText(window_ == LogLabels::SerialLink ? QStringLiteral("Unexpected 'Spool' message in COMMS!")
                                                             : QStringLiteral("Unexpected 'Spool' message!"));
        }
        break;
    default: break;
    }
}

int MessageCutter::messageLength(std::int16_t state) const {
    switch (state) {
    case kActuatorReply:
    case kToolReply: return kReplyLength;
    case kChunkAck:
    case kProgramDone:
    case kProgramError: return kProgAckLength;
    case kSpool: return kSpoolMsgLength;
    case kBlock: return kBlockMsgLength;
    case kEEBlock: return kEEBlockMsgLength;
    case kToolFile: return kSTEEMsgLength;
    case kToolLog:
        // Read when the message is handed on. The explorer sets at most 528; a value out of
        // range still cuts a message that holds the sequence number and fits RxMessage.
        return std::clamp(int(CommDef::ToolExpectedLength) + kSTDLHeaderLength, kSTDLHeaderLength, kMaxMessageLength);
    default: return kHeaderLength;
    }
}

std::array<std::uint8_t, MessageCutter::kHeaderLength> MessageCutter::headerAt(int offset) const {
    std::array<std::uint8_t, kHeaderLength> header{};
    for (int i = 0; i < kHeaderLength; ++i) header[std::size_t(i)] = at(offset + i);
    return header;
}

void MessageCutter::dropStray(int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint8_t stray = at(0);
        rxReadIndex_ = (rxReadIndex_ + 1) % kRingSize;
        --rxCount_;
        log_.AppendText(QStringLiteral("%"));
        log_.AppendText(QString::number(stray));
    }
}

QByteArray MessageCutter::take(int length) {
    QByteArray message(length, Qt::Uninitialized);
    const int first = std::min(length, kRingSize - rxReadIndex_);
    std::memcpy(message.data(), rxRing_.data() + rxReadIndex_, std::size_t(first));
    std::memcpy(message.data() + first, rxRing_.data(), std::size_t(length - first));
    rxReadIndex_ = (rxReadIndex_ + length) % kRingSize;
    rxCount_ -= length;
    return message;
}

void MessageCutter::cut() {
    // Every pass either takes bytes out of the ring or returns, and every value is read from the
    // members, so a nested receive() from inside a handler leaves this loop consistent.
    for (;;) {
        // Header scan.
        while (rxState_ == kNone && rxCount_ >= kHeaderLength) {
            const std::array<std::uint8_t, kHeaderLength> header = headerAt(0);
            if (const std::int16_t state = matchHeader(header)) {
                rxState_ = state;
                headerSideEffects(state);
            } else if (header[0] == kCR && header[1] == kLF) {
                rxState_ = kModemMessage;
            } else {
                dropStray(1);
            }
        }

        if (rxState_ == kNone) return;
        if (rxState_ == kModemMessage) {
            if (!cutModemMessage()) return;
            continue;
        }

        // Dispatch.
        const std::int16_t state = rxState_;
        const int length = messageLength(state);
        if (rxCount_ < length) return;  // the state and its bytes wait for the next arrival
        const QByteArray message = take(length);
        rxState_ = kNone;
        if (log_.debug()) log_.DisplayDecode(message, length, QStringLiteral("Rx"));
        dispatch(state, message);
    }
}

// A modem answer is CR LF, its text (from the first byte that is neither CR nor LF on), and the
// CR LF that closes the text. Its bytes come at line speed, so the closing CR LF is awaited.
bool MessageCutter::cutModemMessage() {
    const int limit = std::min(rxCount_, kMaxMessageLength);
    int text = 2;
    while (text < limit && (at(text) == kCR || at(text) == kLF)) ++text;
    // What follows the line breaks is a message of the actuator or the tool (a header holds no
    // CR or LF, so an answer closed within five bytes is never taken for one).
    if (text + kHeaderLength <= rxCount_ && matchHeader(headerAt(text)) != kNone) {
        unendedAnswer_.stop();
        rxState_ = kNone;
        dropStray(text);
        return true;
    }
    for (int i = text; i + 1 < limit; ++i) {
        if (at(i) == kCR && at(i + 1) == kLF) {
            handOverModemMessage(i + 2);
            return true;
        }
    }
    if (rxCount_ >= kMaxMessageLength) {
        handOverModemMessage(kMaxMessageLength);
        return true;
    }
    unendedAnswer_.start(ModemDialling::timings().unendedAnswerMs);
    return false;
}

void MessageCutter::handOverModemMessage(int length) {
    unendedAnswer_.stop();
    // Taken out of the ring before the hook runs, which may let events run and receive again.
    const QByteArray message = take(length);
    rxState_ = kNone;
    if (modemHook_) modemHook_(message);
}

void MessageCutter::modemAnswerUnended() {
    // Anything else since (a reset, an overflow that dropped the message's head) ended the wait.
    if (rxState_ != kModemMessage) return;
    handOverModemMessage(rxCount_);  // fewer than kMaxMessageLength bytes, all of this message
    cut();
    watchQuietGap();
}

void MessageCutter::dispatch(std::int16_t state, const QByteArray& message) {
    const auto length = std::int16_t(message.size());
    switch (state) {
    case kActuatorReply: ProcessInMsg(message, length, kFromActuator, log_, window_); break;
    case kToolReply: ProcessInMsg(message, length, kFromTool, log_, window_); break;
    case kChunkAck: CommDef::ToolChunkAck = true; break;
    case kProgramDone: CommDef::ToolProgramDone = true; break;
    case kProgramError: CommDef::ToolProgramError = true; break;
    case kSpool: spool_.ProcessSpoolMsg(message, length, log_); break;
    case kBlock: ProcessBlockMsg(message, length, log_); break;
    case kEEBlock: ProcessEEBlockMsg(message, length, log_); break;
    case kToolFile: ProcessSTEEMsg(message, length, log_); break;
    case kToolLog: ProcessSTDLMsg(message, length, log_); break;
    default: break;
    }
}
