#include "app/session/StatusLine.h"

#include "app/comms/LinkGate.h"

namespace StatusLine {

void ClearOnNewLink(QLabel* line) {
    const QString first = line->text();
    const bool hidden = line->isHidden();
    LinkGate::OnNewLink(line, [line, first, hidden] {
        line->setText(first);
        line->setHidden(hidden);
    });
}

void Label::setText(const QString& text) {
    if (text == QLabel::text()) return;
    QLabel::setText(text);
    emit textChanged(text);
}

}  // namespace StatusLine
