#include "sim/IrDAActuatorPeer.h"

#include <algorithm>

namespace sim {

namespace {

constexpr std::uint8_t kHintPnpAndExtension = 0x81;  // PnP, and a second hint byte follows
constexpr std::uint8_t kHintIrComm = 0x04;
constexpr std::uint8_t kCharacterSetAscii = 0x00;
constexpr char kNickname[] = "ZR ";

}  // namespace

IrDAActuatorPeer::IrDAActuatorPeer(PeerSim& device) : device_(device) {
    responders = {{deviceAddress, discoveryInfo(), 0, std::nullopt}};
    device_.setOutput([this](const QByteArray& bytes) { deviceOutput(bytes); });
}

IrDAActuatorPeer::~IrDAActuatorPeer() { device_.setOutput({}); }

QByteArray IrDAActuatorPeer::discoveryInfo() {
    QByteArray info;
    info.append(char(kHintPnpAndExtension)).append(char(kHintIrComm)).append(char(kCharacterSetAscii));
    return info.append(kNickname);
}

QList<IasServerSim::Class> IrDAActuatorPeer::iasClasses() const {
    using Ias = IasServerSim;
    const QByteArray irLmpSupport = QByteArray::fromHex("010000");  // IrLMP version 1, no options
    QByteArray parameters;
    parameters.append(char(ircomm::kServiceType)).append(char(1)).append(char(settings.serviceType));
    return {
        {"Device", 0x0000,
         {{"DeviceName", Ias::userString(kCharacterSetAscii, kNickname)},
          {"IrLMPSupport", Ias::octetSequence(irLmpSupport)}}},
        {"IrDA:IrCOMM", 0x0001,
         {{"IrDA:TinyTP:LsapSel", Ias::integerValue(settings.irCommSelector)},
          {"Parameters", Ias::octetSequence(parameters)}}},
    };
}

void IrDAActuatorPeer::disconnectIrComm() {
    if (!irComm_.up) return;
    controlOut_.push_back(
        irlmp::controlPdu(irComm_.remote, settings.irCommSelector, irlmp::kDisconnect, irlmp::kReasonUserRequest));
    closeIrComm();
}

void IrDAActuatorPeer::linkStarted() {
    dropQueuedIFrames();  // nothing of an old link goes out on the new one
    endConnections();
}

void IrDAActuatorPeer::linkEnded() { endConnections(); }

void IrDAActuatorPeer::handleIFramePayload(const QByteArray& payload) {
    IrDAPeerSim::handleIFramePayload(payload);  // the log of IrLMP PDUs
    irlmp::Pdu pdu;
    if (!irlmp::parse(payload, pdu)) return;
    if (pdu.control)
        takeControl(pdu);
    else
        takeData(pdu);
}

void IrDAActuatorPeer::takeControl(const irlmp::Pdu& pdu) {
    switch (pdu.opcode()) {
    case irlmp::kConnect:
        if (pdu.destination == irlmp::kIasSelector) {
            // A new connect replaces an old one: the stack starts over.
            ias_ = {true, pdu.source};
            iasServer_.reset();
            controlOut_.push_back(irlmp::controlPdu(pdu.source, irlmp::kIasSelector, irlmp::kConnectConfirm, 0x00));
        } else if (pdu.destination == settings.irCommSelector) {
            acceptIrComm(pdu);
        } else {
            refuse(pdu, irlmp::kReasonNoClient);
        }
        break;
    case irlmp::kDisconnect: {
        // A disconnect is never answered, also not one for a connection that does not exist.
        Connection* connection = connectionOf(pdu.destination);
        if (!connection || !connection->up || connection->remote != pdu.source) break;
        if (connection == &irComm_)
            closeIrComm();
        else
            ias_.up = false;
        break;
    }
    default:
        break;  // this station never connects out, so a confirm has nothing to confirm
    }
}

// The TinyTP connect of the stack's IrCOMM client: credit byte (with the parameters flag and,
// when set, a parameter list to skip), then the IrCOMM connect's control parameters.
void IrDAActuatorPeer::acceptIrComm(const irlmp::Pdu& pdu) {
    QByteArray tinyTp = pdu.controlData();
    if (tinyTp.isEmpty()) {
        refuse(pdu, irlmp::kReasonOther);  // not a TinyTP connect
        return;
    }
    const std::uint8_t first = std::uint8_t(tinyTp[0]);
    qsizetype irCommAt = 1;
    if (first & irlmp::kTinyTpFlag) irCommAt = tinyTp.size() >= 2 ? 2 + std::uint8_t(tinyTp[1]) : tinyTp.size();
    closeIrComm();
    irComm_ = {true, pdu.source};
    sendCredit_ = first & irlmp::kMaxCredit;

    QByteArray parameters;
    QByteArray userData;
    if (ircomm::splitFrame(tinyTp.mid(irCommAt), parameters, userData) && !parameters.isEmpty()) {
        irCommParameters_.append(parameters);
        ircomm::readParameters(parameters, lineSettings_);
    }

    stackCredit_ = std::min<int>(settings.initialCredit, irlmp::kMaxCredit);
    QByteArray confirm(1, char(stackCredit_));
    confirm.append(char(0x00));  // IrCOMM: no control parameters of its own
    controlOut_.push_back(
        irlmp::controlPdu(pdu.source, settings.irCommSelector, irlmp::kConnectConfirm, 0x00, confirm));
}

void IrDAActuatorPeer::takeData(const irlmp::Pdu& pdu) {
    Connection* connection = connectionOf(pdu.destination);
    if (!connection || !connection->up || connection->remote != pdu.source) {
        refuse(pdu, irlmp::kReasonDataOnDisconnectedLsap);
        return;
    }
    if (connection == &ias_) {
        const QByteArray reply = iasServer_.take(pdu.body, iasClasses());
        if (!reply.isEmpty()) controlOut_.push_back(irlmp::dataPdu(ias_.remote, irlmp::kIasSelector, reply));
        return;
    }
    // TinyTP: the credit byte (its M bit is never set by the stack, and no frame here is
    // segmented), then one IrCOMM frame unless the PDU only carries credit.
    if (pdu.body.isEmpty()) return;
    sendCredit_ = std::min(sendCredit_ + (std::uint8_t(pdu.body[0]) & irlmp::kMaxCredit), 0xFF);
    if (pdu.body.size() > 1) takeIrCommFrame(pdu.body.mid(1));
}

void IrDAActuatorPeer::takeIrCommFrame(const QByteArray& frame) {
    if (stackCredit_ > 0)
        --stackCredit_;
    else
        ++framesWithoutCredit_;  // taken all the same: the station has room
    if (settings.grantCredit) ++creditToGrant_;

    QByteArray parameters;
    QByteArray userData;
    if (!ircomm::splitFrame(frame, parameters, userData)) {
        ++malformedFrames_;
        return;
    }
    if (!parameters.isEmpty()) {
        irCommParameters_.append(parameters);
        ircomm::readParameters(parameters, lineSettings_);
    }
    if (userData.isEmpty()) return;
    irCommData_.append(userData);
    device_.receive(userData);
}

std::optional<QByteArray> IrDAActuatorPeer::nextIFramePayload() {
    if (!controlOut_.empty()) {
        QByteArray pdu = std::move(controlOut_.front());
        controlOut_.pop_front();
        return pdu;
    }
    if (!irComm_.up) return std::nullopt;
    const bool sendsData = !replyBytes_.isEmpty() && sendCredit_ > 0;
    if (!sendsData && creditToGrant_ == 0) return std::nullopt;

    QByteArray tinyTp(1, char(takeCreditToGrant()));
    if (sendsData) {
        tinyTp.append(ircomm::dataFrame(replyBytes_.left(ircomm::kMaxUserBytes)));
        replyBytes_.remove(0, std::min<qsizetype>(replyBytes_.size(), ircomm::kMaxUserBytes));
        --sendCredit_;
    }
    return irlmp::dataPdu(irComm_.remote, settings.irCommSelector, tinyTp);
}

// The credit for the next frame: at most what the 7-bit field holds; the rest waits.
std::uint8_t IrDAActuatorPeer::takeCreditToGrant() {
    const int credit = std::min(creditToGrant_, irlmp::kMaxCredit);
    creditToGrant_ -= credit;
    stackCredit_ += credit;
    return std::uint8_t(credit);
}

void IrDAActuatorPeer::refuse(const irlmp::Pdu& pdu, std::uint8_t reason) {
    controlOut_.push_back(irlmp::controlPdu(pdu.source, pdu.destination, irlmp::kDisconnect, reason));
}

IrDAActuatorPeer::Connection* IrDAActuatorPeer::connectionOf(std::uint8_t selector) {
    if (selector == irlmp::kIasSelector) return &ias_;
    if (selector == settings.irCommSelector) return &irComm_;
    return nullptr;
}

// The IrCOMM connection ends: its credits go, and so do the device's bytes not yet sent.
void IrDAActuatorPeer::closeIrComm() {
    irComm_.up = false;
    replyBytes_.clear();
    sendCredit_ = 0;
    stackCredit_ = 0;
    creditToGrant_ = 0;
}

void IrDAActuatorPeer::endConnections() {
    closeIrComm();
    ias_.up = false;
    iasServer_.reset();
    controlOut_.clear();
}

// Bytes from the device go out only over an IrCOMM connection; without one they are lost, as
// a port with nobody connected loses them.
void IrDAActuatorPeer::deviceOutput(const QByteArray& bytes) {
    if (irComm_.up) replyBytes_.append(bytes);
}

}  // namespace sim
