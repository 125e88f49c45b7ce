#include "platform/Printing.h"

#include <QFontDatabase>
#include <QFontMetrics>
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
    constexpr double kScreenDpi = 96.0;
    double scale = printer.resolution() / kScreenDpi;
    if (image.width() > 0 && image.height() > 0)
        scale = std::min({scale, double(page.width()) / image.width(), double(page.height()) / image.height()});
    painter.drawPixmap(QRectF(0, 0, image.width() * scale, image.height() * scale), image, QRectF(image.rect()));
    return painter.end();
}

}  // namespace platform
