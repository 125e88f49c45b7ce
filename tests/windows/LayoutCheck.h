#pragma once
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

// Checks a window as it is laid out, with the fonts its controls have:
// - every caption that is shown (label, button, check box, option, frame title, tab) fits its
//   control: its lines are as wide and as tall as the control's text area at most;
// - no two controls that share a container overlap, and none reaches past its container,
//   except where the window's design does so on purpose (`intended`).
// Hidden controls are not checked: a window's other states are checked as windows of their own.
namespace layoutcheck {

// Two controls, by object name, that the design lays over each other; with `second` empty,
// `first` may reach past its container (a status line laid over the window's edge).
struct Overlap {
    QString first;
    QString second;
};

// One line per fault found, naming the control ("QPushButton cmdInitModem 'Initialise &Modem'")
// and what does not fit; empty when the window passes.
QStringList CheckLayout(const QWidget& window, const std::vector<Overlap>& intended = {});

// How a control is named in the report: its class, object name and caption.
QString Describe(const QWidget& control);

}  // namespace layoutcheck
