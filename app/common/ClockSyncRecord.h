#pragma once
#include <QByteArray>
#include <QDateTime>
#include <cstdint>

// The actuator's clock count and the PC's local time, read together. Data-log and spool files
// store it as exactly 28 little-endian bytes:
//   0 ClockCount (double)  8 PCTime (double, days since 30 Dec 1899)  16..27 six 16-bit fields
struct ClockSyncRecord {
    double ClockCount = 0;
    double PCTime = 0;
    std::int16_t PCYear = 0;
    std::int16_t PCMonth = 0;
    std::int16_t PCDay = 0;
    std::int16_t PCHour = 0;
    std::int16_t PCMinute = 0;
    std::int16_t PCSecond = 0;

    static constexpr int kFileSize = 28;

    QByteArray toFileBytes() const;
    // Reads the 28-byte file form; false (record untouched) when fewer than 28 bytes are given.
    bool fromFileBytes(const QByteArray& bytes);

    // A finite clock count and a PC time within the calendar (years 100 to 9999). A file's
    // record that is not usable would turn every time shown from it into an error.
    bool isUsable() const;

    // Sets PCTime and the six calendar fields from one local date and time.
    void setPCTime(const QDateTime& localTime);

    bool operator==(const ClockSyncRecord&) const = default;
};

// The date type of the program's files: days since 30 December 1899 00:00, the fraction being
// the time of day. Converted as local wall-clock time.
double DateTimeToOADate(const QDateTime& t);
// Whether d is a finite date from 1 January 100 to 31 December 9999.
bool IsValidOADate(double d);
// An invalid QDateTime for a d that is not a valid date.
QDateTime OADateToDateTime(double d);
