/*
 * Turns logged event records into CSV text, saves it, and appends a line to a separate text file
 * for each event with the valve-fault bit set. ExportEventsCsv drives this: FileBytes builds the
 * header with HeaderCells and a row per event with rowCells, and converts the finished text to
 * bytes once. The small cell writers send their output to a Cells object, so the same code fills
 * the file text and the lists that the public functions return. Header and rows are built
 * separately and line up only because both follow one order: four leading cells, status, relays,
 * faults, remote source.
 */
#include "app/pages/monitor/EventCsv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cmath>

#include "app/config/CsvCells.h"
#include "app/pages/datalog/DatalogDecode.h"
#include "platform/AnsiText.h"
#include "platform/DateText.h"

namespace EventCsv {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool bit(std::uint8_t b, int n) { return (b >> n) & 1; }

// Indexes into an EventRecord. The relay byte lies between status bytes C and E.
enum Byte { kStatusA = 7, kStatusB = 8, kStatusC = 9, kRelays = 10, kStatusE = 11 };

// The 26 status columns: header, status byte, bit, and whether the signal is the bit set (true)
// or the bit clear (false). The status C group runs in the order 0, 1, 6, 2, 3, 4, 5, 7.
struct StatusColumn {
    const char* header;
    int byte;
    int bit;
    bool whenSet;
};
// The order here is the column order of header and rows alike, since both walk this table. "R
// Open" has whenSet false, so its cell is 1 while bit 0 of byte 7 is clear; "Op lm" is 1 while bit
// 1 of byte 8 is set.
constexpr std::array<StatusColumn, 26> kStatusColumns{{
    {"R Open", kStatusA, 0, false},   {"R Close", kStatusA, 1, false},  {"R Main", kStatusA, 2, false},
    {"R ESD", kStatusA, 3, false},    {"L Open", kStatusA, 4, false},   {"L Close", kStatusA, 5, false},
    {"Local", kStatusA, 6, false},    {"Rem", kStatusA, 7, false},      {"Stop", kStatusB, 0, false},
    {"Op lm", kStatusB, 1, true},     {"Cl lm", kStatusB, 2, true},     {"Op IL", kStatusB, 3, true},
    {"Cl IL", kStatusB, 4, true},     {"CW", kStatusB, 5, true},        {"ACW", kStatusB, 6, true},
    {"Stat", kStatusB, 7, true},      {"Int Tmr", kStatusC, 0, false},  {"MainsOK", kStatusC, 1, true},
    {"PhaseRot", kStatusC, 6, false}, {"Ext24V", kStatusC, 2, false},   {"Bat Low", kStatusC, 3, true},
    {"Mon Rel", kStatusC, 4, false},  {"Tor Trip", kStatusC, 5, false}, {"Phase Loss", kStatusC, 7, true},
    {"Col Mov", kStatusE, 5, true},   {"Stall Tmr", kStatusE, 6, true},
}};
constexpr std::array<const char*, 3> kFaultHeaders{"Cont F", "Act F", "Valve F"};  // status E bits 0-2
constexpr std::array<const char*, 4> kSourceHeaders{"RC Dis", "RC Mbus", "RC Cor ProfB FFF", "Trev"};

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// A relay is on when its contact is made: a normally open contact with its bit set, or a
// normally closed one with its bit clear.
bool contactMade(bool normallyClosedContact, bool state) { return state != normallyClosedContact; }

bool normallyClosed(std::uint8_t setting) { return bit(setting, 0); }

}  // namespace

QString TimeText(const EventRecord& e, const PageVariables& page) {
    // Low byte first, summed as doubles because a top byte of 128 or more would overflow a 32-bit
    // int. Bytes 1, 2, 0, 0 give 1 + 512 = 513.
    const double count = double(e[3]) + 256.0 * e[4] + 65536.0 * e[5] + 16777216.0 * e[6];
    const double seconds = DatalogDecode::ClockCountSeconds(count, page.mainSoftwareType);
    // Whole seconds, halves to the even neighbour (the default rounding mode), then the sync.
    const double total = std::nearbyint(seconds) + page.syncSeconds;
    // The clock seconds are whole by now, but syncSeconds may carry a fraction, so the sum is
    // rounded to the nearest millisecond.
    const QDateTime at = DatalogDecode::ClockEpoch().addMSecs(std::llround(total * 1000));
    const QString text = platform::GeneralDateTimeText(at);
    // The general form leaves out a time of exactly midnight ("HH:mm:ss" and its blank last).
    return at.time() == QTime(0, 0) ? text.chopped(9) : text;
}

