#pragma once
#include <QFont>
#include <QString>
#include <functional>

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

// Prints the text one line per line (CR LF, LF or CR end a line; tabs are expanded), starting
// a new page whenever the next line would not fit. Lines too long for the page are cut at its
// edge. False when the printer cannot be opened or a page cannot be started.
bool PrintPlainText(QPrinter& printer, const QString& text, const QFont& font);

// Prints the window's image as it shows on the screen, on one page: at the size it has on a
// 96 dpi screen, made smaller (proportions kept) when it does not fit the page. False when the
// printer cannot be opened.
bool PrintWindowImage(QPrinter& printer, QWidget& window);

}  // namespace platform
