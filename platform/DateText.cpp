#include "platform/DateText.h"

#include <QLocale>

namespace platform {

QString GeneralDateTimeText(const QDateTime& t) {
    // QLocale() is the system locale unless a default has been set (tests pin one). The year is
    // always written in full: a two-digit year in a log or report is ambiguous.
    QString dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    if (!dateFormat.contains(QStringLiteral("yyyy"))) dateFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return QLocale().toString(t.date(), dateFormat) + QLatin1Char(' ') + t.time().toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace platform
