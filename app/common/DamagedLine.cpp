/*
 * Cuts the line before replacing characters, so Printable never scans more than kExcerptLength
 * UTF-16 units.
 */
#include "app/common/DamagedLine.h"

#include "app/common/UtilityFuncs.h"

namespace DamagedLine {

QString Excerpt(const QString& line) {
    if (line.size() <= kExcerptLength) return UtilityFuncs::Printable(line);
    return UtilityFuncs::Printable(line.left(kExcerptLength)) + QStringLiteral("...");
}

}  // namespace DamagedLine
