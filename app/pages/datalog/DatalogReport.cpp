#include "app/pages/datalog/DatalogReport.h"

#include <QStringList>

#include "platform/AnsiText.h"

using DatalogDecode::Fixed;
using DatalogDecode::PadTextLeft;
using DatalogDecode::PadTextRight;

namespace DatalogReport {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString csvLine(const QStringList& cells) {
    QStringList quoted;
    for (const QString& cell : cells) quoted << QLatin1Char('"') + cell + QLatin1Char('"');
    return quoted.join(QLatin1Char(',')) + kCrLf;
}

QString whole(double value) { return Fixed(value, 0); }

}  // namespace

QString StatLine(const StatPair& pair) { return pair.first + QStringLiteral(": ") + pair.second; }

bool ListsAdvanced(const ReportInput& in) { return in.softwareType > 3; }

QString CsvText(const ReportInput& in) {
    QString out;
    out += csvLine({QStringLiteral("ZR Datalog Report Generated :"), QLatin1Char('\'') + DatalogDecode::DatalogDateText(in.generatedAt),
                    QStringLiteral("Operator :"), QLatin1Char('\'') + in.operatorName});
    out += csvLine({QStringLiteral("Data Retrieved On :"), in.dataTimeStamp});
    out += csvLine({QStringLiteral("TORQUE AND STARTS Vs POSITION")});
    out += csvLine({QStringLiteral("CLOSING DIRECTION"), QStringLiteral("OPENING DIRECTION")});
    const QStringList heading{QStringLiteral("Position %"), QStringLiteral("Average Torque %"),
                              QStringLiteral("Last Peak Torque %"), QStringLiteral("No of Starts")};
    out += csvLine(heading + heading);
    for (int i = 0; i < DatalogDecode::kBands; ++i) {
        const auto& t = in.torque[std::size_t(i)];
        const auto& s = in.starts[std::size_t(i)];
        // The closing bin is named from its upper end (travel towards 0 %), the opening bin from its
        // lower end; the apostrophe keeps a spreadsheet from reading the name as a date.
        out += csvLine({QStringLiteral("'%1 - %2").arg(i + 1).arg(i), Fixed(t.CloseAverage, 2), Fixed(t.CloseLastPeak, 2),
                        Fixed(s.CloseStarts, 2), QStringLiteral("'%1 - %2").arg(i).arg(i + 1), Fixed(t.OpenAverage, 2),
                        Fixed(t.OpenLastPeak, 2), Fixed(s.OpenStarts, 2)});
    }
    for (const StatPair& pair : in.statistics) out += csvLine({StatLine(pair)});
    if (ListsAdvanced(in))
        for (const StatPair& pair : in.advanced) out += csvLine({StatLine(pair)});
    return out;
}

QString TextRow(int bin, const DatalogDecode::TorqueBin& t, const DatalogDecode::StartBin& s) {
    return PadTextLeft(QString::number(bin), 7) + QLatin1Char('-') + PadTextRight(QString::number(bin + 1), 9) +
           PadTextLeft(Fixed(t.CloseAverage, 2), 6) + PadTextLeft(Fixed(t.CloseLastPeak, 2), 11) +
           PadTextLeft(whole(s.CloseStarts), 14) + PadTextLeft(Fixed(t.OpenAverage, 2), 13) +
           PadTextLeft(Fixed(t.OpenLastPeak, 2), 11) + PadTextLeft(whole(s.OpenStarts), 14);
}

QString TextReport(const ReportInput& in) {
    QStringList lines;
    lines << QStringLiteral("  ZR Datalog Report Generated: ") + DatalogDecode::DatalogDateText(in.generatedAt) +
                 QStringLiteral("   Operator:") + in.operatorName;
    lines << QStringLiteral("  Data Was Retrieved On: ") + in.dataTimeStamp;
    lines << QStringLiteral("  TORQUE AND STARTS Vs POSITION");
    lines << QStringLiteral("                       CLOSING DIRECTION                     OPENING DIRECTION     ");
    lines << QStringLiteral("    POSITION%    AVERAGE%  LAST PEAK%     STARTS       AVERAGE%  LAST PEAK%     STARTS");
    for (int i = 0; i < DatalogDecode::kBands; ++i) lines << TextRow(i, in.torque[std::size_t(i)], in.starts[std::size_t(i)]);
    lines << QStringLiteral("  MISCELLANEOUS STATISTICS");
    const QString indent(11, QLatin1Char(' '));
    for (const StatPair& pair : in.statistics) lines << indent + StatLine(pair);
    if (ListsAdvanced(in))
        for (const StatPair& pair : in.advanced) lines << indent + StatLine(pair);
    // Every line is followed by an empty one, except the last, which ends with one line break.
    return kCrLf + kCrLf + lines.join(kCrLf + kCrLf) + kCrLf + kCrLf + QStringLiteral("  --REPORT END--") + kCrLf;
}

QByteArray FileBytes(const QString& text) { return platform::toAnsi(text); }

}  // namespace DatalogReport
