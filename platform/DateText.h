#pragma once
#include <QDateTime>
#include <QString>

namespace platform {

// A date and time as the user's regional settings write them: the locale's short date, a blank,
// then the time as HH:mm:ss. The seconds always come last, so callers can append hundredths
// (".25"). Always both parts, also at midnight. Uses the date and time fields of t as they are.
QString GeneralDateTimeText(const QDateTime& t);

}  // namespace platform
