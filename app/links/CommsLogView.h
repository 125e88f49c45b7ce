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
class CommsLogView : public QObject {
    Q_OBJECT
public:
    static constexpr int kRedrawIntervalMs = 200;

    CommsLogView(CommsLog& log, QPlainTextEdit& box);

private:
    void logChanged();
    void redraw();

    CommsLog& log_;
    QPlainTextEdit& box_;
    QTimer timer_;
    QElapsedTimer sinceRedraw_;
    qint64 shownAppended_ = 0;
    qint64 shownCuts_ = -1;  // nothing drawn yet
};
