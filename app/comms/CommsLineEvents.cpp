/*
 * Turns serial line conditions into the text shown for them, in two steps that share one set of
 * numbers. A port error is first reduced to a number, or to nothing when it should stay silent,
 * and a number is then looked up as a display line. The functions keep no state, so a caller can
 * also look up a number that did not come from a port error.
 */
#include "app/comms/CommsLineEvents.h"

#include "app/comms/LinkState.h"

namespace CommsLineEvents {

QString EventLine(int value) {
    switch (value) {
    case 1: return QStringLiteral("Event: Spurious transmit event!");
    case 3: return QStringLiteral("Event: Change in CTS Detected");
    case 4: return QStringLiteral("Event: Change in DSR Detected");
    case 5: return QStringLiteral("Event: Change in CD Detected");
    case 6: return QStringLiteral("Event: The Phone is Ringing");
    case 7: return QStringLiteral("Event: End of File Detected");
    case 1001: return QStringLiteral("Error: Break Received");
    case 1002: return QStringLiteral("Error: CTS Timeout");
    case 1003: return QStringLiteral("Error: DSR Timeout");
    case 1004: return QStringLiteral("Error: Framing Error (Check baud-rates are matched)");
    case 1006: return QStringLiteral("Error: Overrun Error");
    case 1007: return QStringLiteral("Error: Carrier Detect Timeout");
    case 1008: return QStringLiteral("Error: Receive Buffer Overflow");
    case 1009: return QStringLiteral("Error: Parity Error");
    case 1010: return QStringLiteral("Error: Transmit Buffer Full");
    case 1011: return QStringLiteral("Error: Error retrieving DCB");
    // Numbers without a case, such as 2, end here. 1005 must stay without one, since
    // EventForPortError returns it to get this text.
    default: return QStringLiteral("Error: Unknown error or event");
    }
}

std::optional<int> EventForPortError(QSerialPort::SerialPortError error) {
    // An error that ends the link is no line event: the lost link's status shows its cause.
    if (!LinkState::LossForPortError(error).isEmpty()) return std::nullopt;
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
    case QSerialPort::NotOpenError:
        return std::nullopt;
    // An error value not listed above is shown as unknown rather than hidden.
    default:
        // Time-outs and the rest have no published number of their own.
        return kErrorUnknown;
    }
}

}  // namespace CommsLineEvents
