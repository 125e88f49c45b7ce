#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "sim/IrDASirCodec.h"
#include "sim/LinePeer.h"

namespace sim {

// A simulated IrDA station on the far side of a SIR link, written from the IrLAP rules with its
// own framing and FCS. It takes the bytes the stack wrote (receive) and answers through the
// output callback, as an IrDA secondary station: XID responses to a discovery (as one or more
// stations), UA to SNRM, RR, RNR or I-frames to polls, UA to DISC. It can also act as the
// primary (SNRM, polls, DISC) to exercise the stack's secondary side, and carries faults:
// silence, RNR, refused I-frames, a bad N(r), a wrong N(s), RD.
//
// The I-frame payload (everything after address and control) belongs to the layers above
// IrLAP: handleIFramePayload takes each in-sequence payload, queueIFrame sends one. A subclass
// grows those layers there; one that decides what a frame carries only when the frame can go
// answers nextIFramePayload instead of queueing, and hears of the link's start and end.
//
// Single-threaded: whoever drives the peer calls it from one thread.
class IrDAPeerSim : public LinePeer {
public:
    // A station that answers the stack's discovery.
    struct Responder {
        std::uint32_t address = 0;
        QByteArray info;        // hint bytes, character set and nickname, as sent
        std::uint8_t slot = 0;  // the slot it answers in
        // The address it answers with once the discoverer asks stations to draw a new one
        // (discovery flag 4); none: it keeps its address.
        std::optional<std::uint32_t> newAddress;
    };

    // How the station behaves once connected; tests change it at any time.
    struct Behaviour {
        bool silent = false;         // answers nothing (out of range)
        bool busy = false;           // answers every poll with RNR and takes no I-frame
        int refuseIFrames = 0;       // the next N I-frames are not taken (N(r) stays where it was)
        bool badNrNext = false;      // the next answer carries an N(r) that acknowledges nothing
        bool wrongNsNext = false;    // the next I-frame goes out with an N(s) one too high
        bool rdNext = false;         // the next poll is answered with RD
        // The threshold value the UA carries; none: the value the SNRM offered (0xFF without one).
        std::optional<std::uint8_t> uaThreshold;
        // The beam broken for a moment as a secondary: once an I-frame whose payload holds
        // `after` has gone out, the station hears and answers nothing for `lasting` (on the
        // steady clock), then goes on where it was. Used up by that frame.
        struct Interruption {
            QByteArray after;
            std::chrono::milliseconds lasting{0};
        };
        std::optional<Interruption> interruptAfter;
    };

    IrDAPeerSim() = default;
    virtual ~IrDAPeerSim() = default;
    IrDAPeerSim(const IrDAPeerSim&) = delete;
    IrDAPeerSim& operator=(const IrDAPeerSim&) = delete;

    void setOutput(Output output) override { output_ = std::move(output); }
    // Bytes as the stack wrote them, in any split.
    void receive(const QByteArray& bytes) override;

    // The station that takes an SNRM (its discovery answers come from `responders`).
    std::uint32_t deviceAddress = 0x4B1D0001;
    QList<Responder> responders;
    Behaviour behaviour;

    // Queues a payload (after address and control) to go out in an I-frame.
    void queueIFrame(const QByteArray& payload) { outgoing_.push_back(payload); }
    int pendingIFrames() const { return int(outgoing_.size()); }

    // Acting as the primary.
    void sendSnrm(std::uint32_t to, std::uint8_t connectionAddress, std::optional<std::uint8_t> threshold);
    // A poll: the next queued I-frame, else RR.
    void poll();
    void sendDisc();
    // An XID command from this station (a discovery by the peer).
    void sendXidCommand(std::uint8_t slotCode, std::uint8_t slot);
    // Any frame (address, control and the rest), framed and with its FCS.
    void sendFrame(const QByteArray& frame);

    bool connected() const { return connected_; }
    bool isPrimary() const { return primary_; }
    std::uint8_t connectionAddress() const { return connectionAddress_; }
    std::uint8_t vs() const { return vs_; }
    std::uint8_t vr() const { return vr_; }

    // Every good frame received from the stack, without FCS, in order.
    const QList<QByteArray>& framesReceived() const { return framesReceived_; }
    // Every frame this station sent, without FCS, in order.
    const QList<QByteArray>& framesSent() const { return framesSent_; }
    // Frames from the stack dropped for a wrong FCS.
    int badFrames() const { return decoder_.badFrames(); }
    // The payloads taken in sequence (what handleIFramePayload was given).
    const QList<QByteArray>& payloadsTaken() const { return payloadsTaken_; }

    // The negotiation list the peer sends, with the given threshold value (none: no threshold
    // parameter at all).
    static QByteArray negotiationList(std::optional<std::uint8_t> threshold);

protected:
    // An in-sequence I-frame's payload. The default keeps it in payloadsTaken().
    virtual void handleIFramePayload(const QByteArray& payload);
    // Asked when the station may send an I-frame and has none queued; none: it sends RR.
    virtual std::optional<QByteArray> nextIFramePayload() { return std::nullopt; }
    // The station accepted an SNRM (a new link, also over an old one), or took a DISC.
    virtual void linkStarted() {}
    virtual void linkEnded() {}
    // Forgets the queued I-frames, also one sent and not yet acknowledged.
    void dropQueuedIFrames();

private:
    void handleFrame(const QByteArray& frame);
    void answerXidCommand(const QByteArray& frame);
    void answerSnrm(const QByteArray& frame);
    void handleAsSecondary(const QByteArray& frame);
    void handleAsPrimary(const QByteArray& frame);
    void takeNr(std::uint8_t control);
    void takeIFrame(const QByteArray& frame);
    void answerPoll();
    bool hasIFrameToSend();
    void sendIFrame();
    void sendControl(std::uint8_t control);
    std::uint8_t addressByte() const;
    // True while an interruption (Behaviour::interruptAfter) lasts.
    bool interrupted() const;

    Output output_;
    sir::Decoder decoder_;
    QList<QByteArray> framesReceived_;
    QList<QByteArray> framesSent_;
    QList<QByteArray> payloadsTaken_;
    std::deque<QByteArray> outgoing_;

    bool connected_ = false;
    bool primary_ = false;
    enum class Awaiting { Nothing, UaToSnrm, UaToDisc };
    Awaiting awaiting_ = Awaiting::Nothing;  // as the primary
    bool iFrameOut_ = false;      // the front of outgoing_ went out and is not acknowledged
    std::uint8_t connectionAddress_ = 0;
    std::uint8_t vs_ = 0;
    std::uint8_t vr_ = 0;
    std::optional<Clock::time_point> interruptedUntil_;
};

}  // namespace sim
