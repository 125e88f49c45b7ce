#pragma once
#include <QByteArrayView>
#include <cstdint>

namespace sim {

// The IrLAP frame check sequence as the simulated IrDA peer computes it: CRC-16/X-25 (reflected
// polynomial 0x8408, initial 0xFFFF, result complemented; "123456789" gives 0x906E), one bit at
// a time. The peer keeps its own copy so that it checks the stack's FCS instead of sharing it.
std::uint16_t irdaFcs(QByteArrayView frame);

// True when the last two bytes are the FCS (low byte first) of the bytes before them.
bool irdaFcsMatches(QByteArrayView frameWithFcs);

}  // namespace sim
