#include "platform/AltKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

// A control that takes typed text: a text box, a spin box's or an editable list box's text (Qt
// enables input methods for exactly these, and not for read-only ones), and a drop-down list,
// which selects the entry that begins with a typed letter.
bool takesTypedText(QObject* receiver) {
    if (!receiver->isWidgetType()) return false;
    return static_cast<const QWidget*>(receiver)->testAttribute(Qt::WA_InputMethodEnabled) ||
           qobject_cast<QComboBox*>(receiver);
}

// The press would type something: its text holds a printable character. Keys that edit or move
// (Backspace, Enter, the arrows) carry no printable text and are left to the control.
bool typesText(const QKeyEvent* key) {
    for (const QChar c : key->text())
        if (c.isPrint()) return true;
    return false;
}

class AltKeyFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* event) override { return AltKeyDropped(receiver, event); }
};

}  // namespace

void InstallAltKeyRule() {
    static QPointer<AltKeyFilter> filter;
    if (filter || !qApp) return;
    filter = new AltKeyFilter(qApp);
    qApp->installEventFilter(filter);
}

bool AltKeyDropped(QObject* receiver, QEvent* event) {
    if (!receiver || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (!(modifiers & Qt::AltModifier) || (modifiers & Qt::ControlModifier)) return false;
    if (!typesText(key) || !takesTypedText(receiver)) return false;
    event->accept();  // handled here: it goes to no parent either
    return true;
}

}  // namespace platform
