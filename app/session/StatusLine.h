#pragma once
#include <QLabel>

// A window's status line reports what its last command did over the link; that is of the link's
// actuator and ends with the link (LinkGate::OnNewLink).
namespace StatusLine {

// At every new log-in or call the line shows again the text it shows now, and is hidden or not
// as it is now. Called as the window is made, once the line has its first text.
void ClearOnNewLink(QLabel* line);

// Lays a status line out so that a text longer than its design place still shows whole: the line
// takes `room` (in its parent's coordinates: its design place with the free space the page leaves
// beside or below it, which no other control may take) and wraps its text there, at blanks and
// after a path's separators. A line that grows only downward keeps its first line of text where
// the design place showed it, so a short text stands as before.
void WrapWithin(QLabel* line, const QRect& room);

// A status line that tells each new text as it is set. A QLabel says nothing when its text
// changes, and a line that steps through its texts while a command waits (the log-in window's)
// may show one for an instant: whatever follows the line (a test, a log) sees every step here,
// not only those it happens to look at.
class Label : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    // QLabel's setText, which is not virtual: only calls through this type are told.
    void setText(const QString& text);

signals:
    void textChanged(const QString& text);
};

}  // namespace StatusLine
