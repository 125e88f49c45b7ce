#include "sim/PeerSim.h"

#include "sim/DataBlock.h"

#include <algorithm>
#include <utility>

namespace sim {

namespace {

// A fault armed to strike after `countdown` more bytes, and `size` bytes going out: how many of
// them pass before it strikes (the fault is then used up), or no value when all of them pass (the
// count is lowered by them).
std::optional<int> strikesWithin(std::optional<int>& countdown, qsizetype size) {
    if (!countdown) return std::nullopt;
    const int passing = std::max(*countdown, 0);
    if (size > passing) {
        countdown.reset();
        return passing;
    }
    *countdown = passing - int(size);
    return std::nullopt;
}

}  // namespace

PeerSim::PeerSim(QList<FrameKind> kinds) : kinds_(std::move(kinds)) {
    for (const FrameKind& kind : kinds_) longestHeader_ = std::max(longestHeader_, int(kind.header.size()));
}

void PeerSim::receive(const QByteArray& bytes) {
    buffer_ += bytes;
    for (;;) {
        const bool progressed = rawWanted_ > 0 ? takeRaw() : takeFrame();
        if (!progressed) return;
    }
}

void PeerSim::expectRaw(int length, QByteArray prefix) {
    rawWanted_ = std::max(length, 0);
    rawPrefix_ = std::move(prefix);
}

// Hands over a raw unit once it is complete. Returns false while more bytes are needed.
bool PeerSim::takeRaw() {
    if (!rawPrefix_.isEmpty() && buffer_.size() >= rawPrefix_.size() && !buffer_.startsWith(rawPrefix_)) {
        rawWanted_ = 0;
        rawPrefix_.clear();
        rawRefused();
        return true;
    }
    if (buffer_.size() < rawWanted_) return false;
    const QByteArray unit = buffer_.left(rawWanted_);
    buffer_.remove(0, rawWanted_);
    rawWanted_ = 0;
    rawPrefix_.clear();
    requestLog_.append(unit);
    beamBroken_ = false;
    handleRaw(unit);
    return true;
}

// Finds the earliest header in the buffer, drops what lies before it and hands the frame on once
// it is complete. Returns false while more bytes are needed.
bool PeerSim::takeFrame() {
    qsizetype at = -1;
    const FrameKind* found = nullptr;
    for (const FrameKind& kind : kinds_) {
        const qsizetype i = buffer_.indexOf(kind.header);
        if (i >= 0 && (at < 0 || i < at)) {
            at = i;
            found = &kind;
        }
    }
    if (!found) {
        // Keep a tail that may be the start of a header split across two writes.
        const qsizetype keep = std::min<qsizetype>(buffer_.size(), longestHeader_ - 1);
        buffer_ = buffer_.right(keep);
        return false;
    }
    buffer_.remove(0, at);
    if (buffer_.size() < found->length) return false;
    const QByteArray frame = buffer_.left(found->length);
    buffer_.remove(0, found->length);
    requestLog_.append(frame);
    beamBroken_ = false;
    if (faults_.silentAlways) return true;
    if (faults_.silentRequests > 0) {
        --faults_.silentRequests;
        return true;
    }
    handleFrame(frame);
    return true;
}

bool PeerSim::requestChecksumGood(const QByteArray& frame) {
    if (frame.size() != 11) return false;
    unsigned sum = 0;
    for (int i = 0; i < 10; ++i) sum += u8(frame, i);
    return std::uint8_t(sum) == u8(frame, 10);
}

QByteArray PeerSim::makeReply(const char* header, std::uint8_t status, std::uint8_t function, std::uint8_t b7,
                              std::uint8_t b8, std::uint8_t b9, std::uint8_t b10) {
    QByteArray reply(header, 5);
    for (const std::uint8_t b : {status, function, b7, b8, b9, b10, std::uint8_t(0)}) reply.append(char(b));
    return reply;
}

bool PeerSim::sendReply(QByteArray reply) {
    if (faults_.statusNextReply) reply[5] = char(*faults_.statusNextReply);
    if (faults_.wrongEchoNextReply) {
        const int i = *faults_.wrongEchoNextReply;
        if (i >= 0 && i < 11) reply[i] = char(u8(reply, i) + 1);
    }
    unsigned sum = 0;
    for (int i = 0; i < 11; ++i) sum += u8(reply, i);
    reply[11] = char(std::uint8_t(sum + (faults_.badChecksumNextReply ? 1 : 0)));
    const bool good = u8(reply, 5) == status::kGood;

    QByteArray bytes = faults_.strayBeforeNextReply + reply;
    const bool hold = faults_.mergeNextReply;
    faults_.statusNextReply.reset();
    faults_.wrongEchoNextReply.reset();
    faults_.badChecksumNextReply = false;
    faults_.strayBeforeNextReply.clear();
    faults_.mergeNextReply = false;

    if (hold)
        heldReply_ += bytes;
    else
        emitBytes(std::move(bytes));
    return good;
}

void PeerSim::sendMessage(const QByteArray& message) {
    if (beamBroken_) {
        beamBroken_ = !faults_.breakLastsOneMessage;
        if (beamBroken_) return;
    }
    if (const auto passing = strikesWithin(faults_.breakStreamAfter, message.size())) {
        beamBroken_ = true;
        emitBytes(message.left(*passing));
        return;
    }
    if (const auto passing = strikesWithin(faults_.pauseStreamAfter, message.size())) {
        emitBytes(message.left(*passing));
        pause(message.mid(*passing));
        return;
    }
    emitBytes(message);
}

QByteArray PeerSim::dataBlock(std::uint8_t number, QByteArrayView data) {
    if (faults_.misnumberedBlock == number) {
        faults_.misnumberedBlock.reset();
        return makeDataBlock(std::uint8_t(number + 1), data);
    }
    QByteArray block = makeDataBlock(number, data);
    spoilCrcIfDue(block, number);
    return block;
}

void PeerSim::spoilCrcIfDue(QByteArray& block, std::uint8_t number) {
    if (faults_.badCrcBlock != number) return;
    block[129] = char(u8(block, 129) ^ 0xFF);
    if (!faults_.badCrcAlways) faults_.badCrcBlock.reset();
}

int PeerSim::blockStreamLength(int requested) {
    // A stream no longer than the stall point is not the one that stalls: the fault waits for
    // the next longer stream (a single-block fetch before a download leaves it armed).
    if (!faults_.stallBlockStreamAfter || requested <= *faults_.stallBlockStreamAfter) return requested;
    const int sent = std::max(*faults_.stallBlockStreamAfter, 0);
    faults_.stallBlockStreamAfter.reset();
    return sent;
}

// A held reply goes out in front of the next output, in the same write.
void PeerSim::emitBytes(QByteArray bytes) {
    if (!heldReply_.isEmpty()) {
        bytes.prepend(heldReply_);
        heldReply_.clear();
    }
    if (pausedUntil_) {
        paused_ += bytes;
        return;
    }
    if (const auto passing = strikesWithin(faults_.pauseOutputAfter, bytes.size())) {
        pause(bytes.mid(*passing));
        bytes.truncate(*passing);
    }
    write(bytes);
}

void PeerSim::pause(const QByteArray& held) {
    paused_ += held;
    if (!pausedUntil_) pausedUntil_ = now() + std::chrono::milliseconds(faults_.pauseMs);
}

void PeerSim::timerFired(Clock::time_point now) {
    if (!pausedUntil_ || now < *pausedUntil_) return;
    endPause();
}

void PeerSim::endPause() {
    if (!pausedUntil_) return;
    pausedUntil_.reset();
    write(std::exchange(paused_, {}));
}

void PeerSim::write(const QByteArray& bytes) {
    if (!output_ || bytes.isEmpty()) return;
    const qsizetype chunk = faults_.splitSize > 0 ? faults_.splitSize : bytes.size();
    for (qsizetype at = 0; at < bytes.size(); at += chunk) output_(bytes.mid(at, chunk));
}

}  // namespace sim
