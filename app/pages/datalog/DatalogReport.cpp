/*
 * Builds two texts from one ReportInput: a CSV with quoted cells and a fixed-width report. Both go
 * through the same sections in the same order: heading, what the log lacks, the table of 100
 * bands, the statistics, the advanced statistics. In both, the held parts decide which sections
 * are left out and which cells stay blank, so a missing value cannot be taken for a measured 0.00.
 */
#include "app/pages/datalog/DatalogReport.h"

#include <QStringList>

#include "platform/AnsiText.h"

using DatalogDecode::Fixed;
using DatalogDecode::PadTextLeft;
using DatalogDecode::PadTextRight;

namespace DatalogReport {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The quotes keep a cell that contains commas in one piece: a missing-parts text such as "opening
// torque, statistics" stays one cell.
QString csvLine(const QStringList& cells) {
    QStringList quoted;
    for (const QString& cell : cells) quoted << QLatin1Char('"') + cell + QLatin1Char('"');
    return quoted.join(QLatin1Char(',')) + kCrLf;
}

using DatalogDecode::HeldParts;

// A value as the reports write it, or blank where the log does not hold it.
QString value(bool held, double v, int decimals) { return held ? Fixed(v, decimals) : QString(); }

// The table of torque and starts by position: left out when the log holds none of them.
bool listsTable(const ReportInput& in) {
    // One held part is enough for the whole table: a log with starts but no torque still gets its
    // 100 rows, with the torque cells blank.
    return in.held.HoldsAny(HeldParts::Torque | HeldParts::OpeningStarts | HeldParts::ClosingStarts);
}

}  // namespace

QString StatLine(const StatPair& pair) { return pair.first + QStringLiteral(": ") + pair.second; }

// Both reports ask this, so they agree on listing the pairs. A type 4 log cut off before its
// statistics block fails the second test.
bool ListsAdvanced(const ReportInput& in) { return in.softwareType > 3 && in.held.HoldsStatistics(); }

QString CsvText(const ReportInput& in) {
    QString out;
    // The leading apostrophe makes a spreadsheet take the date and the operator name as text.
    out += csvLine({QStringLiteral("ZR Datalog Report Generated :"), QLatin1Char('\'') + DatalogDecode::DatalogDateText(in.generatedAt),
                    QStringLiteral("Operator :"), QLatin1Char('\'') + in.operatorName});
    out += csvLine({QStringLiteral("Data Retrieved On :"), in.dataTimeStamp});
    const QString missing = in.held.MissingText(HeldParts::AllParts);
    if (!missing.isEmpty()) out += csvLine({QStringLiteral("Not in the data log file :"), missing});
    if (listsTable(in)) {
        out += csvLine({QStringLiteral("TORQUE AND STARTS Vs POSITION")});
        out += csvLine({QStringLiteral("CLOSING DIRECTION"), QStringLiteral("OPENING DIRECTION")});
        const QStringList heading{QStringLiteral("Position %"), QStringLiteral("Average Torque %"),
                                  QStringLiteral("Last Peak Torque %"), QStringLiteral("No of Starts")};
        // The list added to itself gives eight headings, one above each of the eight cells of a
        // row: four closing, then four opening.
        out += csvLine(heading + heading);
        for (int i = 0; i < DatalogDecode::kBands; ++i) {
            const auto& t = in.torque[std::size_t(i)];
            const auto& s = in.starts[std::size_t(i)];
            // Asked per direction, because the two directions come from different blocks and a cut
            // log may hold just one. Band 12 is named '13 - 12 in the first cell and '12 - 13 in
            // the fifth.
            const bool closeTorque = in.held.TorqueOf(i, false), openTorque = in.held.TorqueOf(i, true);
            // The closing bin is named from its upper end (travel towards 0 %), the opening bin from
            // its lower end; the apostrophe keeps a spreadsheet from reading the name as a date.
            out += csvLine({QStringLiteral("'%1 - %2").arg(i + 1).arg(i), value(closeTorque, t.CloseAverage, 2),
                            value(closeTorque, t.CloseLastPeak, 2), value(in.held.StartsOf(i, false), s.CloseStarts, 2),
                            QStringLiteral("'%1 - %2").arg(i).arg(i + 1), value(openTorque, t.OpenAverage, 2),
                            value(openTorque, t.OpenLastPeak, 2), value(in.held.StartsOf(i, true), s.OpenStarts, 2)});
        }
    }
    if (in.held.HoldsStatistics())
        for (const StatPair& pair : in.statistics) out += csvLine({StatLine(pair)});
    if (ListsAdvanced(in))
        for (const StatPair& pair : in.advanced) out += csvLine({StatLine(pair)});
    return out;
}

