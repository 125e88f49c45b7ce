/*
 * Decodes the data logger's downloaded blocks into torque and starts tables per position band, and
 * into the texts shown for times and statistics. Byte 0 of a stored block repeats its number,
 * which is how HoldsBlock tells a block that came from an empty row; the data begin at byte 1.
 * HeldParts notes which blocks are there, so that a reader of the tables can tell a real zero from
 * a block never received. Software types up to 3 have their clock counts corrected, and type 4
 * alone supplies reference torques.
 */
#include "app/pages/datalog/DatalogDecode.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace DatalogDecode {

namespace {

constexpr int kStatisticsBlock = 0xF0;
constexpr double kSlowClock = 32000.0 / 32768.0;  // types 1-3 count 4.096 times a second

// Offsets in this file count from the first data byte; the 1 steps over the block's number.
std::uint8_t dataByte(const BlockStore& store, int block, int offset) {
    return store.Block[std::size_t(block & 0xFF)][std::size_t(1 + offset)];
}

std::uint32_t littleEndian(const BlockStore& store, int block, int offset, int count) {
    std::uint32_t value = 0;
    // Starts at the highest byte, as the lowest address holds the least significant one: 10 27 00
    // 00 (hex) gives 10000. Up to four bytes fit the result.
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | dataByte(store, block, offset + i);
    return value;
}

double clampTorque(std::uint8_t percent) { return std::min<double>(percent, kTorqueCeiling); }

// The records of one direction: `perBlock` records of `size` bytes in each of the blocks from
// `first`, 100 in all, handed to `take` with their band.
template <class Take>
void forEachBand(int first, int perBlock, int size, Take take) {
    // Band 37 of the torque records (16 a block, 8 bytes each) from 0xD0 is in block 0xD2 at
    // offset 40. The last block is only partly used, as 100 is no multiple of 16 or 32.
    for (int band = 0; band < kBands; ++band) take(band, first + band / perBlock, (band % perBlock) * size);
}

constexpr int kTorqueRecordsPerBlock = 16;
constexpr int kStartsCountsPerBlock = 32;

}  // namespace

// Block 0 is ruled out because a zeroed row would match its number.
bool HoldsBlock(const BlockStore& store, int block) { return block != 0 && store.Block[std::size_t(block & 0xFF)][0] == block; }

// Must place bands as forEachBand does when the tables are copied, or the parts reported as held
// would not be those decoded.
int TorqueBlockOf(int band, bool opening) { return (opening ? 0xD0 : 0xD8) + band / kTorqueRecordsPerBlock; }
int StartsBlockOf(int band, bool opening) { return (opening ? 0xC0 : 0xC4) + band / kStartsCountsPerBlock; }

HeldParts HeldParts::Whole() {
    HeldParts held;
    held.blocks_.set();
    return held;
}

// Only blocks 0x80 to 0xFF are looked at; lower ones stay marked as not held. The result is a
// snapshot and does not follow later changes to the store.
HeldParts HeldParts::Of(const BlockStore& store) {
    HeldParts held;
    for (int block = 0x80; block < 0x100; ++block) held.blocks_.set(std::size_t(block), HoldsBlock(store, block));
    return held;
}

bool HeldParts::HoldsStatistics() const { return blocks_.test(kStatisticsBlock); }

namespace {

// The per-band parts: its name and whether a band of it is held.
struct BandPart {
    int part;
    const char* name;
    bool (HeldParts::*held)(int, bool) const;
    bool opening;
};
// The order here is also the order in which MissingText names the parts.
constexpr BandPart kBandParts[] = {
    {HeldParts::OpeningTorque, "opening torque", &HeldParts::TorqueOf, true},
    {HeldParts::ClosingTorque, "closing torque", &HeldParts::TorqueOf, false},
    {HeldParts::OpeningStarts, "opening starts", &HeldParts::StartsOf, true},
    {HeldParts::ClosingStarts, "closing starts", &HeldParts::StartsOf, false},
};

}  // namespace

// One held band of one asked part is enough; use MissingText to learn whether a part is complete.
bool HeldParts::HoldsAny(int parts) const {
    for (const BandPart& p : kBandParts)
        if (parts & p.part)
            for (int band = 0; band < kBands; ++band)
                if ((this->*p.held)(band, p.opening)) return true;
    return (parts & Statistics) && HoldsStatistics();
}

