#pragma once
#include <QDateTime>
#include <QString>

// Texts for actuator clock counts and time differences, for the data-log, event-monitor and
// shadow-RAM pages. Clock units:
//   LaterTime     quarter-seconds
//   ModTime       clock ticks of 1/4.096 s (0.244140625 s)
//   DeltaTime     clock ticks of 1/4.096 s
//   NewDeltaTime  seconds
// The time of day is written in the general date-and-time format followed by hundredths of a
// second, e.g. "13/12/2026 18:20:06.25".
namespace UtilityFuncs {

// The time count quarter-seconds after base; "Earlier" for a negative count.
QString LaterTime(const QDateTime& base, double count);

// The time ticks clock ticks before base; "Later" for negative ticks.
QString ModTime(const QDateTime& base, double ticks);

// The signed time from t1 to t2 as "000h : 04m : 04s" ("-" in front when t2 is before t1).
QString DeltaTime(double t1, double t2);     // clock ticks
QString NewDeltaTime(double t1, double t2);  // seconds

}  // namespace UtilityFuncs
