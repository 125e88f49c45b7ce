#include "app/links/CommsLogView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "app/comms/CommsLog.h"
#include "app/links/DebugOption.h"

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

// A drawing outside the rate's reckoning: the next change is drawn as it would have been.
void CommsLogView::refresh() {
    timer_.stop();
    shownCuts_ = -1;  // the whole log, or nothing
    draw();
}

void CommsLogView::copyToClipboard() {
    if (!DebugOption::SessionHasRights()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(log_.text());
}

void CommsLogView::clearLog() {
    if (DebugOption::SessionHasRights()) log_.clear();
}

void CommsLogView::redraw() {
    timer_.stop();
    draw();
    sinceRedraw_.start();
}

void CommsLogView::draw() {
    if (!DebugOption::SessionHasRights()) {
        // Nothing of the log is in the box, where it could be selected and copied.
        if (!box_.document()->isEmpty()) box_.clear();
        shownCuts_ = -1;  // a session with the rights gets the whole log drawn
        return;
    }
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
}
