/*
 * Inner quotes are doubled before the outer pair is added, so a"b becomes "a""b"; the apostrophe
 * for foreign text goes inside the quotes.
 */
#include "app/config/CsvCells.h"

namespace CsvCells {

QString Quoted(const QString& text) {
    QString inner = text;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString QuotedForeign(const QString& text) {
    static const QString kFormulaStarts = QStringLiteral("=+-@");
    if (!text.isEmpty() && kFormulaStarts.contains(text.front())) return Quoted(QLatin1Char('\'') + text);
    return Quoted(text);
}

}  // namespace CsvCells