QString ShowTempExcel(const EventRecord& e, std::int16_t mainSoftwareType) {
    if (mainSoftwareType >= 4) {
        // The byte is read as signed: 0xFB is -5. The sign is put on separately so that three
        // digits always follow it, giving "-005 C".
        const int t = std::int8_t(e[14]);
        return (t < 0 ? QStringLiteral("-") : QString()) + QStringLiteral("%1").arg(std::abs(t), 3, 10, QLatin1Char('0')) +
               QStringLiteral(" C");
    }
    // A linear scale from -40 at 0 to 140 at 1023. A reading of 300 gives 52.8 - 40 = 12.8,
    // written as "13".
    const int raw = e[15] * 256 + e[14];
    return QString::number(qint64(std::nearbyint(raw * 180.0 / 1023.0 - 40.0)));
}

std::array<QString, 8> RelaySuffixes(const std::array<std::uint8_t, 8>& relaySettings) {
    std::array<QString, 8> out;
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = normallyClosed(relaySettings[k]) ? QStringLiteral("NC") : QStringLiteral("NO");
    return out;
}

// Gives 4 + 26 + 8 + 3 + 4 = 45 cells, which is kColumns. A relay's heading joins its number and
// contact type, such as "S1NO". A column added here needs its cell at the same place in rowCells.
QStringList HeaderCells(const std::array<QString, 8>& relaySuffixes) {
    QStringList cells;
    const auto add = [&cells](const QString& text) { cells << CsvCells::Quoted(text); };
    for (const char* h : {"Time Date", "Pos %", "Tor %", "Temp"}) add(QLatin1String(h));
    for (const StatusColumn& c : kStatusColumns) add(QLatin1String(c.header));
    for (int k = 0; k < 8; ++k) add(QStringLiteral("S%1").arg(k + 1) + relaySuffixes[std::size_t(k)]);
    for (const char* h : kFaultHeaders) add(QLatin1String(h));
    for (const char* h : kSourceHeaders) add(QLatin1String(h));
    return cells;
}

namespace {

// Takes a row's cells one by one: kept apart in a list, or joined with commas straight onto the
// text of the whole file, which spares a list and its growth for every row of an export.
class Cells {
public:
    // Only the address of the target is kept, so the list or text must outlive this object. Each
    // constructor sets one of the two pointers, and list_ being null selects the text form.
    explicit Cells(QStringList& list) : list_(&list) {}
    explicit Cells(QString& text) : text_(&text) {}
    // A "1" or "0" cell, the most common kind, in one append.
    Cells& flag(bool on) {
        // The qualified name is needed because this member hides the free function flag inside the
        // class.
        if (list_) return *this << EventCsv::flag(on);
        text_->append(first_ ? (on ? QLatin1String("1") : QLatin1String("0")) : (on ? QLatin1String(",1") : QLatin1String(",0")));
        first_ = false;
        return *this;
    }
    Cells& operator<<(const QString& cell) {
        if (list_) {
            list_->append(cell);
        } else {
            // The comma depends on this object's own count, not on what the text already holds, so
            // each row needs a new Cells or it would begin with a comma.
            if (!first_) text_->append(QLatin1Char(','));
            text_->append(cell);
        }
        first_ = false;
        return *this;
    }

private:
    QStringList* list_ = nullptr;
    QString* text_ = nullptr;
    bool first_ = true;
};

void statusBits(Cells& out, const EventRecord& e) {
    for (const StatusColumn& c : kStatusColumns) out.flag(bit(e[std::size_t(c.byte)], c.bit) == c.whenSet);
}

void relayStates(Cells& out, const EventRecord& e, const std::array<std::uint8_t, 8>& relaySettings) {
    // Bit k of the relay byte belongs to relay k + 1. A normally closed relay with its bit clear
    // gives 1, and a normally open one with its bit clear gives 0.
    for (int k = 0; k < 8; ++k) out.flag(contactMade(normallyClosed(relaySettings[std::size_t(k)]), bit(e[kRelays], k)));
}

void faultBits(Cells& out, const EventRecord& e) {
    for (int b = 0; b < 3; ++b) out.flag(bit(e[kStatusE], b));
}

// Exactly one of the four cells is 1, in the order of kSourceHeaders. With bits 12 and 11 as a
// pair, 00 marks the first, 10 the second, 01 the third and 11 the fourth; 0x1000 gives 0,1,0,0.
// The value comes from the page variables, so the cells are the same in each row of an export.
void remoteSource(Cells& out, std::int32_t controlConfiguration) {
    const bool b12 = (controlConfiguration >> 12) & 1;
    const bool b11 = (controlConfiguration >> 11) & 1;
    out.flag(!b12 && !b11).flag(b12 && !b11).flag(!b12 && b11).flag(b12 && b11);
}

void rowCells(Cells& out, const EventRecord& e, const PageVariables& page) {
    // The time cell begins with an apostrophe. Bytes 12 and 13 go out as plain unquoted decimals
    // without scaling.
    out << CsvCells::Quoted(QLatin1Char('\'') + TimeText(e, page)) << QString::number(e[12]) << QString::number(e[13])
        << CsvCells::Quoted(ShowTempExcel(e, page.mainSoftwareType));
    statusBits(out, e);
    relayStates(out, e, page.relaySettings);
    faultBits(out, e);
    remoteSource(out, page.controlConfiguration);
}

// Runs one of the cell writers against a local list, so the list functions and the file export
// cannot drift apart.
template <typename Fill>
QStringList listOf(Fill fill) {
    QStringList cells;
    Cells out(cells);
    fill(out);
    return cells;
}

}  // namespace

