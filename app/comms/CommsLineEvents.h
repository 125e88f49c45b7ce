#pragma once
#include <QSerialPort>
#include <QString>
#include <optional>

// The serial line's events and errors as the serial link window's event line shows them. The
// numbers are the serial control's published event (1 to 7) and error (1001 to 1011) numbers.
namespace CommsLineEvents {

inline constexpr int kEventCts = 3;
inline constexpr int kEventDsr = 4;
inline constexpr int kEventCd = 5;
inline constexpr int kEventRing = 6;
inline constexpr int kErrorUnknown = 1005;  // not a published number: shows the "unknown" text

// "Event: " or "Error: " followed by the number's text; "Error: Unknown error or event" for a
// number that has none.
QString EventLine(int value);

// The number a serial port error shows as; none for errors that are no line event (no error, a
// failed open, which the retry timer handles quietly, and the read, write and resource errors
// that end the link, whose cause the lost link's status shows). Linux reports no framing,
// parity, break or overrun errors through the port, so those numbers never come from here.
std::optional<int> EventForPortError(QSerialPort::SerialPortError error);

}  // namespace CommsLineEvents
