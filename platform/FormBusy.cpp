#include "platform/FormBusy.h"

#include <QApplication>
#include <QWidget>

namespace platform {

void SetFormBusy(bool busy, QWidget* form) {
    if (form) form->setEnabled(!busy);
    // The hourglass is one application-wide pointer, not a stack: nested busy calls must not
    // leave a pointer behind, so at most one override is ever pushed and "not busy" pops all.
    if (busy) {
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
}

}  // namespace platform
