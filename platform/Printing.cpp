/*
 * Sets up a print job and paints text or a window's picture on the printer. ChoosePrinter comes
 * first, since it settles whether the QPrinter writes to a device or a PDF file; the same printer
 * then goes to PrintPlainText or PrintWindowImage. PrintPlainText measures its lines with the
 * printer's own font metrics, so text and page widths are in the same device pixels.
 */
#include "platform/Printing.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>

namespace platform {
namespace {
PrintHook& printingHook() {
    static PrintHook h;
    return h;
}
}  // namespace

void setPrintHook(PrintHook h) { printingHook() = std::move(h); }

bool ChoosePrinter(QPrinter& printer, const QString& documentName, QWidget* parent) {
    printer.setDocName(documentName);
    if (printingHook()) {
        const QString path = printingHook()(PrintRequest{documentName});
        if (path.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QFont ReportFont(qreal pointSize) {
    // The family list is asked first because QFont accepts a missing family silently and
    // substitutes another, possibly a proportional one.
    QFont font = QFontDatabase::families().contains(QStringLiteral("Courier"))
                     ? QFont(QStringLiteral("Courier"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(pointSize);
    return font;
}

namespace {

constexpr int kTabColumns = 8;

// The length of the output so far serves as the column: after 3 characters a tab adds 8 - 3 = 5
// blanks, after 8 it adds a full 8.
QString expandTabs(const QString& line) {
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (c == u'\t')
            out += QString(kTabColumns - out.size() % kTabColumns, u' ');
        else
            out += c;
    }
    return out;
}

// How many of the line's first characters fit the width: at least one, so that a page too
// narrow for a single character still prints every character, one a line. The line is wider
// than the page, so fewer than all of it fit.
qsizetype fittingLength(const QString& line, const QFontMetricsF& metrics, qreal width) {
    qsizetype n = 1;
    while (n < line.size() && metrics.horizontalAdvance(line.left(n + 1)) <= width) ++n;
    return n;
}

}  // namespace

QStringList PrintedLines(const QString& text, const QFontMetricsF& metrics, qreal width) {
    // The CR LF pair stands before the single CR, otherwise each pair would count as two line ends
    // and leave an empty line between.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    QStringList out;
    for (const QString& whole : text.split(lineEnd)) {
        QString rest = expandTabs(whole);
        while (metrics.horizontalAdvance(rest) > width) {
            qsizetype cut = fittingLength(rest, metrics, width);
            const qsizetype afterBlank = rest.left(cut).lastIndexOf(u' ') + 1;
            // With "ab cd" before the cut, afterBlank is 3 and the line keeps its blank. Without a
            // blank it is 0 and the cut stays. Leading blanks alone are no place to break, or an
            // indented long word would follow a line of nothing but blanks.
            if (afterBlank > 0 && rest.left(afterBlank).trimmed().size() > 0) cut = afterBlank;
            // A character of two UTF-16 units stays whole.
            if (cut < rest.size() && rest[cut].isLowSurrogate()) cut += cut == 1 ? 1 : -1;
            // The rest then goes out below as the last line; cutting it off whole would add an
            // empty line after it.
            if (cut >= rest.size()) break;  // one character wider than the page
            out << rest.left(cut);
            rest = rest.mid(cut);
        }
        out << rest;
    }
    return out;
}

bool PrintPlainText(QPrinter& printer, const QString& text, const QFont& font) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setFont(font);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int lineHeight = painter.fontMetrics().lineSpacing();
    int y = 0;
    for (const QString& line : PrintedLines(text, QFontMetricsF(painter.font(), &printer), page.width())) {
        // With a page height of 100 and lines of 30, lines start at 0, 30 and 60; the next would
        // end at 120 and opens a new page. The test y > 0 keeps a line taller than the page from
        // leaving an empty page before it.
        if (y > 0 && y + lineHeight > page.height()) {
            if (!printer.newPage()) {
                painter.end();
                return false;
            }
            y = 0;
        }
        painter.drawText(QRect(0, y, page.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
        y += lineHeight;
    }
    return painter.end();
}

bool PrintWindowImage(QPrinter& printer, QWidget& window) {
    const QPixmap image = window.grab();
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    constexpr double kScreenDpi = 96.0;
    // At 600 dpi the scale is 6.25, so a window 800 pixels wide takes 5000; on a page 4000 wide it
    // drops to 5, for both axes alike.
    double scale = printer.resolution() / kScreenDpi;
    // An empty image must not reach the divisions by its width and height.
    if (image.width() > 0 && image.height() > 0)
        scale = std::min({scale, double(page.width()) / image.width(), double(page.height()) / image.height()});
    painter.drawPixmap(QRectF(0, 0, image.width() * scale, image.height() * scale), image, QRectF(image.rect()));
    return painter.end();
}

}  // namespace platform
