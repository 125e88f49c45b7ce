/*
 * Turns one SpoolRecord into the texts, colours and states the event monitor shows. The functions
 * keep no state of their own: each result comes from the arguments and the shared constants and
 * lookup tables, so they can be called in any order. The bit tests all go through bit(), the
 * position and percentage texts share PercentText as their fallback, and the time texts build on
 * SpoolCount or DatalogEventSeconds according to the RecordKind. Several record bytes change
 * meaning with that kind, so a caller must pass the kind that matches where the record came from.
 */
#include "app/pages/monitor/StatusDisplay.h"

#include <cmath>

#include "app/common/GetAndSaveSettings.h"
#include "app/common/Relays.h"
#include "app/common/TimeTexts.h"
#include "app/common/UtilityFuncs.h"
#include "app/pages/datalog/DatalogDecode.h"
#include "platform/DateText.h"

namespace StatusDisplay {

namespace {

constexpr int kBlank = 32;                    // a blank byte: the full-stroke count is not known
constexpr double kEncoderBase = GetAndSaveSettings::ClosedLimitCount;  // the encoder count at zero travel
constexpr int kHighestTripIndex = 30;

bool bit(std::uint8_t b, int n) { return (b >> n) & 1; }

// The default branch stands for index 4. StatusBit admits only n from 0 to 39, so n / 8 stays
// within 0 to 4.
std::uint8_t statusByte(const SpoolRecord& r, int index) {
    switch (index) {
    case 0: return r.StatusA;
    case 1: return r.StatusB;
    case 2: return r.StatusC;
    case 3: return r.RelayStatus;
    default: return r.StatusE;
    }
}

// Least significant byte first: {16, 39, 0} gives 39 * 256 + 16 = 10000. The result is a double,
// so subtracting the base count can go negative and the later division keeps its fraction.
double count24(const std::array<std::uint8_t, 3>& b) { return b[2] * 65536.0 + b[1] * 256.0 + b[0]; }

// A label that is one colour when its bit is set and another when it is clear.
Indicator byBit(bool set, const char* caption, Lamp whenSet, Lamp whenClear) {
    return {QString::fromLatin1(caption), set ? whenSet : whenClear};
}

}  // namespace

QString PercentText(std::uint8_t value) { return QStringLiteral(" %1%").arg(value); }

QString PositionText(std::uint8_t b, const std::array<std::uint8_t, 3>& encoderCount,
                     const std::array<std::uint8_t, 3>& fullStrokeCount) {
    // One blank byte is enough to reject the whole count, even when the other two hold digits of a
    // number.
    for (const std::uint8_t x : fullStrokeCount)
        if (x == kBlank) return PercentText(b);
    const double span = count24(fullStrokeCount) - kEncoderBase;
    // No travel between the base count and the full stroke: the byte is all there is.
    if (span <= 0) return PercentText(b);
    const double travel = count24(encoderCount) - kEncoderBase;
    // With a span of 5000 and a travel of 3000 this gives 60.0; a travel of 1 on a span of 3 gives
    // 33.3.
    const double p = std::nearbyint(travel / span * 100 * 10) / 10;  // one decimal, halves to even
    // A position off the scale is no position: the live stream and spool records carry no
    // encoder count at all (zeros, far below 0 %), and a damaged configuration gives any span.
    const bool farFromByte = p >= b + 1 || p <= b - 1;
    // Both limits of the one-percent window are excluded: for a byte of 60, 60.9 is shown as
    // worked out, while 61.0 falls back to the byte.
    if (farFromByte || p < 0 || p > 100) return PercentText(b);
    QString digits = QString::number(p == 0 ? 0.0 : p, 'f', 1);  // a hair below 0 rounds to -0
    // A point at index 1 means a single whole digit, so 5.0 becomes "05.0%", while 60.0 and 100.0
    // are left alone.
    if (digits.indexOf(QLatin1Char('.')) < 2) digits.prepend(QLatin1Char('0'));
    return digits + QLatin1Char('%');
}

// For a bar 200 pixels high, a value of 45 on a scale of 100 leaves a cover of 110 pixels, and 90
// on a scale of 120 leaves 50. The scale must be above zero because it divides. A negative value
// is not clamped here and gives a cover taller than the bar.
int CoverHeight(int fullHeight, int value, int scale) {
    if (value > scale) return 0;
    return int(std::nearbyint(double(fullHeight) * (scale - value) / scale));
}

// Bit 37, for example, is bit 5 of byte 4, the StatusE bit that MapStatusLamps reads as E(5).
// Numbers outside the range read as clear.
bool StatusBit(const SpoolRecord& r, int n) {
    if (n < 0 || n > 39) return false;
    return bit(statusByte(r, n / 8), n % 8);
}

// The pointer leads into this object's own array, so it must not outlive the StatusLamps it was
// asked from.
const Indicator* StatusLamps::label(int index) const {
    for (const StatusLabel& l : labels)
        if (l.index == index) return &l.indicator;
    return nullptr;
}

// The initialisers are positional and must follow the Contact and Switch enums. The bits do not
// run in the same order: RemoteMaintain comes second in the enum but reads bit 2 of StatusA, and
// RemoteClose reads bit 1.
StatusLamps MapStatusLamps(const SpoolRecord& r) {
    const auto A = [&](int n) { return bit(r.StatusA, n); };
    const auto B = [&](int n) { return bit(r.StatusB, n); };
    const auto C = [&](int n) { return bit(r.StatusC, n); };
    const auto E = [&](int n) { return bit(r.StatusE, n); };
    StatusLamps s;
    // Active low: a bit set means the input is open.
    s.contactClosed = {!A(0), !A(2), !A(1), !A(3), !A(4), !A(5)};
    // These inputs are active low too. The run skips bits 1 and 2 of StatusB, which feed the limit
    // labels below, and the last entry comes from StatusC.
    s.switchMade = {!A(6), !A(7), !B(0), !B(3), !B(4), !C(4)};
    s.batteryLow = C(3);

    const bool clockwise = B(5), anticlockwise = B(6);
    Indicator movement{QStringLiteral("STOPPED"), Lamp::Grey};
    // Only E(5) decides whether there is movement; the direction bits merely choose the caption.
    // With B(5) set and E(5) clear the label stays STOPPED, although the clockwise contactor label
    // is yellow.
    if (E(5)) {
        movement.colour = Lamp::Yellow;
        movement.caption = clockwise       ? QStringLiteral("MOVING CLKWISE")
                           : anticlockwise ? QStringLiteral("MOVING ACLKWISE")
                                           : QStringLiteral("MOVING");
    }
    const Indicator mains = C(1) ? Indicator{C(6) ? QStringLiteral("MAINS OK (B-Phase)") : QStringLiteral("MAINS OK (A-Phase)"), Lamp::Green}
                                 : Indicator{QStringLiteral("MAINS FAULT"), Lamp::Red};
    const Indicator supply24 = C(2) ? Indicator{QStringLiteral("+24V FAULT"), Lamp::Red}
                                    : Indicator{QStringLiteral("+24V OUT OK"), Lamp::Green};
    // The first number of each entry is the page's label index, which label() searches for, so the
    // order here is free. Not every bit is active high: labels 15 and 32 turn grey when their bit
    // is set and take their signal colour when it is clear.
    s.labels = {{
        {10, byBit(B(1), "OPEN LIMIT", Lamp::Red, Lamp::Grey)},
        {11, byBit(B(2), "CLOSE LIMIT", Lamp::Green, Lamp::Grey)},
        {4, byBit(B(7), "Thermostat TRIPPED", Lamp::Red, Lamp::Grey)},
        {15, byBit(C(0), "Interrupter Active", Lamp::Grey, Lamp::Yellow)},
        {27, mains},
        {31, supply24},
        {32, byBit(C(5), "TORQUE TRIP", Lamp::Grey, Lamp::Orange)},
        {28, byBit(C(7), "PHASE LOSS", Lamp::Red, Lamp::Grey)},
        {3, movement},
        {18, byBit(E(6), "MOTOR STALLED", Lamp::Red, Lamp::Grey)},
        // The contactors: clockwise wins when both bits are set.
        {0, byBit(clockwise, "Contactor CLKWISE", Lamp::Yellow, Lamp::Grey)},
        {2, byBit(!clockwise && anticlockwise, "Contactor ACLKWISE", Lamp::Yellow, Lamp::Grey)},
    }};
    return s;
}

// Bits 0 to 2 of StatusE are the bits StatusBit numbers 32 to 34. Caption and colour change
// together, so an inactive alarm still shows its OK text.
std::array<Indicator, 3> MapAlarms(const SpoolRecord& r) {
    const auto alarm = [&](int n, const char* active, const char* ok) {
        return bit(r.StatusE, n) ? Indicator{QString::fromLatin1(active), Lamp::Yellow}
                                 : Indicator{QString::fromLatin1(ok), Lamp::PaleYellow};
    };
    return {alarm(0, "Control Active", "Control OK"), alarm(1, "Actuator Fault", "Actuator OK"),
            alarm(2, "Valve Fault", "Valve OK")};
}

// The inequality is an exclusive or: an energised relay set as normally closed gives made false
// with arm 1, and the same relay at rest gives made true with arm 0.
RelayState MapRelay(bool relayBit, bool normallyClosed) { return {relayBit != normallyClosed, relayBit ? 1 : 0}; }

std::array<RelayState, 8> MapRelays(std::uint8_t relayStatus, const std::array<std::uint8_t, 8>& relaySettings) {
    std::array<RelayState, 8> out{};
    // Bit 0 of a setting byte is the normally-closed flag; the remaining bits are left to
    // RelayTripText.
    for (int i = 0; i < 8; ++i) out[std::size_t(i)] = MapRelay(bit(relayStatus, i), bit(relaySettings[std::size_t(i)], 0));
    return out;
}

QString RelayTripText(std::uint8_t relaySetting) {
    // The mask drops the normally-closed flag in bit 0 and also bit 7, leaving a six-bit index:
    // 0x0B gives 0x0A / 2 = 5. The field can reach 63, so the limit is checked before the table is
    // read.
    const int n = (relaySetting & 0x7E) / 2;
    if (n > kHighestTripIndex) return QStringLiteral("Unrecognised Setting!");
    return Relays::TriggerTexts[std::size_t(UtilityFuncs::RemapTripOnIndex(std::int16_t(n)))];
}

QString RemoteSourceText(std::uint32_t controlConfiguration) {
    const bool b12 = (controlConfiguration >> 12) & 1, b11 = (controlConfiguration >> 11) & 1;
    // The case with both bits set must come first, or either single-bit test would claim it.
    if (b12 && b11) return QStringLiteral("Analogue - Trevolant");
    if (b12) return QStringLiteral("Standard Contacts or Modbus");
    if (b11) return QStringLiteral("Corvasc, Profibus or Foundation Fieldbus");
    return QStringLiteral("Remote Control Disabled");
}

// The same byte is scaled in three ways. From software type 4 on it is a signed number of degrees,
// so 0xFB reads as -5; for older types a live or spool byte of 100 gives about 30.3, shown as "030
// C".
QString TemperatureText(const SpoolRecord& r, int softwareType, RecordKind kind) {
    double celsius = 0;
    if (softwareType >= 4) {
        celsius = std::int8_t(r.Temperature);
    } else if (kind != RecordKind::DatalogEvent) {
        celsius = (r.Temperature - 66.189) * 0.8954;
    } else {
        // In an older event LedFlags holds the upper part of the reading: LedFlags 1 with
        // Temperature 100 is 356, which becomes 23 degrees.
        const double raw = r.LedFlags * 256.0 + r.Temperature;  // the event's 10-bit reading
        celsius = std::nearbyint(180.0 / 1023.0 * raw - 40);
    }
    // The sign is taken off before padding so that three digits always follow it. Testing the
    // rounded value keeps -0.4 from showing a minus on zero.
    const long whole = std::lround(celsius);
    return (whole < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1 C").arg(std::labs(whole), 3, 10, QLatin1Char('0'));
}

double SpoolCount(const SpoolRecord& r) { return r.ClockCount1 * 256.0 + r.ClockCount0; }

EventSeconds DatalogEventSeconds(const SpoolRecord& r, int softwareType) {
    // In a data-log event the two LCD bytes hold the upper half of the clock count. A double
    // represents every 32-bit count exactly.
    const double count = r.ClockCount0 + r.ClockCount1 * 256.0 + r.LcdIcons * 65536.0 + r.LcdAnnunciators * 16777216.0;
    const DatalogDecode::SplitSeconds s = DatalogDecode::SplitClockSeconds(DatalogDecode::ClockCountSeconds(count, softwareType));
    return {s.whole, s.fraction};
}

// The unit of markTime depends on the kind: a quarter-second count for a spool file, whole seconds
// for a data-log event. A live record ignores the mark.
TimeTexts EventTimeText(const SpoolRecord& r, RecordKind kind, const ClockSyncRecord& clockSync, double markTime,
                        int softwareType, double syncSeconds, double rtcSeconds) {
    TimeTexts out;
    switch (kind) {
    case RecordKind::Live:
    case RecordKind::SpoolFile:
        // A record's counter counts quarter-seconds, as its own time below reads it: the time
        // since the mark is the difference of the two records' times.
        if (kind == RecordKind::SpoolFile && markTime != 0)
            out.time = UtilityFuncs::NewDeltaTime(markTime / 4, SpoolCount(r) / 4);
        else
            out.time = UtilityFuncs::LaterTime(OADateToDateTime(clockSync.PCTime), SpoolCount(r));
        break;
    case RecordKind::DatalogEvent: {
        const EventSeconds s = DatalogEventSeconds(r, softwareType);
        out.debug = QStringLiteral("TotTicks:%1 SyncVal:%2 RTCVal:%3")
                        .arg(QString::number(s.whole, 'f', 0), QString::number(syncSeconds, 'f', 0), QString::number(rtcSeconds, 'f', 0));
        if (markTime != 0) {
            out.time = UtilityFuncs::NewDeltaTime(markTime, s.whole);
        } else {
            // Only the part from the point on is appended, so a fraction printing as "1.00" would
            // lose a second; the carry in the split prevents that.
            const QString hundredths = QString::number(s.fraction, 'f', 2);  // "0.25"
            out.time = platform::GeneralDateTimeText(DatalogDecode::ClockEpoch().addSecs(qint64(s.whole + syncSeconds))) +
                       hundredths.mid(hundredths.indexOf(QLatin1Char('.')));
        }
        break;
    }
    }
    return out;
}

std::array<std::uint32_t, 4> LedColours(std::uint8_t ledFlags) {
    const auto lamp = [&](int n, std::uint32_t lit, std::uint32_t dark) { return bit(ledFlags, n) ? lit : dark; };
    // The lamps are not in bit order: flags of 0x05 light the second and third entries. An unlit
    // lamp gets a dark shade of its colour.
    return {lamp(1, 0x00FF00, 0x004000), lamp(2, 0xFFFF00, 0x404000), lamp(0, 0xFF0000, 0x400000),
            lamp(3, 0xFF0000, 0x400000)};
}

// The range is tested first, so bit() never shifts by a negative or oversized segment number.
bool SegmentLit(std::uint8_t digit, int segment) { return segment >= 0 && segment <= 6 && bit(digit, segment); }

}  // namespace StatusDisplay
