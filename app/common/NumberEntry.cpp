/*
 * Turns typed text into a number under a Rule and words the message for text it refuses. Read and
 * OutOfRange both go through parse, which judges only the form of the text, and then test the
 * limits themselves. The rule's kind steers the parsing as well as how the limits are written in
 * the message.
 */
#include "app/common/NumberEntry.h"

#include <QLocale>
#include <cmath>

namespace NumberEntry {

namespace {

// Accepts ASCII digits only; QChar::isDigit would also let through digits of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isHexDigit(QChar c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// The number the whole text stands for under the kind, or none when the text is anything else.
std::optional<double> parse(const QString& text, const Rule& rule) {
    const Kind kind = rule.kind;
    QString t = text.trimmed();
    // The unit is optional and matched in either case. With the unit "%", "50 %" becomes "50 " and
    // the second trim leaves "50".
    if (!rule.unit.isEmpty() && t.endsWith(rule.unit, Qt::CaseInsensitive)) t = t.chopped(rule.unit.size()).trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (kind == Kind::Hex) {
        // At most 8 digits, so the value stays exact; ranges of hex boxes are far smaller.
        if (t.size() > 8) return std::nullopt;
        for (const QChar c : t)
            if (!isHexDigit(c)) return std::nullopt;
        return double(t.toULongLong(nullptr, 16));
    }
    qsizetype i = 0;
    if (t[0] == u'+' || t[0] == u'-') ++i;
    qsizetype digits = 0, points = 0;
    for (qsizetype j = i; j < t.size(); ++j) {
        if (isDigit(t[j]))
            ++digits;
        else if (kind == Kind::Decimal && t[j] == u'.')
            ++points;
        else
            return std::nullopt;
    }
    // Refuses "-" and ".", which hold no digit, and "1.2.3" with its two points.
    if (digits == 0 || points > 1) return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    // A long enough run of digits passes the checks above but overflows a double; it is refused
    // here.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString numberText(double value, const Rule& rule) {
    switch (rule.kind) {
        case Kind::Hex:
            // Pads to at least two digits: 10 is shown as 0A and 256 as 100.
            return QString::number(std::int64_t(value), 16).toUpper().rightJustified(2, u'0');
        case Kind::Decimal:
            return QString::number(value, 'f', rule.decimals);
        case Kind::Whole:
            break;
    }
    return QString::number(std::int64_t(value));
}

}  // namespace

// The 2 only fills the decimals field, which numberText reads for Kind::Decimal alone.
Rule WholeRule(const QString& box, std::int64_t low, std::int64_t high, const QString& unit) {
    return {box, double(low), double(high), Kind::Whole, 2, unit};
}

Rule DecimalRule(const QString& box, double low, double high, int decimals) {
    return {box, low, high, Kind::Decimal, decimals, QString()};
}

Rule HexRule(const QString& box, std::int64_t low, std::int64_t high) {
    return {box, double(low), double(high), Kind::Hex, 2, QString()};
}

// Text that is not a number gives false, so false does not mean valid. With limits 0 to 100, "101"
// gives true, while "100" and "abc" give false.
bool OutOfRange(const QString& text, const Rule& rule) {
    const std::optional<double> value = parse(text, rule);
    return value && (*value < rule.low || *value > rule.high);
}

QString RangeText(const Rule& rule) {
    QString range = QStringLiteral("from %1 to %2").arg(numberText(rule.low, rule), numberText(rule.high, rule));
    if (!rule.unit.isEmpty()) range += u' ' + rule.unit;
    if (rule.kind == Kind::Hex) range += QStringLiteral(" (hexadecimal)");
    return range;
}

QString RefusalText(const QString& text, const Rule& rule) {
    const QString what = rule.kind == Kind::Whole ? QStringLiteral("a whole number") : QStringLiteral("a number");
    QString form;
    if (text.contains(u',')) {
        form = QStringLiteral(", without a comma");
        if (rule.kind == Kind::Decimal) form += QStringLiteral(" (use a point for decimals: 2.5)");
    }
    // One arg call with all the texts fills the places in a single pass, so a "%1" typed by the
    // user is shown as it stands.
    return QStringLiteral("%1: \"%2\" is not valid - enter %3 %4%5.").arg(rule.box, text.trimmed(), what, RangeText(rule), form);
}

// The limits themselves are accepted. A refusal carries the value 0, which can also be a valid
// entry, so the message tells them apart: it is empty only on success.
Reading Read(const QString& text, const Rule& rule) {
    const std::optional<double> value = parse(text, rule);
    if (!value || *value < rule.low || *value > rule.high) return {0, RefusalText(text, rule)};
    return {*value, QString()};
}

}  // namespace NumberEntry
