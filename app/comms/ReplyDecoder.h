#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>

class CommsLog;

// Where a reply came from, as the receive paths sort replies by their header.
inline constexpr std::int16_t kFromActuator = 1;  // "ZR201"
inline constexpr std::int16_t kFromTool = 2;      // "ST2PC"

// Which link window received the reply: the IrDA link window names two functions differently.
enum class LogLabels { SerialLink, IrDALink };

// Decodes one reply held from index 0 of bbuffer (12 bytes; 34 for a 0xE1 reply): proves its
// checksum and status, names its function in the log, fills the reply buffers of CommDef and
// raises CommDef::datawaiting for the exchange that waits (ExchangeWait). A good reply that comes
// while no exchange waits is logged as a late reply and dropped: no buffer, no flag. `bytes` is
// the reply's length as the receive path counted it; the buffer's own size decides what can be
// read.
void ProcessInMsg(const QByteArray& bbuffer, std::int16_t bytes, std::int16_t STorZO2, CommsLog& log,
                  LogLabels labels = LogLabels::SerialLink);
