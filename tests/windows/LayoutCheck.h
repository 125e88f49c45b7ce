#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QLabel;
class QWidget;

// Checks a window as it is laid out, with the fonts its controls have:
// - every caption that is shown (label, button, check box, option, frame title, tab) fits its
//   control: its lines are as wide and as tall as the control's text area at most;
// - no two controls that share a container overlap, and none reaches past its container,
//   except where the window's design does so on purpose (`intended`).
// - every item of a list or drop-down list fits the list's text area;
// - every text a label can be given at run time (RunTimeTexts) fits it, and such a label lies
//   inside its container, even while it is hidden or empty.
// Hidden controls are not checked otherwise: a window's other states are checked as windows of
// their own.
namespace layoutcheck {

// Two controls, by object name, that the design lays over each other; with `second` empty,
// `first` may reach past its container (a status line laid over the window's edge).
struct Overlap {
    QString first;
    QString second;
};

// The texts the window's code can put into its labels, by label object name.
using RunTimeTexts = QHash<QString, QStringList>;

// The texts the code of a window class puts into its labels: every `name->setText(...)` in its
// source files (app/.../<className>*.cpp) whose argument is a string literal or an entry of the
// language table.
RunTimeTexts CodeTexts(const QString& className);

// One line per fault found, naming the control ("QPushButton cmdInitModem 'Initialise &Modem'")
// and what does not fit; empty when the window passes.
QStringList CheckLayout(const QWidget& window, const std::vector<Overlap>& intended = {},
                        const RunTimeTexts& texts = {});

// What does not fit when `label`, as it is laid out, shows `text` (measured with the label's own
// font metrics, wrapped as the label wraps it); nothing when the text shows whole.
std::optional<QString> TextFault(const QLabel& label, const QString& text);

// How a control is named in the report: its class, object name and caption.
QString Describe(const QWidget& control);

}  // namespace layoutcheck