QStringList DecodeStatusBitsForCsv(const EventRecord& e) {
    return listOf([&](Cells& out) { statusBits(out, e); });
}

QString SetRelayCsvCell(bool normallyClosedContact, bool state) { return flag(contactMade(normallyClosedContact, state)); }

QStringList RelayStatesForCsv(const EventRecord& e, const std::array<std::uint8_t, 8>& relaySettings) {
    return listOf([&](Cells& out) { relayStates(out, e, relaySettings); });
}

QStringList FaultBitsForCsv(const EventRecord& e) {
    return listOf([&](Cells& out) { faultBits(out, e); });
}

QStringList RemoteSourceForCsv(std::int32_t controlConfiguration) {
    return listOf([&](Cells& out) { remoteSource(out, controlConfiguration); });
}

QStringList RowCells(const EventRecord& e, const PageVariables& page) {
    return listOf([&](Cells& out) { rowCells(out, e, page); });
}

// The same bit as the third cell of faultBits, so the number of fault lines equals the number of
// 1s under "Valve F".
bool HasValveFault(const EventRecord& e) { return bit(e[kStatusE], 2); }

QByteArray FileBytes(const std::vector<EventRecord>& events, const PageVariables& page) {
    // Without events even the header row is left out, and an export then saves an empty file.
    if (events.empty()) return {};
    QString text = HeaderCells(RelaySuffixes(page.relaySettings)).join(QLatin1Char(',')) + kCrLf;
    text.reserve(text.size() + 128 * qsizetype(events.size()));  // a row takes about 120 characters
    for (const EventRecord& e : events) {
        Cells row(text);
        rowCells(row, e, page);
        text += kCrLf;
    }
    return platform::toAnsi(text);
}

QString ValveFaultFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Valve_Fault.txt");
}

QString ValveFaultLine(const QDateTime& exportTime) {
    return QStringLiteral("Valve Fault occured at : ") + exportTime.toString(QStringLiteral("HH:mm:ss MM-dd-yyyy")) +
           kCrLf;
}

// The fault file is touched only after the CSV is committed, so a failed save adds no lines there.
// In that case, and when no event has the fault, valveFaultLogged keeps its default of true; check
// written first.
ExportResult ExportEventsCsv(const QString& path, const std::vector<EventRecord>& events, const PageVariables& page,
                          const QString& valveFaultPath, const QDateTime& exportTime) {
    ExportResult result;
    QSaveFile csv(path);
    if (!csv.open(QIODevice::WriteOnly)) return result;
    csv.write(FileBytes(events, page));
    // QSaveFile remembers a failed write, so commit returns false for it and an existing file at
    // path stays as it was.
    result.written = csv.commit();
    if (!result.written) return result;

    for (const EventRecord& e : events)
        if (HasValveFault(e)) ++result.valveFaultEvents;
    if (result.valveFaultEvents == 0) return result;
    // The folder may not exist yet, and opening the file would not create it. If this fails, the
    // open below fails too and the result reports it.
    QDir().mkpath(QFileInfo(valveFaultPath).absolutePath());
    QFile log(valveFaultPath);
    QByteArray lines;
    // The lines carry the export's time, not the event's, so three faults give three identical
    // lines.
    for (int i = 0; i < result.valveFaultEvents; ++i) lines += platform::toAnsi(ValveFaultLine(exportTime));
    // Append mode keeps the lines of earlier exports.
    result.valveFaultLogged = log.open(QIODevice::WriteOnly | QIODevice::Append) && log.write(lines) == lines.size();
    return result;
}

}  // namespace EventCsv
