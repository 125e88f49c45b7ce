#include <QString>
#include <cmath>

#include "app/common/UtilityFuncs.h"

namespace UtilityFuncs {

double LeadingNumber(const QString& text) {
    const auto isDigitAt = [&text](qsizetype i) { return i < text.size() && text[i] >= u'0' && text[i] <= u'9'; };
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    const qsizetype start = i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    const qsizetype firstDigit = i;
    while (isDigitAt(i)) ++i;
    bool digits = i > firstDigit;
    if (i < text.size() && text[i] == u'.') {
        const qsizetype firstDecimal = ++i;
        while (isDigitAt(i)) ++i;
        digits = digits || i > firstDecimal;
    }
    if (!digits) return 0;
    // An exponent counts only when digits follow it: "2e" is 2, "2e3" is 2000.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) ++j;
        const qsizetype firstExponentDigit = j;
        while (isDigitAt(j)) ++j;
        if (j > firstExponentDigit) i = j;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    if (ok && std::isfinite(value)) return value;
    // Qt refuses a number outside the double range: one too small for it is 0, one too large
    // is infinite.
    if (value == 0) return 0;
    return negative ? -HUGE_VAL : HUGE_VAL;
}

}  // namespace UtilityFuncs
