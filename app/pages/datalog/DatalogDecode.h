#pragma once
#include <QDateTime>
#include <QString>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

#include "app/common/BlockDefsAndFuncs.h"

// What the data logger's blocks mean, decoded into values and the texts the data-logger page
// shows. Blocks are rows of a BlockStore (row byte 0 the block number, data byte k at row byte
// k + 1):
//   0xC0-0xC3 opening starts, 0xC4-0xC7 closing starts: 100 four-byte counts a direction
//   0xD0-0xD6 opening torque, 0xD8-0xDE closing torque: 100 eight-byte records a direction
//   0xE0 event pointer, 0xF0 lifetime statistics
// Position band b (0-99) covers b % to b + 1 % of travel.
namespace DatalogDecode {

inline constexpr int kBands = 100;
inline constexpr double kTorqueCeiling = 120.0;  // torque percentages above this are shown as 120

struct TorqueBin {
    double OpenLastPeak = 0;
    double OpenAverage = 0;
    std::uint32_t OpenClock = 0;  // actuator clock count at the last opening peak
    double CloseLastPeak = 0;
    double CloseAverage = 0;
    std::uint32_t CloseClock = 0;
};
struct StartBin {
    double OpenStarts = 0;
    double CloseStarts = 0;
};
using TorqueTable = std::array<TorqueBin, kBands>;
using StartTable = std::array<StartBin, kBands>;
// The reference torque on view, by band: index b closing, 100 + b opening. It is the one record
// of which bands the reference holds: the chart draws a marker, and the hover readout shows a
// value, exactly where it holds one. A band without a value is one the reference does not give
// (a direction a one-direction reference file lacks, a band whose torque block a cut log lacks);
// a table without any value is no reference at all.
using RefCurveTable = std::array<std::optional<double>, 2 * kBands>;
inline constexpr std::size_t RefIndex(int band, bool opening) { return std::size_t(opening ? kBands + band : band); }
// The readout's "Ref" of a band: the value the reference holds, "0.00" while no reference is
// loaded at all, blank for a band the reference loaded does not hold.
QString RefReadoutText(const RefCurveTable& ref, int band, bool opening);

// Whether the store holds block n (0x80-0xFF): a row a download or a file filled names its block
// in byte 0, and an emptied row is all zero. A log cut short lacks some blocks; what they would
// hold is shown blank, never as the zeros of the empty row.
bool HoldsBlock(const BlockStore& store, int block);
// The blocks a band's torque record and starts count come from.
int TorqueBlockOf(int band, bool opening);
int StartsBlockOf(int band, bool opening);

// Which of the torque, starts and statistics a data log holds, band by band: taken from the store
// when its blocks are decoded (a download read back from its file, or a file loaded) and kept
// with the values decoded from it. A log cut short lacks blocks; what they would hold is in
// neither the file nor the page, so nothing shows, reports or saves it, as zeros or otherwise.
class HeldParts {
public:
    // The parts, to be combined.
    enum Part {
        OpeningTorque = 1,
        ClosingTorque = 2,
        OpeningStarts = 4,
        ClosingStarts = 8,
        Statistics = 16,
        Torque = OpeningTorque | ClosingTorque,
        AllParts = Torque | OpeningStarts | ClosingStarts | Statistics,
    };

    // Nothing held (an emptied store).
    HeldParts() = default;
    // Every block of a whole log.
    static HeldParts Whole();
    // What the store holds (HoldsBlock).
    static HeldParts Of(const BlockStore& store);

    bool TorqueOf(int band, bool opening) const { return blocks_.test(std::size_t(TorqueBlockOf(band, opening))); }
    bool StartsOf(int band, bool opening) const { return blocks_.test(std::size_t(StartsBlockOf(band, opening))); }
    bool HoldsStatistics() const;
    // Whether the log holds all, or any, of the given parts.
    bool HoldsAll(int parts) const { return MissingText(parts).isEmpty(); }
    bool HoldsAny(int parts) const;
    // What of the given parts the log lacks, for the user: "opening torque, closing starts at
    // 64-100%, statistics" (a part lacking only some bands names their positions); empty when
    // it lacks none.
    QString MissingText(int parts) const;

private:
    std::bitset<256> blocks_;
};

// Torque per band from blocks 0xD0-0xD6 and 0xD8-0xDE. For software type 4 the records also
// carry the reference torque: refCurve, when given, becomes the reference of the bands whose
// torque block the store holds, and of no other band.
TorqueTable CopyBlockDatDataToTorqueDat(const BlockStore& store, int softwareType, RefCurveTable* refCurve = nullptr);
// Starts per band from blocks 0xC0-0xC7.
StartTable CopyBlockDatDataToStartDat(const BlockStore& store);

// scale x (data bytes offset .. offset + count - 1 of the block, little-endian), times
// 32000 / 32768 when correct is set.
double ReadBlockValue(const BlockStore& store, int block, int offset, int count, double scale, bool correct);

// Seconds of an actuator clock count: count / 4, and for software types 3 and lower (a clock of
// 4.096 counts a second) times 32000 / 32768.
double ClockCountSeconds(double count, int softwareType);
// The moment the actuator's clock counts from: 1989-01-01 00:00:00.
QDateTime ClockEpoch();
// Seconds as whole seconds and hundredths' fraction: a fraction above 0.9949999 (which would
// show as 1.00) counts as the next whole second.
struct SplitSeconds {
    double whole = 0;
    double fraction = 0;
};
SplitSeconds SplitClockSeconds(double seconds);
// The calendar time of a clock count: 1989-01-01 00:00:00 + syncSeconds + the whole seconds of
// the count, written as DatalogDateText, then the hundredths (".25"). A fraction that would
// round to 1.00 counts as the next whole second.
QString ClockTimeText(double count, double syncSeconds, int softwareType);
// Seconds given directly (already scaled), the same text.
QString SecondsTimeText(double seconds, double syncSeconds);

// The fixed date-and-time form of the data-log texts and reports: "Tue 15 Dec 2026 02:06:52"
// (English names whatever the machine's locale).
QString DatalogDateText(const QDateTime& t);

// Whole seconds (rounded, halves to even) as hours:minutes:seconds without leading zeros:
// 3725 -> "1:2:5"; hours are not wrapped.
QString HrsMinSec(double totalSecs);
// Battery volts of a converter count: 0 stays 0, else count x 5 / 0.434 / 1024 + 0.8.
double ADC(double count);

// Bin text of column i: "12%-13%".
QString BinText(int band);

// The texts of the "Statistics" tab (labels lblMiscStat 0-11) from block 0xF0; all blank when
// the store does not hold it.
std::array<QString, 12> MiscStatTexts(const BlockStore& store, double syncSeconds, int softwareType);
// The texts of the "Advanced Statistics" tab (labels lblVeskMiscStat 0-9), software type 4; all
// blank without block 0xF0.
std::array<QString, 10> ExtraMiscStatTexts(const BlockStore& store);

// Relay contact setting byte: bit 0 normally closed, bits 1-6 the trip-on function index.
inline bool RelayNormallyClosed(std::uint8_t setting) { return setting & 1; }
inline int RelayTripOnIndex(std::uint8_t setting) { return (setting & 0x7E) / 2; }

// Text padded with spaces before (Left) or after (Right) to width; longer texts unchanged.
QString PadTextLeft(const QString& text, int width);
QString PadTextRight(const QString& text, int width);

// Values formatted with "." whatever the locale: Fixed(2.5, 2) = "2.50".
QString Fixed(double value, int decimals);

}  // namespace DatalogDecode
