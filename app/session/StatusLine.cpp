/*
 * Puts a label back to its captured text and visibility when a new link starts, and refits a label
 * to a larger, wrapping area.
 */
#include "app/session/StatusLine.h"

#include "app/comms/LinkGate.h"

namespace StatusLine {

void ClearOnNewLink(QLabel* line) {
    const QString first = line->text();
    const bool hidden = line->isHidden();
    LinkGate::OnNewLink(line, [line, first, hidden] {
        // This goes through QLabel, whose setText is not virtual, so a Label emits no textChanged
        // here.
        line->setText(first);
        line->setHidden(hidden);
    });
}

void WrapWithin(QLabel* line, const QRect& room) {
    const QRect design = line->geometry();
    line->setWordWrap(true);
    // Top alignment alone would lift the text, so half the spare height becomes top margin: height
    // 30 with font height 16 adds 7.
    if (room.top() == design.top() && room.height() > design.height()) {
        // Grown downward: the first line stays where the design place centred it.
        const int centring = (design.height() - line->fontMetrics().height()) / 2;
        const QMargins margins = line->contentsMargins();
        if (centring > 0) line->setContentsMargins(margins.left(), margins.top() + centring, margins.right(), margins.bottom());
        line->setAlignment((line->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    }
    line->setGeometry(room);
}

void Label::setText(const QString& text) {
    if (text == QLabel::text()) return;
    QLabel::setText(text);
    emit textChanged(text);
}

}  // namespace StatusLine