QString HeldParts::MissingText(int parts) const {
    QStringList missing;
    for (const BandPart& p : kBandParts) {
        if (!(parts & p.part)) continue;
        // The runs of bands lacking, as positions: bands 80-99 are 80-100%.
        QStringList runs;
        int lacking = 0;
        for (int band = 0; band < kBands; ++band) {
            if ((this->*p.held)(band, p.opening)) continue;
            // Stretches the run to its last lacking band; the loop then goes on after it. With
            // bands 16 to 31 lacking, the text is "opening torque at 16-32%".
            int last = band;
            while (last + 1 < kBands && !(this->*p.held)(last + 1, p.opening)) ++last;
            runs << QStringLiteral("%1-%2%").arg(band).arg(last + 1);
            lacking += last - band + 1;
            band = last;
        }
        // A part lacking altogether is named without positions.
        if (lacking == kBands)
            missing << QLatin1String(p.name);
        else if (lacking > 0)
            missing << QLatin1String(p.name) + QStringLiteral(" at ") + runs.join(QStringLiteral(", "));
    }
    if ((parts & Statistics) && !HoldsStatistics()) missing << QStringLiteral("statistics");
    return missing.join(QStringLiteral(", "));
}

// An empty band in a table that has references elsewhere reads as blank, while a table with none
// at all reads "0.00" in each band.
QString RefReadoutText(const RefCurveTable& ref, int band, bool opening) {
    const std::optional<double>& value = ref[RefIndex(band, opening)];
    if (value) return Fixed(*value, 2);
    const bool noReference = std::none_of(ref.begin(), ref.end(), [](const std::optional<double>& v) { return v.has_value(); });
    return noReference ? Fixed(0, 2) : QString();
}

// Each 8-byte record holds the last peak at 0, the clock at 1 to 4, the average at 6 and the
// reference at 7. Peaks, clocks and averages are copied even from a block not held. For types
// other than 4 the caller's refCurve is left untouched.
TorqueTable CopyBlockDatDataToTorqueDat(const BlockStore& store, int softwareType, RefCurveTable* refCurve) {
    TorqueTable table{};
    constexpr int kRecordSize = 8;
    const bool withReference = softwareType == 4 && refCurve;
    // Cleared first, since bands of missing blocks are skipped below and would otherwise keep an
    // earlier reference.
    if (withReference) *refCurve = {};
    // A band of a torque block the store lacks has no reference: the empty row's zero is none.
    const auto takeReference = [&](int band, bool opening, int block, int at) {
        if (withReference && HoldsBlock(store, block))
            (*refCurve)[RefIndex(band, opening)] = clampTorque(dataByte(store, block, at + 7));
    };
    forEachBand(0xD0, kTorqueRecordsPerBlock, kRecordSize, [&](int band, int block, int at) {
        TorqueBin& bin = table[std::size_t(band)];
        bin.OpenLastPeak = clampTorque(dataByte(store, block, at));
        bin.OpenClock = littleEndian(store, block, at + 1, 4);
        bin.OpenAverage = clampTorque(dataByte(store, block, at + 6));
        takeReference(band, true, block, at);
    });
    forEachBand(0xD8, kTorqueRecordsPerBlock, kRecordSize, [&](int band, int block, int at) {
        TorqueBin& bin = table[std::size_t(band)];
        bin.CloseLastPeak = clampTorque(dataByte(store, block, at));
        bin.CloseClock = littleEndian(store, block, at + 1, 4);
        bin.CloseAverage = clampTorque(dataByte(store, block, at + 6));
        takeReference(band, false, block, at);
    });
    return table;
}

StartTable CopyBlockDatDataToStartDat(const BlockStore& store) {
    StartTable table{};
    constexpr int kCountSize = 4;
    forEachBand(0xC0, kStartsCountsPerBlock, kCountSize, [&](int band, int block, int at) {
        table[std::size_t(band)].OpenStarts = littleEndian(store, block, at, kCountSize);
    });
    forEachBand(0xC4, kStartsCountsPerBlock, kCountSize, [&](int band, int block, int at) {
        table[std::size_t(band)].CloseStarts = littleEndian(store, block, at, kCountSize);
    });
    return table;
}

double ReadBlockValue(const BlockStore& store, int block, int offset, int count, double scale, bool correct) {
    const double value = scale * double(littleEndian(store, block, offset, count));
    return correct ? value * kSlowClock : value;
}

// A count of 4096 is 1000 seconds for types up to 3 and 1024 seconds for later ones.
double ClockCountSeconds(double count, int softwareType) {
    const double seconds = count / 4.0;
    return softwareType <= 3 ? seconds * kSlowClock : seconds;
}

// UTC has no daylight-saving shifts, so adding seconds moves the shown time by just that much.
QDateTime ClockEpoch() { return QDateTime(QDate(1989, 1, 1), QTime(0, 0), Qt::UTC); }

SplitSeconds SplitClockSeconds(double seconds) {
    SplitSeconds out{std::floor(seconds), 0};
    out.fraction = seconds - out.whole;
    // Such a fraction would print as "1.00", and SecondsTimeText keeps only the part from the
    // point on, losing a second. So 12.997 becomes 13 and 0.
    if (out.fraction > 0.9949999) {
        out.fraction = 0;
        out.whole += 1;
    }
    return out;
}

