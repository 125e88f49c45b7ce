/*
 * Builds LM-MUX PDUs and takes them apart, keeping no state between calls. The builders take the
 * destination first, so a reply passes the selectors from parse in swapped order.
 */
#include "sim/IrLmpSim.h"

namespace sim::irlmp {

bool parse(const QByteArray& payload, Pdu& pdu) {
    // Checked before any write, so a failed parse leaves pdu untouched.
    if (payload.size() < 2) return false;
    pdu.control = (std::uint8_t(payload[0]) & kControlBit) != 0;
    pdu.destination = std::uint8_t(payload[0]) & kSelectorMask;
    pdu.source = std::uint8_t(payload[1]) & kSelectorMask;
    pdu.body = payload.mid(2);
    return true;
}

QByteArray controlPdu(std::uint8_t destination, std::uint8_t source, std::uint8_t opcode, std::uint8_t parameter,
                      const QByteArray& data) {
    QByteArray pdu;
    pdu.append(char(kControlBit | (destination & kSelectorMask))).append(char(source & kSelectorMask));
    pdu.append(char(opcode)).append(char(parameter));
    return pdu.append(data);
}

QByteArray dataPdu(std::uint8_t destination, std::uint8_t source, const QByteArray& data) {
    QByteArray pdu;
    // The mask keeps bit 7 clear: 0x83 goes out as 0x03, not as a control PDU.
    pdu.append(char(destination & kSelectorMask)).append(char(source & kSelectorMask));
    return pdu.append(data);
}

}  // namespace sim::irlmp
