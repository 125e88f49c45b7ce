#include "platform/DateText.h"

#include <QLocale>
#include <iterator>

namespace platform {

QString GeneralDateTimeText(const QDateTime& t) {
    // QLocale() is the system locale unless a default has been set (tests pin one). The year is
    // always written in full: a two-digit year in a log or report is ambiguous.
    QString dateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    if (!dateFormat.contains(QStringLiteral("yyyy"))) dateFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    // " HH:mm:ss" written digit by digit: parsing a format for it costs more than the text.
    const QTime time = t.time();
    const auto digit = [](int n) { return char16_t(u'0' + n); };
    const char16_t clock[] = {u' ',
                              digit(time.hour() / 10),   digit(time.hour() % 10),   u':',
                              digit(time.minute() / 10), digit(time.minute() % 10), u':',
                              digit(time.second() / 10), digit(time.second() % 10)};
    QString text = QLocale().toString(t.date(), dateFormat);
    text.append(QStringView(clock, qsizetype(std::size(clock))));
    return text;
}

}  // namespace platform
