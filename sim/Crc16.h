#pragma once
#include <QByteArrayView>
#include <cstdint>

namespace sim {

// CRC-16/MCRF4XX: reflected polynomial 0x8408, initial value 0xFFFF, no final XOR
// ("123456789" gives 0x6F91). The peers carry their own copy so that they check the program's
// CRC instead of sharing it.
std::uint16_t crc16(QByteArrayView bytes);

}  // namespace sim
