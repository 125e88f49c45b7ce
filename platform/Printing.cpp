#include "platform/Printing.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPixmap>
#include <QRegularExpression>
#include <QWidget>

namespace platform {
namespace {
PrintHook& hook() {
    static PrintHook h;
    return h;
}
}  // namespace

void setPrintHook(PrintHook h) { hook() = std::move(h); }

bool ChoosePrinter(QPrinter& printer, const QString& documentName, QWidget* parent) {
    printer.setDocName(documentName);
    if (hook()) {
        const QString path = hook()(PrintRequest{documentName});
        if (path.isEmpty()) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QFont ReportFont(qreal pointSize) {
    QFont font = QFontDatabase::families().contains(QStringLiteral("Courier"))
                     ? QFont(QStringLiteral("Courier"))
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(pointSize);
    return font;
}

bool PrintPlainText(QPrinter& printer, const QString& text, const QFont& font) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setFont(font);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int lineHeight = painter.fontMetrics().lineSpacing();
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    int y = 0;
    for (const QString& line : text.split(lineEnd)) {
        if (y > 0 && y + lineHeight > page.height()) {
            if (!printer.newPage()) {
                painter.end();
                return false;
            }
            y = 0;
        }
        painter.drawText(QRect(0, y, page.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs, line);
        y += lineHeight;
    }
    return painter.end();
}

bool PrintWindowImage(QPrinter& printer, QWidget& window) {
    const QPixmap image = window.grab();
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(QPoint(0, 0), size), image);
    return painter.end();
}

}  // namespace platform
