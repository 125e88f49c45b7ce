#include "app/pages/monitor/HexEntry.h"

#include "app/common/UtilityFuncs.h"

namespace HexEntry {

std::uint8_t LeadingHexByte(const QString& text) {
    unsigned value = 0;
    for (const QChar c : text) {
        const int digit = UtilityFuncs::HexDigitValue(c);
        if (digit < 0) break;
        // Only the low 8 bits are kept, so a long run of digits cannot overflow.
        value = (value * 16 + unsigned(digit)) & 0xFFu;
    }
    return std::uint8_t(value);
}

}  // namespace HexEntry
