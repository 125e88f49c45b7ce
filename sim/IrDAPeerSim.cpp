/*
 * Plays one station of an IrLAP link, as secondary or as primary. Received bytes are decoded into
 * frames, and handleFrame dispatches them: discovery and SNRM are handled whatever the link state,
 * while other frames must carry the connection address. Both roles share the counters vs_ and vr_,
 * the outgoing_ queue and iFrameOut_, with one I-frame in flight at a time. The secondary role
 * speaks in answer to polls, while the primary role sends when its caller invokes sendSnrm(),
 * poll() or sendDisc().
 */
#include "sim/IrDAPeerSim.h"

namespace sim {

namespace {

constexpr std::uint8_t kCr = 0x01;
// Each control constant below already includes this bit, and SNRM is matched on the whole control
// byte, so one without the poll bit is not recognised.
constexpr std::uint8_t kPf = 0x10;
constexpr std::uint8_t kSnrm = 0x93;
constexpr std::uint8_t kUa = 0x73;
constexpr std::uint8_t kDisc = 0x53;  // RD as a response
constexpr std::uint8_t kXidCommand = 0x3F;
constexpr std::uint8_t kXidResponse = 0xBF;
constexpr std::uint8_t kRr = 0x11;
constexpr std::uint8_t kRnr = 0x15;
constexpr std::uint32_t kBroadcast = 0xFFFFFFFF;

std::uint8_t byteAt(const QByteArray& frame, int i) { return std::uint8_t(frame[i]); }

std::uint32_t addressAt(const QByteArray& frame, int offset) {
    std::uint32_t a = 0;
    for (int i = 0; i < 4; ++i) a |= std::uint32_t(byteAt(frame, offset + i)) << (8 * i);
    return a;
}

void appendAddress(QByteArray& to, std::uint32_t address) {
    for (int i = 0; i < 4; ++i) to.append(char(address >> (8 * i)));
}

// The value of the link-disconnect threshold parameter (PI 0x08) in a PI/PL/PV list.
std::optional<std::uint8_t> thresholdIn(const QByteArray& list) {
    // A triple that runs past the end stops the search, which then reports no threshold.
    for (int i = 0; i + 2 <= list.size();) {
        const int pl = byteAt(list, i + 1);
        if (i + 2 + pl > list.size()) break;
        if (byteAt(list, i) == 0x08 && pl >= 1) return byteAt(list, i + 2);
        i += 2 + pl;
    }
    return std::nullopt;
}

}  // namespace

QByteArray IrDAPeerSim::negotiationList(std::optional<std::uint8_t> threshold) {
    QByteArray list = QByteArray::fromHex("010102" "820101" "830101" "840101" "850180" "860103");
    if (threshold) list.append(QByteArray::fromHex("0801")).append(char(*threshold));
    return list;
}

void IrDAPeerSim::receive(const QByteArray& bytes) {
    decoder_.feed(bytes);
    for (const QByteArray& frame : decoder_.takeFrames()) {
        framesReceived_.append(frame);
        handleFrame(frame);
    }
}

void IrDAPeerSim::sendFrame(const QByteArray& frame) {
    framesSent_.append(frame);
    if (output_) output_(sir::encode(frame));
}

void IrDAPeerSim::handleFrame(const QByteArray& frame) {
    if (frame.size() < 2) return;
    const std::uint8_t address = byteAt(frame, 0);
    const std::uint8_t control = byteAt(frame, 1);
    const bool command = (address & kCr) != 0;

    if (command && control == kXidCommand && frame.size() >= 14 && byteAt(frame, 2) == 0x01) {
        answerXidCommand(frame);
        return;
    }
    if (command && control == kSnrm && frame.size() >= 11) {
        answerSnrm(frame);
        return;
    }
    // Waiting for a UA counts as well as being connected; otherwise the reply to our own SNRM
    // would be dropped here, since connected_ is still false then.
    if ((address & ~kCr) != connectionAddress_ || (!connected_ && awaiting_ == Awaiting::Nothing)) return;
    if (primary_)
        handleAsPrimary(frame);
    else
        handleAsSecondary(frame);
}

void IrDAPeerSim::answerXidCommand(const QByteArray& frame) {
    if (behaviour.silent) return;
    const std::uint8_t flags = byteAt(frame, 11);
    const std::uint8_t slot = byteAt(frame, 12);
    const std::uint32_t discoverer = addressAt(frame, 3);
    for (const Responder& r : responders) {
        if (r.slot != slot) continue;
        QByteArray xid;
        xid.append(char(0xFE)).append(char(kXidResponse)).append(char(0x01));
        // A responder with a newAddress switches to it only when bit 2 of the discovery flags is
        // set.
        appendAddress(xid, (flags & 0x04) && r.newAddress ? *r.newAddress : r.address);
        appendAddress(xid, discoverer);
        xid.append(char(flags)).append(char(r.slot)).append(char(0x00));
        xid.append(r.info);
        sendFrame(xid);
    }
}

void IrDAPeerSim::answerSnrm(const QByteArray& frame) {
    const std::uint32_t destination = addressAt(frame, 6);
    if (behaviour.silent || (destination != deviceAddress && destination != kBroadcast)) return;
    connectionAddress_ = byteAt(frame, 10) & ~kCr;
    // The UA echoes the threshold the SNRM offered, or 0xFF if it had none, unless uaThreshold
    // overrides it.
    const std::uint8_t offered = thresholdIn(frame.mid(11)).value_or(0xFF);

    QByteArray ua;
    ua.append(char(connectionAddress_)).append(char(kUa));
    appendAddress(ua, deviceAddress);
    appendAddress(ua, addressAt(frame, 2));
    ua.append(negotiationList(behaviour.uaThreshold.value_or(offered)));
    connected_ = true;
    primary_ = false;
    awaiting_ = Awaiting::Nothing;
    iFrameOut_ = false;
    vs_ = 0;
    vr_ = 0;
    // The hook runs before the UA leaves. outgoing_ is not cleared above, so dropping frames of an
    // old link is left to the override.
    linkStarted();
    sendFrame(ua);
}

void IrDAPeerSim::handleAsSecondary(const QByteArray& frame) {
    // During an interruption polls and DISC are ignored, but XID and SNRM are dispatched earlier
    // and can still be answered.
    if (interrupted()) return;
    const std::uint8_t control = byteAt(frame, 1);
    if ((byteAt(frame, 0) & kCr) == 0 || (control & kPf) == 0) return;  // only polls are answered
    if ((control & 0x01) == 0) {
        // N(r) comes first, so an acknowledged frame leaves the queue; then the payload, so a
        // reply it causes can go out in the answer to this same poll.
        takeNr(control);
        takeIFrame(frame);
        answerPoll();
    } else if ((control & 0x03) == 0x01) {
        takeNr(control);
        answerPoll();
    } else if (control == kDisc) {
        connected_ = false;
        linkEnded();
        if (!behaviour.silent) sendControl(kUa);
    }
}

void IrDAPeerSim::handleAsPrimary(const QByteArray& frame) {
    const std::uint8_t control = byteAt(frame, 1);
    if (byteAt(frame, 0) & kCr) return;  // a response is expected
    if (control == kUa && awaiting_ != Awaiting::Nothing) {
        connected_ = awaiting_ == Awaiting::UaToSnrm;  // UA to our DISC ends the link
        awaiting_ = Awaiting::Nothing;
        vs_ = 0;
        vr_ = 0;
        iFrameOut_ = false;
        return;
    }
    if ((control & 0x01) == 0) {
        takeNr(control);
        takeIFrame(frame);
    } else if ((control & 0x03) == 0x01) {
        takeNr(control);
    }
}

// With vs_ at 7, N(r) 0 confirms the frame in flight and removes it; another value leaves it at
// the front of outgoing_.
void IrDAPeerSim::takeNr(std::uint8_t control) {
    const std::uint8_t nr = control >> 5;
    if (iFrameOut_ && nr == ((vs_ + 1) & 7)) {
        outgoing_.pop_front();
        vs_ = (vs_ + 1) & 7;
    }
    iFrameOut_ = false;  // acknowledged, or to go again with the same N(s)
}

void IrDAPeerSim::takeIFrame(const QByteArray& frame) {
    // Returning before vr_ moves means our next N(r) still asks for this frame, so the sender has
    // to repeat it.
    if (behaviour.busy) return;
    if (behaviour.refuseIFrames > 0) {
        --behaviour.refuseIFrames;
        return;
    }
    const std::uint8_t ns = (byteAt(frame, 1) >> 1) & 7;
    if (ns != vr_) return;
    vr_ = (vr_ + 1) & 7;
    handleIFramePayload(frame.mid(2));
}

void IrDAPeerSim::handleIFramePayload(const QByteArray& payload) { payloadsTaken_.append(payload); }

// The order sets the priority: a pending RD goes before RNR, and busy also holds back our own
// I-frames. When silent, the poll's N(r) has already been processed although nothing is sent.
void IrDAPeerSim::answerPoll() {
    if (behaviour.silent) return;
    if (behaviour.rdNext) {
        behaviour.rdNext = false;
        sendControl(kDisc);
    } else if (behaviour.busy) {
        sendControl(std::uint8_t(kRnr | (vr_ << 5)));
    } else if (hasIFrameToSend()) {
        sendIFrame();
    } else {
        sendControl(std::uint8_t(kRr | (vr_ << 5)));
    }
}

// Asking can also fetch: a payload is requested only when the queue is empty, so it is built as
// late as possible and then kept until acknowledged.
bool IrDAPeerSim::hasIFrameToSend() {
    if (outgoing_.empty())
        if (std::optional<QByteArray> payload = nextIFramePayload()) outgoing_.push_back(std::move(*payload));
    return !outgoing_.empty();
}

void IrDAPeerSim::dropQueuedIFrames() {
    outgoing_.clear();
    iFrameOut_ = false;
}

void IrDAPeerSim::sendIFrame() {
    std::uint8_t ns = vs_;
    if (behaviour.wrongNsNext) {
        behaviour.wrongNsNext = false;
        // Only the number sent changes; vs_ stays, so the frame can go again correctly numbered.
        ns = (ns + 1) & 7;
    }
    std::uint8_t nr = vr_;
    if (behaviour.badNrNext) {
        behaviour.badNrNext = false;
        nr = (nr + 4) & 7;
    }
    QByteArray frame;
    // N(r) 2 and N(s) 3 give 0x40 | 0x10 | 0x06 = 0x56.
    frame.append(char(addressByte())).append(char((nr << 5) | kPf | (ns << 1)));
    frame.append(outgoing_.front());
    iFrameOut_ = true;
    sendFrame(frame);
    // Checked after sending, so the matching frame still goes out before the one-time interruption
    // starts.
    if (behaviour.interruptAfter && outgoing_.front().contains(behaviour.interruptAfter->after)) {
        interruptedUntil_ = Clock::now() + behaviour.interruptAfter->lasting;
        behaviour.interruptAfter.reset();
    }
}

bool IrDAPeerSim::interrupted() const { return interruptedUntil_ && Clock::now() < *interruptedUntil_; }

void IrDAPeerSim::sendControl(std::uint8_t control) {
    // Unnumbered frames such as UA and DISC have no N(r), so they leave the flag set for a later
    // frame. An RR of 0x31 (N(r) 1) goes out as 0xB1 (N(r) 5).
    if (behaviour.badNrNext && (control & 0x03) == 0x01) {
        behaviour.badNrNext = false;
        control = std::uint8_t((control & 0x1F) | ((((control >> 5) + 4) & 7) << 5));
    }
    QByteArray frame;
    frame.append(char(addressByte())).append(char(control));
    sendFrame(frame);
}

std::uint8_t IrDAPeerSim::addressByte() const { return std::uint8_t(connectionAddress_ | (primary_ ? kCr : 0)); }

void IrDAPeerSim::sendSnrm(std::uint32_t to, std::uint8_t connectionAddress, std::optional<std::uint8_t> threshold) {
    connectionAddress_ = connectionAddress & ~kCr;
    primary_ = true;
    connected_ = false;
    awaiting_ = Awaiting::UaToSnrm;
    QByteArray snrm;
    snrm.append(char(0xFF)).append(char(kSnrm));
    appendAddress(snrm, deviceAddress);
    appendAddress(snrm, to);
    snrm.append(char(connectionAddress_));
    snrm.append(negotiationList(threshold));
    sendFrame(snrm);
}

void IrDAPeerSim::poll() {
    if (hasIFrameToSend())
        sendIFrame();
    else
        sendControl(std::uint8_t(kRr | (vr_ << 5)));
}

void IrDAPeerSim::sendDisc() {
    // connected_ is left alone until the UA arrives, when handleAsPrimary tells from awaiting_
    // which request was answered.
    awaiting_ = Awaiting::UaToDisc;
    sendControl(kDisc);
}

void IrDAPeerSim::sendXidCommand(std::uint8_t slotCode, std::uint8_t slot) {
    QByteArray xid;
    xid.append(char(0xFF)).append(char(kXidCommand)).append(char(0x01));
    appendAddress(xid, deviceAddress);
    appendAddress(xid, kBroadcast);
    xid.append(char(slotCode)).append(char(slot)).append(char(0x00));
    sendFrame(xid);
}

}  // namespace sim
