#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class CommsLog;
class QPlainTextEdit;

// Shows a comms log in a link window's text box without letting a fast log hold up the program:
// a change is drawn at once when the box was last drawn at least kRedrawIntervalMs ago, and
// otherwise gathered with the changes after it into one drawing at the end of that interval.
// A drawing adds only the new text at the end when nothing was cut from the log since the last
// one, and draws the whole log otherwise. A cleared log is drawn at once.
//
// The log is the debug log of the service tools: it is drawn, copied and cleared only for a
// session with the Debug box's rights (DebugOption::SessionHasRights), checked at each drawing,
// copy and clear. For any other session the box stays empty and Copy and Clear do nothing; the
// log itself goes on recording, for a session with the rights to see.
class CommsLogView : public QObject {
    Q_OBJECT
public:
    static constexpr int kRedrawIntervalMs = 200;

    CommsLogView(CommsLog& log, QPlainTextEdit& box);

    // Draws the log as the session's rights now allow (the whole log, or nothing).
    void refresh();
    // "Copy To Clip&board": clears the clipboard and puts the whole log on it.
    void copyToClipboard();
    // "Cl&ear Display": empties the log.
    void clearLog();

private:
    void logChanged();
    // Draws and starts the redraw interval.
    void redraw();
    // Draws what the session's rights allow: the changes since the last drawing, or the whole log
    // after a cut, or nothing.
    void draw();

    CommsLog& log_;
    QPlainTextEdit& box_;
    QTimer timer_;
    QElapsedTimer sinceRedraw_;
    qint64 shownAppended_ = 0;
    qint64 shownCuts_ = -1;  // nothing drawn yet
};
