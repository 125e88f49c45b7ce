#pragma once
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

class QFontMetricsF;
class QPrinter;
class QWidget;

// Print jobs: choosing where a job goes, the font of text reports, and printing plain text.
namespace platform {

// The user picks a printer (the default printer comes first) or a PDF file in the print dialog.
// Tests install a hook that gives a PDF file's path instead, so no dialog opens.
struct PrintRequest {
    QString documentName;
};
// Returns the path of the PDF file to print to; an empty text cancels the job.
using PrintHook = std::function<QString(const PrintRequest&)>;
void setPrintHook(PrintHook hook);  // empty: the print dialog

// Sets the printer up for one job; false when the user cancels.
bool ChoosePrinter(QPrinter& printer, const QString& documentName, QWidget* parent = nullptr);

// The fixed-pitch font that text reports print in, at the given size: "Courier" when the system
// has a font of exactly that name, otherwise the desktop's fixed-pitch font, so that the
// columns of a report still line up.
QFont ReportFont(qreal pointSize);

// The lines a text prints as on a page `width` wide, measured with `metrics`: CR LF, LF or CR
// end a line, a tab becomes the blanks to the next multiple of 8 columns, and a line wider than
// the page goes on in the next line, broken after its last blank that fits or, when none does,
// after its last character that fits. Every character of the text is in the lines, in its order:
// the lines one line is broken into, put together, give that line (its tabs expanded).
QStringList PrintedLines(const QString& text, const QFontMetricsF& metrics, qreal width);

// Prints the text in its PrintedLines for the page, starting a new page whenever the next line
// would not fit. False when the printer cannot be opened or a page cannot be started.
bool PrintPlainText(QPrinter& printer, const QString& text, const QFont& font);

// Prints the window's image as it shows on the screen, on one page: at the size it has on a
// 96 dpi screen, made smaller (proportions kept) when it does not fit the page. False when the
// printer cannot be opened.
bool PrintWindowImage(QPrinter& printer, QWidget& window);

}  // namespace platform
