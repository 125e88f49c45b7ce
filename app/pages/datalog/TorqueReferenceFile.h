#pragma once
#include <QByteArray>
#include <QString>
#include <array>

#include "app/pages/datalog/DatalogDecode.h"

// The torque reference-curve file (".trf"): a text file of a reference torque in percent per
// position bin, for closing, for opening or for both. Four header lines ("#    REFERENCE TORQUE
// CURVE", "#", the column header naming the curves, "#"), then one row per bin 0-99: the bin
// number from column 6, the first value from column 20 and, in a two-curve file, the opening
// value from column 41. Values have two decimals and always a "." as the decimal point.
// Windows-1252 text with CR LF line ends. Both the data-logger page and the torque profile page
// write these files through CurveFileText; the data-logger page reads them.
namespace TorqueReferenceFile {

inline constexpr int kBins = 100;
// A reference file is about 4 KB; a larger file than this is refused unread.
inline constexpr qint64 kLargestFile = 256 * 1024;
// The highest torque a row may give, in percent: the range of the actuator's torque byte. The
// writers stay well inside it (latest peaks up to 120 %, limit curves up to 100 %).
inline constexpr int kHighestValue = 255;

// Which curves a file holds (the numbers the pages use).
enum class CurveKind { Closing = 0, Opening = 1, Both = 2 };

// Closing values at 0-99, opening values at 100-199 (the data-logger page's RefCurve order).
using Curves = std::array<double, 2 * kBins>;

// The file's 104 lines, each ended by CR LF.
QString CurveFileText(CurveKind kind, const Curves& curves);
// One data row (without its line end), of one value or of two.
QString CurveRow(int bin, double first);
QString CurveRow(int bin, double first, double second);

// Writes the file, replacing it only once written whole. On failure the message box text
// "Error Saving File:<path> (Error:0)" is given back; an empty text means saved.
QString WriteCurveFile(const QString& path, CurveKind kind, const Curves& curves);

struct ReadResult {
    enum class Status {
        Loaded,   // every line read: kind and curves hold the file
        Refused,  // the file cannot be read, a header, a value or the row count is wrong, the
                  // file is empty, ends within its header or is too large: message says which
        Failed,   // no file chosen: no message
    };
    Status status = Status::Failed;
    CurveKind kind = CurveKind::Both;
    Curves curves{};  // of the file's kind only; the other half is 0
    QString message;
};
// Checks the file line by line. The rows are taken in file order (their bin numbers are not
// read); lines of one or two characters beginning with "#" are skipped, and empty lines after
// the last row end the file; every other line is a row, an empty one between rows included (of
// value 0). A value outside 0 to kHighestValue, one that names no number ("nan", "inf"), or a
// row beyond the 100th refuses the file. The messages name the file and the line and show a
// short printable excerpt of the line.
ReadResult ParseCurveFile(const QByteArray& bytes, const QString& path);
ReadResult ReadCurveFile(const QString& path);

// A loaded file's curves become the page's whole reference: the values of the file's directions,
// and none for a direction it does not give (nothing of an earlier reference stays beside it).
// A file not loaded changes nothing.
void CommitCurves(const ReadResult& read, DatalogDecode::RefCurveTable& into);

}  // namespace TorqueReferenceFile
