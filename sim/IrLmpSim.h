#pragma once
#include <QByteArray>
#include <cstdint>

// IrLMP as the simulated IrDA station speaks it: the LM-MUX PDUs that follow the IrLAP address
// and control bytes, and TinyTP's credit byte in front of an endpoint's data.
namespace sim::irlmp {

// LSAP selectors are 7 bits; bit 7 of the destination byte marks a control PDU.
inline constexpr std::uint8_t kControlBit = 0x80;
inline constexpr std::uint8_t kSelectorMask = 0x7F;
inline constexpr std::uint8_t kIasSelector = 0x00;

// Control PDU opcodes.
inline constexpr std::uint8_t kConnect = 0x01;
inline constexpr std::uint8_t kDisconnect = 0x02;
inline constexpr std::uint8_t kConnectConfirm = 0x81;

// Reasons a disconnect PDU gives.
inline constexpr std::uint8_t kReasonUserRequest = 0x01;
inline constexpr std::uint8_t kReasonDataOnDisconnectedLsap = 0x06;
inline constexpr std::uint8_t kReasonNoClient = 0x08;
inline constexpr std::uint8_t kReasonOther = 0xFF;

// TinyTP's first byte: bit 7 is the parameters flag in a connect, the M bit in data; bits 0-6
// the credit.
inline constexpr std::uint8_t kTinyTpFlag = 0x80;
inline constexpr int kMaxCredit = 0x7F;

// A received PDU taken apart. Selectors have bit 7 cleared; `body` is everything after the
// destination and source bytes (for a control PDU: opcode, parameter byte, then the data).
struct Pdu {
    bool control = false;
    std::uint8_t destination = 0;
    std::uint8_t source = 0;
    QByteArray body;

    std::uint8_t opcode() const { return body.isEmpty() ? 0 : std::uint8_t(body[0]); }
    // A control PDU's data after opcode and parameter byte.
    QByteArray controlData() const { return body.mid(2); }
};

// False for a payload too short to hold the two selectors.
bool parse(const QByteArray& payload, Pdu& pdu);

// A control PDU from `source` to `destination` with the given opcode, parameter byte and data.
QByteArray controlPdu(std::uint8_t destination, std::uint8_t source, std::uint8_t opcode, std::uint8_t parameter,
                      const QByteArray& data = {});
// A data PDU.
QByteArray dataPdu(std::uint8_t destination, std::uint8_t source, const QByteArray& data);

}  // namespace sim::irlmp