QString SecondsTimeText(double seconds, double syncSeconds) {
    const SplitSeconds s = SplitClockSeconds(seconds);
    // The fraction of syncSeconds is dropped; the hundredths come from the clock value alone. With
    // a sync of 0, 1.25 seconds gives "Sun 01 Jan 1989 00:00:01.25".
    const QDateTime at = ClockEpoch().addSecs(qint64(syncSeconds) + qint64(s.whole));
    QString hundredths = Fixed(s.fraction, 2);  // "0.25"
    return DatalogDateText(at) + hundredths.mid(hundredths.indexOf(QLatin1Char('.')));
}

QString ClockTimeText(double count, double syncSeconds, int softwareType) {
    return SecondsTimeText(ClockCountSeconds(count, softwareType), syncSeconds);
}

QString DatalogDateText(const QDateTime& t) {
    // The C locale keeps day and month names in English whatever the system's language.
    return QLocale::c().toString(t, QStringLiteral("ddd dd MMM yyyy hh:mm:ss"));
}

QString HrsMinSec(double totalSecs) {
    const auto n = static_cast<long long>(std::nearbyint(totalSecs));
    // Fields are not padded and hours do not wrap at 24: 3725 seconds gives "1:2:5".
    return QStringLiteral("%1:%2:%3").arg(n / 3600).arg((n / 60) % 60).arg(n % 60);
}

// A count of 0 stays 0 instead of showing the 0.8 offset; a count of 500 gives about 6.4.
double ADC(double count) { return count == 0 ? 0 : count * 5 / 0.434 / 1024 + 0.8; }

QString BinText(int band) { return QStringLiteral("%1%-%2%").arg(band).arg(band + 1); }

// The texts stand in a fixed order that differs from the block's byte order (offset 20 comes
// before 16), so callers index by position. Without the statistics block all twelve are empty.
std::array<QString, 12> MiscStatTexts(const BlockStore& store, double syncSeconds, int softwareType) {
    if (!HoldsBlock(store, kStatisticsBlock)) return {};
    const bool correct = softwareType <= 3;
    const auto time = [&](int offset) {
        return SecondsTimeText(ReadBlockValue(store, kStatisticsBlock, offset, 4, 0.25, correct), syncSeconds);
    };
    const auto whole = [&](int offset) { return QString::number(littleEndian(store, kStatisticsBlock, offset, 4)); };
    const auto band = [&](int offset) {
        const int p = dataByte(store, kStatisticsBlock, offset);
        return QStringLiteral("%1-%2%").arg(p).arg(p + 1);
    };
    const auto percent = [&](int offset) { return Fixed(dataByte(store, kStatisticsBlock, offset), 2) + QStringLiteral(" %"); };
    return {time(0),   time(4),    time(8),  time(12), whole(20),  whole(16),
            band(24),  percent(25), time(26), band(32), percent(33), time(34)};
}

std::array<QString, 10> ExtraMiscStatTexts(const BlockStore& store) {
    if (!HoldsBlock(store, kStatisticsBlock)) return {};
    // Read without the slow-clock correction that MiscStatTexts applies, and shown as a duration,
    // not a date.
    const auto quarterSeconds = [&](int offset) { return HrsMinSec(ReadBlockValue(store, kStatisticsBlock, offset, 4, 0.25, false)); };
    const auto count24 = [&](int offset) { return QString::number(littleEndian(store, kStatisticsBlock, offset, 3)); };
    // The byte is signed: 0xF6 reads as -10.
    const int temperature = std::int8_t(dataByte(store, kStatisticsBlock, 46));
    return {quarterSeconds(50),
            quarterSeconds(54),
            count24(61),
            count24(58),
            count24(67),
            count24(64),
            quarterSeconds(38),
            QString::number(littleEndian(store, kStatisticsBlock, 42, 4)),
            Fixed(ADC(littleEndian(store, kStatisticsBlock, 48, 2)), 1) + QStringLiteral(" V"),
            QString::number(temperature) + QStringLiteral(" C")};
}

// Longer text is returned whole, never cut, so it can push a printed column out of line.
QString PadTextLeft(const QString& text, int width) { return text.size() >= width ? text : text.rightJustified(width); }
QString PadTextRight(const QString& text, int width) { return text.size() >= width ? text : text.leftJustified(width); }

// With two decimals, -0.004 gives "0.00" and not "-0.00".
QString Fixed(double value, int decimals) {
    // A value that shows as zero shows without a sign.
    if (std::abs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
    return QString::number(value, 'f', decimals);
}

}  // namespace DatalogDecode
