/*
 * Writes and reads reference torque curves as text: four header lines, then one row for each
 * position bin, with a closing column, an opening column or both. In memory the closing curve
 * fills the first kBins entries of Curves and the opening curve the next kBins. Reading goes from
 * ReadCurveFile through ParseCurveFile to a ReadResult, and CommitCurves copies that into the
 * table only when its status is Loaded. The row writer's column positions and the character ranges
 * the parser cuts out depend on each other, so they have to change together.
 */
#include "app/pages/datalog/TorqueReferenceFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <cmath>
#include <optional>

#include "app/common/DamagedLine.h"
#include "app/common/UtilityFuncs.h"
#include "platform/AnsiText.h"
#include "platform/FileRead.h"

namespace TorqueReferenceFile {

namespace {

const QString kTitle = QStringLiteral("#    REFERENCE TORQUE CURVE");
const QString kPositionHeader = QStringLiteral("#    POSITION ");
const QString kClosingWord = QStringLiteral("CLOSING TORQUE");
const QString kOpeningWord = QStringLiteral("OPENING TORQUE");
const QString kCrLf = QStringLiteral("\r\n");

// These are also the columns where CLOSING TORQUE and OPENING TORQUE begin in the two-curve
// header, so the values stand under their captions.
constexpr int kFirstValueColumn = 20;   // 1-based
constexpr int kSecondValueColumn = 41;  // 1-based
constexpr int kHeaderLines = 4;

// Two decimals and a "." whatever the machine's locale.
QString valueText(double v) { return QString::number(v, 'f', 2); }

// leftJustified does not cut here: a text longer than width stays whole and pushes what follows to
// the right.
QString padTo(QString text, int width) { return text.leftJustified(width, QLatin1Char(' ')); }

QString columnHeader(CurveKind kind) {
    switch (kind) {
    case CurveKind::Closing: return QStringLiteral("#    POSITION      CLOSING TORQUE");
    case CurveKind::Opening: return QStringLiteral("#    POSITION      OPENING TORQUE");
    case CurveKind::Both: break;
    }
    return QStringLiteral("#    POSITION      CLOSING TORQUE       OPENING TORQUE");
}

// Line 2 and line 4: "#" and at most one more character.
bool isSpacerLine(const QString& line) { return line.size() <= 2 && line.startsWith(QLatin1Char('#')); }

// The value a column of a row gives: the number it begins with, blanks trimmed (0 when it begins
// with none). Nothing for a value that can be no torque: outside 0 to kHighestValue, beyond the
// range of a double, or a text that names no number ("nan", "inf", "1.#QNAN"); such a file is
// damaged and would load without a curve to see.
std::optional<double> valueIn(const QString& column) {
    // The words are looked for before the number is taken, because "1.#QNAN" begins with a 1 and
    // would otherwise pass as that value.
    const QString text = column.trimmed();
    for (const char* noNumber : {"nan", "inf", ".#"})
        if (text.contains(QLatin1String(noNumber), Qt::CaseInsensitive)) return std::nullopt;
    const double v = UtilityFuncs::LeadingNumber(text);
    // The finite test is needed beside the limits, since both comparisons are false for a NaN.
    if (!std::isfinite(v) || v < 0 || v > kHighestValue) return std::nullopt;
    return v;
}

// The messages show a short printable excerpt of the line at fault: a damaged or foreign file's
// line may be binary and of any length.
QString headerMessage(const QString& error, const QString& path, int lineNumber, const QString& expected, const QString& line) {
    // The path and the excerpt are joined with + and not through arg, so a "%1" inside them is not
    // taken for a place to fill in.
    return QStringLiteral("Error %1 - Torque Ref file: ").arg(error) + path +
           QStringLiteral(" Line %1 does not have correct header, expected:").arg(lineNumber) + expected +
           QStringLiteral(" , contains:") + DamagedLine::Excerpt(line);
}

QString unreadText(platform::FileBytes::Status status) {
    switch (status) {
    case platform::FileBytes::Status::Missing: return QStringLiteral("there is no such file.");
    case platform::FileBytes::Status::NotAFile: return QStringLiteral("it is not a file.");
    case platform::FileBytes::Status::NotReadable: return QStringLiteral("it is not readable.");
    default: break;
    }
    return QStringLiteral("reading it failed.");
}

QString notReferenceFile(const QString& path, const QString& why) {
    return QStringLiteral("Torque Ref file: ") + path + QStringLiteral(" is not a torque reference file: ") + why;
}

}  // namespace

// Bin 7 gives seven characters, padded to 19, so that the value starts in column 20.
QString CurveRow(int bin, double first) {
    return padTo(QStringLiteral("     %1 ").arg(bin), kFirstValueColumn - 1) + valueText(first);
}

// Extends the one-value row: with 45.50 as the first value it is 24 characters long, is padded to
// 40, and the second value starts in column 41.
QString CurveRow(int bin, double first, double second) {
    return padTo(CurveRow(bin, first), kSecondValueColumn - 1) + valueText(second);
}

// Takes the full Curves whatever the kind; for a single curve the other half is left out. The last
// row ends with a line end too.
QString CurveFileText(CurveKind kind, const Curves& curves) {
    QStringList lines{kTitle, QStringLiteral("#"), columnHeader(kind), QStringLiteral("#")};
    for (int i = 0; i < kBins; ++i) {
        const double closing = curves[std::size_t(i)];
        const double opening = curves[std::size_t(kBins + i)];
        switch (kind) {
        case CurveKind::Closing: lines << CurveRow(i, closing); break;
        case CurveKind::Opening: lines << CurveRow(i, opening); break;
        case CurveKind::Both: lines << CurveRow(i, closing, opening); break;
        }
    }
    return lines.join(kCrLf) + kCrLf;
}

// Returns an empty text on success, otherwise the message to show. Without a successful commit the
// QSaveFile leaves a file already at that path as it was.
QString WriteCurveFile(const QString& path, CurveKind kind, const Curves& curves) {
    const QByteArray bytes = platform::toAnsi(CurveFileText(kind, curves));
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return {};
    // The file is written in one piece: a failure leaves no row of it behind.
    return QStringLiteral("Error Saving File:") + path + QStringLiteral(" (Error:0)");
}

ReadResult ParseCurveFile(const QByteArray& bytes, const QString& path) {
    ReadResult r;
    const QStringList lines = platform::splitAnsiLines(bytes);
    // Returns a copy of r, which may already hold a kind and some rows when a later line is
    // refused. Callers have to go by the status, not by the curves.
    const auto refuse = [&r](const QString& message) {
        r.status = ReadResult::Status::Refused;
        r.message = message;
        return r;
    };
    if (lines.isEmpty()) return refuse(notReferenceFile(path, QStringLiteral("it is empty.")));
    // The header's lines are checked as far as the file goes; a file that ends within them is
    // refused for that.
    const auto endsAfter = [&](int n) {
        return refuse(notReferenceFile(path, QStringLiteral("it ends after line %1, before its header is complete.").arg(n)));
    };
    if (!lines[0].startsWith(kTitle)) return refuse(headerMessage(QStringLiteral("197311"), path, 1, kTitle, lines[0]));
    // Each size test stands before the first access to the line it covers, so a file cut off
    // within its header never leads to an index past the list.
    if (lines.size() < 2) return endsAfter(1);
    if (!isSpacerLine(lines[1])) return refuse(headerMessage(QStringLiteral("197312"), path, 2, QStringLiteral("#"), lines[1]));
    if (lines.size() < 3) return endsAfter(2);
    const QString& header = lines[2];
    const QString expectedWords =
        QStringLiteral("#    POSITION      (folowed by CLOSING TORQUE and/or OPENING TORQUE) ");
    if (!header.startsWith(kPositionHeader)) return refuse(headerMessage(QStringLiteral("197313"), path, 3, expectedWords, header));
    const qsizetype closingAt = header.indexOf(kClosingWord);
    const qsizetype openingAt = header.indexOf(kOpeningWord);
    if (closingAt < 0 && openingAt < 0) return refuse(headerMessage(QStringLiteral("197313"), path, 3, expectedWords, header));
    // With one caption missing the other decides; the case of neither has been refused above.
    r.kind = closingAt < 0 ? CurveKind::Opening : openingAt < 0 ? CurveKind::Closing : CurveKind::Both;
    // The rows are read by place, closing first and opening last, so captions in the other order
    // would put each curve in the wrong half.
    if (r.kind == CurveKind::Both && openingAt < closingAt)
        return refuse(headerMessage(QStringLiteral("1973131"), path, 3, QStringLiteral("CLOSING TORQUE before OPENING TORQUE"), header));
    if (lines.size() < kHeaderLines) return endsAfter(3);
    if (!isSpacerLine(lines[3])) return refuse(headerMessage(QStringLiteral("197314"), path, 4, QStringLiteral("#"), lines[3]));

    // Empty lines after the last row are no rows: a text editor leaves a line end after it.
    qsizetype end = lines.size();
    while (end > kHeaderLines && lines[end - 1].isEmpty()) --end;
    int count = 0;
    for (qsizetype n = kHeaderLines; n < end; ++n) {
        const QString& line = lines[n];
        if (isSpacerLine(line)) continue;
        // Tested before the row is stored: a row with count at kBins would put its closing value
        // into the opening half and its opening value past both halves.
        if (count == kBins)
            return refuse(QStringLiteral("Torque Ref file: ") + path +
                          QStringLiteral(" Line %1 is a torque entry beyond the %2 expected (one a position band), contains:").arg(n + 1).arg(kBins) +
                          DamagedLine::Excerpt(line));
        // The last 12 characters hold the row's last value and blanks before it. In a one-curve
        // row such as bin 7 with 45.50, 24 characters long, they are columns 13 to 24, clear of
        // the bin number.
        const std::optional<double> last = valueIn(line.right(12));
        // Characters 13 to 32 counted from 0 are columns 14 to 33, which take in the value at
        // column 20 and stop short of the one at 41. For a single curve, first repeats last so
        // that one test serves both cases.
        const std::optional<double> first = r.kind == CurveKind::Both ? valueIn(line.mid(13, 20)) : last;
        if (!first || !last)
            return refuse(QStringLiteral("Torque Ref file: ") + path +
                          QStringLiteral(" Line %1 does not hold a torque value of 0 to %2 %, contains:").arg(n + 1).arg(kHighestValue) +
                          DamagedLine::Excerpt(line));
        switch (r.kind) {
        case CurveKind::Both:
            r.curves[std::size_t(count)] = *first;
            r.curves[std::size_t(kBins + count)] = *last;
            break;
        case CurveKind::Opening: r.curves[std::size_t(kBins + count)] = *last; break;
        case CurveKind::Closing: r.curves[std::size_t(count)] = *last; break;
        }
        // A row's bin is its place among the rows; the number printed at its start is not read.
        // Spacer lines between rows do not count.
        ++count;
    }
    // Surplus rows were refused in the loop, so only a file with too few gets here.
    if (count != kBins)
        return refuse(QStringLiteral("Error 197315 - Torque Ref file: ") + path +
                      QStringLiteral(" does not contain correct number of torque entries - expecte 100, counted %1").arg(count));
    r.status = ReadResult::Status::Loaded;
    return r;
}

ReadResult ReadCurveFile(const QString& path) {
    // The size limit applies before any parsing; a file over it gets its own message, apart from
    // those for a file that could not be read.
    const platform::FileBytes file = platform::ReadFileBytes(path, kLargestFile);
    if (file.status == platform::FileBytes::Status::Read) return ParseCurveFile(file.bytes, path);
    ReadResult r;
    r.status = ReadResult::Status::Refused;
    r.message = QStringLiteral("Torque Ref file: ") + path +
                (file.status == platform::FileBytes::Status::TooLarge
                     ? QStringLiteral(" is not a torque reference file. ") + platform::TooLargeText(path, kLargestFile)
                     : QStringLiteral(" could not be read: ") + unreadText(file.status));
    return r;
}

void CommitCurves(const ReadResult& read, DatalogDecode::RefCurveTable& into) {
    // A refused read leaves the table, and so the curves already loaded, untouched.
    if (read.status != ReadResult::Status::Loaded) return;
    const bool closing = read.kind != CurveKind::Opening;
    const bool opening = read.kind != CurveKind::Closing;
    // The whole table is reset first, so a file with only one curve also removes the other
    // direction's earlier curve instead of leaving it beside the new one.
    into = {};
    for (int i = 0; i < kBins; ++i) {
        if (closing) into[std::size_t(i)] = read.curves[std::size_t(i)];
        if (opening) into[std::size_t(kBins + i)] = read.curves[std::size_t(kBins + i)];
    }
}

}  // namespace TorqueReferenceFile
