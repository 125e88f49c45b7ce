#pragma once
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <deque>
#include <optional>

#include "sim/IasServerSim.h"
#include "sim/IrCommSim.h"
#include "sim/IrDAPeerSim.h"
#include "sim/IrLmpSim.h"
#include "sim/PeerSim.h"

namespace sim {

// An actuator's infrared port as the stack meets it: an IrDA station (IrLAP from IrDAPeerSim)
// with IrLMP, IAS, TinyTP and an IrCOMM server above it, and a device (an ActuatorSim, or any
// PeerSim) behind the IrCOMM byte pipe.
//
// - Discovery: it answers as one station, in slot 0, with the info field discoveryInfo(): the
//   PnP and IrCOMM hints (0x81 0x04), character set 0x00 and the nickname "ZR ".
// - IrLMP: it accepts connect PDUs to its IAS selector (0) and to its IrCOMM selector
//   (settings.irCommSelector) with a connect confirm (0x81); the IrCOMM confirm carries the
//   TinyTP initial credit and an empty control-parameter list. A connect to any other selector
//   is refused with a disconnect PDU (reason 0x08, no client there), data for a selector that
//   has no connection from that source with a disconnect PDU (reason 0x06); a disconnect PDU
//   ends its connection; other opcodes are ignored.
// - IAS: class "Device" ("DeviceName": "ZR ", "IrLMPSupport") and class "IrDA:IrCOMM"
//   ("IrDA:TinyTP:LsapSel": the IrCOMM selector, "Parameters": parameter 0x00 with
//   settings.serviceType), answered by IasServerSim.
// - TinyTP: a data frame goes to the stack only while the stack has given send credit; each
//   IrCOMM frame the station takes earns the stack a credit back (unless settings.grantCredit is
//   off), carried in the next frame the station sends, or alone when it has nothing to send.
// - IrCOMM: every frame starts with its control-parameter list, whose service type and DTE line
//   settings are kept; the user data goes to the device, and the device's bytes come back in
//   data frames of at most 60 user bytes with an empty parameter list, one per credit.
//
// Frames are built only when IrLAP may send one (the stack polls; this station answers), so a
// frame always carries the credit as it stands then. A new link (SNRM) or the link's end (DISC)
// ends every IrLMP connection and drops what was waiting to go.
//
// Single-threaded, like the peers it is built from.
class IrDAActuatorPeer : public IrDAPeerSim {
public:
    struct Settings {
        std::uint8_t irCommSelector = 0x05;
        // Published in IAS "Parameters": 3-wire and 9-wire, as a serial port offers them.
        std::uint8_t serviceType = ircomm::kThreeWire | ircomm::kNineWire;
        // The TinyTP credit the IrCOMM connect confirm gives the stack.
        std::uint8_t initialCredit = 1;
        // Off: the stack gets no credit back for the frames it sent (a receiver that is full).
        bool grantCredit = true;
    };

    // `device` answers what arrives over IrCOMM; it must outlive this peer.
    explicit IrDAActuatorPeer(PeerSim& device);
    ~IrDAActuatorPeer() override;

    // Changes take effect with the next frame; the discovery answer is set up by the constructor
    // from deviceAddress and discoveryInfo() (change `responders` to answer otherwise).
    Settings settings;

    static QByteArray discoveryInfo();
    // The IAS class table as the settings make it now.
    QList<IasServerSim::Class> iasClasses() const;

    // The actuator ends the IrCOMM connection: an IrLMP disconnect PDU goes with the next frame.
    void disconnectIrComm();

    bool iasConnected() const { return ias_.up; }
    bool irCommConnected() const { return irComm_.up; }
    // Data frames the stack allows this station to send.
    int sendCredit() const { return sendCredit_; }
    // Data frames this station allows the stack to send: credit given and not yet used.
    int stackCredit() const { return stackCredit_; }
    // Credit earned by the stack and not yet sent.
    int creditToGrant() const { return creditToGrant_; }
    // The device's bytes waiting for credit.
    qsizetype replyBytesWaiting() const { return replyBytes_.size(); }

    // Logs (the IrLMP PDUs received are payloadsTaken()).
    const QList<IasServerSim::Query>& iasQueries() const { return iasServer_.queries(); }
    // The user data of each IrCOMM frame received, in order (frames with none are left out).
    const QList<QByteArray>& irCommData() const { return irCommData_; }
    // Every non-empty control-parameter list received, from the connect on.
    const QList<QByteArray>& irCommParameters() const { return irCommParameters_; }
    const ircomm::LineSettings& stackLineSettings() const { return lineSettings_; }
    // IrCOMM frames that came with no credit to send them, or with a parameter length that runs
    // past the frame (dropped).
    int framesWithoutCredit() const { return framesWithoutCredit_; }
    int malformedFrames() const { return malformedFrames_; }

    // The device's timers (an actuator's "SPOOL" messages) run through this peer.
    std::optional<Clock::time_point> timerDue() const override { return device_.timerDue(); }
    void timerFired(Clock::time_point now) override { device_.timerFired(now); }

protected:
    void handleIFramePayload(const QByteArray& payload) override;
    std::optional<QByteArray> nextIFramePayload() override;
    void linkStarted() override;
    void linkEnded() override;

private:
    // One IrLMP connection of a local endpoint: up, and the stack's selector on the other end.
    struct Connection {
        bool up = false;
        std::uint8_t remote = 0;
    };

    void takeControl(const irlmp::Pdu& pdu);
    void takeData(const irlmp::Pdu& pdu);
    void acceptIrComm(const irlmp::Pdu& pdu);
    void takeIrCommFrame(const QByteArray& frame);
    void refuse(const irlmp::Pdu& pdu, std::uint8_t reason);
    Connection* connectionOf(std::uint8_t selector);
    void closeIrComm();
    void endConnections();
    std::uint8_t takeCreditToGrant();
    void deviceOutput(const QByteArray& bytes);

    PeerSim& device_;
    IasServerSim iasServer_;
    Connection ias_;
    Connection irComm_;
    std::deque<QByteArray> controlOut_;  // control PDUs and IAS replies, before any IrCOMM data
    QByteArray replyBytes_;
    int sendCredit_ = 0;
    int stackCredit_ = 0;
    int creditToGrant_ = 0;

    QList<QByteArray> irCommData_;
    QList<QByteArray> irCommParameters_;
    ircomm::LineSettings lineSettings_;
    int framesWithoutCredit_ = 0;
    int malformedFrames_ = 0;
};

}  // namespace sim