QString TextRow(int bin, const DatalogDecode::TorqueBin& t, const DatalogDecode::StartBin& s, const HeldParts& held) {
    const bool closeTorque = held.TorqueOf(bin, false), openTorque = held.TorqueOf(bin, true);
    // The widths add up to the full row: 7 + 1 + 9 for the position, 6 + 11 + 14 closing, 13 + 11
    // + 14 opening, 86 in all. A blank value is still padded to its width, so the columns after it
    // stay in place. Changing a width means changing the heading lines in TextReport too.
    return PadTextLeft(QString::number(bin), 7) + QLatin1Char('-') + PadTextRight(QString::number(bin + 1), 9) +
           PadTextLeft(value(closeTorque, t.CloseAverage, 2), 6) + PadTextLeft(value(closeTorque, t.CloseLastPeak, 2), 11) +
           PadTextLeft(value(held.StartsOf(bin, false), s.CloseStarts, 0), 14) + PadTextLeft(value(openTorque, t.OpenAverage, 2), 13) +
           PadTextLeft(value(openTorque, t.OpenLastPeak, 2), 11) + PadTextLeft(value(held.StartsOf(bin, true), s.OpenStarts, 0), 14);
}

QString TextReport(const ReportInput& in) {
    QStringList lines;
    lines << QStringLiteral("  ZR Datalog Report Generated: ") + DatalogDecode::DatalogDateText(in.generatedAt) +
                 QStringLiteral("   Operator:") + in.operatorName;
    lines << QStringLiteral("  Data Was Retrieved On: ") + in.dataTimeStamp;
    const QString missing = in.held.MissingText(HeldParts::AllParts);
    if (!missing.isEmpty()) lines << QStringLiteral("  Not in the data log file: ") + missing;
    if (listsTable(in)) {
        lines << QStringLiteral("  TORQUE AND STARTS Vs POSITION");
        lines << QStringLiteral("                       CLOSING DIRECTION                     OPENING DIRECTION     ");
        lines << QStringLiteral("    POSITION%    AVERAGE%  LAST PEAK%     STARTS       AVERAGE%  LAST PEAK%     STARTS");
        for (int i = 0; i < DatalogDecode::kBands; ++i) lines << TextRow(i, in.torque[std::size_t(i)], in.starts[std::size_t(i)], in.held);
    }
    // Shared by both groups of statistics; the advanced pairs follow the others without a heading
    // of their own.
    const QString indent(11, QLatin1Char(' '));
    if (in.held.HoldsStatistics()) {
        lines << QStringLiteral("  MISCELLANEOUS STATISTICS");
        for (const StatPair& pair : in.statistics) lines << indent + StatLine(pair);
    }
    if (ListsAdvanced(in))
        for (const StatPair& pair : in.advanced) lines << indent + StatLine(pair);
    // Every line is followed by an empty one, except the last, which ends with one line break.
    return kCrLf + kCrLf + lines.join(kCrLf + kCrLf) + kCrLf + kCrLf + QStringLiteral("  --REPORT END--") + kCrLf;
}

// The text already carries its CR LF pairs, so the bytes must be written without line-end
// translation, which would add a second CR on Windows.
QByteArray FileBytes(const QString& text) { return platform::toAnsi(text); }

}  // namespace DatalogReport
