#include "app/session/StatusLine.h"

#include <QLabel>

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

}  // namespace StatusLine
