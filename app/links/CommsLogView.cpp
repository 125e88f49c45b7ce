#include "app/links/CommsLogView.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "app/comms/CommsLog.h"

CommsLogView::CommsLogView(CommsLog& log, QPlainTextEdit& box) : QObject(&box), log_(log), box_(box) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &CommsLogView::redraw);
    connect(&log_, &CommsLog::changed, this, &CommsLogView::logChanged);
    redraw();
    sinceRedraw_.invalidate();  // the first line is drawn at once
}

void CommsLogView::logChanged() {
    if (log_.text().isEmpty()) return redraw();
    if (timer_.isActive()) return;
    const qint64 since = sinceRedraw_.isValid() ? sinceRedraw_.elapsed() : kRedrawIntervalMs;
    if (since >= kRedrawIntervalMs)
        redraw();
    else
        timer_.start(int(kRedrawIntervalMs - since));
}

void CommsLogView::redraw() {
    timer_.stop();
    const qint64 added = log_.appendedCount() - shownAppended_;
    if (log_.cutCount() == shownCuts_) {
        if (added > 0) {
            QTextCursor end(box_.document());
            end.movePosition(QTextCursor::End);
            end.insertText(log_.text().right(added).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        }
    } else {
        box_.setPlainText(log_.text());
    }
    shownAppended_ = log_.appendedCount();
    shownCuts_ = log_.cutCount();
    box_.moveCursor(QTextCursor::End);
    box_.verticalScrollBar()->setValue(box_.verticalScrollBar()->maximum());
    sinceRedraw_.start();
}
