/*
 * Converts the clock record to and from its 28-byte file form, and local date-times to and from
 * day numbers. The byte helpers fix the byte order, so the file does not depend on the host's.
 * Loading accepts whatever values the bytes hold; isUsable is the separate check to make before
 * PCTime is shown as a date.
 */
#include "app/common/ClockSyncRecord.h"

#include <QtEndian>
#include <array>
#include <cmath>
#include <cstring>

namespace {
// Day 0, so 1 January 1900 is day 2.
const QDate kDateZero(1899, 12, 30);
// 1 January 100 and 31 December 9999: the calendar the file's date type covers.
constexpr double kFirstOADate = -657434;
constexpr double kLastOADate = 2958465;
constexpr qint64 kMsPerDay = 86400000;

using Bytes = std::array<unsigned char, ClockSyncRecord::kFileSize>;

void putDouble(Bytes& out, int offset, double v) {
    std::uint64_t bits;
    // Copying the bits is the well-defined way to view a double as an integer; a pointer cast
    // would break the aliasing rules.
    std::memcpy(&bits, &v, sizeof bits);
    qToLittleEndian(bits, out.data() + offset);
}
double getDouble(const Bytes& in, int offset) {
    const std::uint64_t bits = qFromLittleEndian<std::uint64_t>(in.data() + offset);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
void putInt16(Bytes& out, int offset, std::int16_t v) { qToLittleEndian(v, out.data() + offset); }
std::int16_t getInt16(const Bytes& in, int offset) { return qFromLittleEndian<std::int16_t>(in.data() + offset); }
}  // namespace

// Fields are placed one by one, 2 x 8 + 6 x 2 = 28 bytes, because the struct in memory may carry
// padding.
QByteArray ClockSyncRecord::toFileBytes() const {
    Bytes out{};
    putDouble(out, 0, ClockCount);
    putDouble(out, 8, PCTime);
    putInt16(out, 16, PCYear);
    putInt16(out, 18, PCMonth);
    putInt16(out, 20, PCDay);
    putInt16(out, 22, PCHour);
    putInt16(out, 24, PCMinute);
    putInt16(out, 26, PCSecond);
    return QByteArray(reinterpret_cast<const char*>(out.data()), kFileSize);
}

bool ClockSyncRecord::isUsable() const { return std::isfinite(ClockCount) && IsValidOADate(PCTime); }

bool ClockSyncRecord::fromFileBytes(const QByteArray& bytes) {
    // Tested before any field is assigned, which keeps the record untouched on failure; bytes
    // after the 28th are ignored.
    if (bytes.size() < kFileSize) return false;
    Bytes in{};
    std::memcpy(in.data(), bytes.constData(), kFileSize);
    ClockCount = getDouble(in, 0);
    PCTime = getDouble(in, 8);
    PCYear = getInt16(in, 16);
    PCMonth = getInt16(in, 18);
    PCDay = getInt16(in, 20);
    PCHour = getInt16(in, 22);
    PCMinute = getInt16(in, 24);
    PCSecond = getInt16(in, 26);
    return true;
}

void ClockSyncRecord::setPCTime(const QDateTime& localTime) {
    // PCTime keeps the milliseconds, while the six fields stop at whole seconds.
    PCTime = DateTimeToOADate(localTime);
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    PCYear = std::int16_t(d.year());
    PCMonth = std::int16_t(d.month());
    PCDay = std::int16_t(d.day());
    PCHour = std::int16_t(t.hour());
    PCMinute = std::int16_t(t.minute());
    PCSecond = std::int16_t(t.second());
}

// Noon on 31 December 1899 gives 1.5; 18:00 on 29 December gives -1 - 0.75 = -1.75.
double DateTimeToOADate(const QDateTime& t) {
    const double days = double(kDateZero.daysTo(t.date()));
    const double frac = double(t.time().msecsSinceStartOfDay()) / double(kMsPerDay);
    // Before the zero date the whole days count down but the time of day still counts up.
    return days >= 0 ? days + frac : days - frac;
}

// The extra day at each end admits the times of day on the first and last dates: -657434.75 is
// 18:00 on 1 January 100.
bool IsValidOADate(double d) { return std::isfinite(d) && d > kFirstOADate - 1 && d < kLastOADate + 1; }

QDateTime OADateToDateTime(double d) {
    if (!IsValidOADate(d)) return QDateTime();
    const double whole = std::trunc(d);
    // For -1.75 the whole part is -1 and the rest 0.75 of a day, 64800000 ms, so 18:00 on 29
    // December. Rounding can also reach 86400000, which is not a valid time of day and is carried
    // into the date below.
    qint64 ms = std::llround(std::fabs(d - whole) * double(kMsPerDay));
    qint64 days = qint64(whole);
    if (ms >= kMsPerDay) {  // rounding reached midnight of the next day
        // The time of day counts forward also before the zero date, so the next day is always
        // one calendar day later (-1.99999999999 is 29 Dec 23:59:59.99..., next day 30 Dec).
        ms -= kMsPerDay;
        days += 1;
    }
    return QDateTime(kDateZero.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}
