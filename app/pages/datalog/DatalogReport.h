#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <utility>

#include "app/pages/datalog/DatalogDecode.h"

// The data-logger reports: a CSV file for a spreadsheet and a fixed-width text for the report
// viewer, both holding torque and starts for the 100 position bins (closing direction first)
// and the statistics shown on the page. Fixed formats whatever the machine's locale: "." as the
// decimal point, dates as DatalogDecode::DatalogDateText; lines end with CR LF.
// A data log cut short is reported as far as it goes: a line after the heading names what it
// lacks, a value it lacks is left blank, and the torque-and-starts table or the statistics are
// left out when it holds none of them.
namespace DatalogReport {

// A statistics line: caption and the value text shown on the page.
using StatPair = std::pair<QString, QString>;

struct ReportInput {
    DatalogDecode::TorqueTable torque{};
    DatalogDecode::StartTable starts{};
    QDateTime generatedAt;         // the time of the report
    QString operatorName;          // the logged-in user
    QString dataTimeStamp;         // the retrieval time of the data (begins with a space)
    std::array<StatPair, 12> statistics;  // "Statistics" tab, pairs 0-11
    std::array<StatPair, 6> advanced;     // "Advanced Statistics" tab
    int softwareType = 0;          // of the data log on view: see ListsAdvanced
    // What of the torque, starts and statistics the data log holds.
    DatalogDecode::HeldParts held = DatalogDecode::HeldParts::Whole();
};

// Whether the reports list the "Advanced Statistics" pairs: only for a data log of the newer
// generation (software type above 3). An older log has none, and the page's labels would still
// hold those of a newer log shown before it.
bool ListsAdvanced(const ReportInput& input);

// "caption: value"
QString StatLine(const StatPair& pair);

// The CSV text: every cell quoted, cells separated by commas.
QString CsvText(const ReportInput& input);
// The text report for the viewer.
QString TextReport(const ReportInput& input);

// One row of the text report's table (86 characters when every value fits its width); a value
// the log does not hold is blank.
QString TextRow(int bin, const DatalogDecode::TorqueBin& torque, const DatalogDecode::StartBin& starts,
                const DatalogDecode::HeldParts& held = DatalogDecode::HeldParts::Whole());

// The report's bytes as stored: Windows-1252.
QByteArray FileBytes(const QString& text);

}  // namespace DatalogReport
