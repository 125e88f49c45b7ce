#include "platform/InputGate.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <set>
#include <vector>

#include "platform/EventWait.h"
#include "platform/MsgBox.h"

namespace platform {

namespace {

constexpr char kUsableProperty[] = "usableInWaits";

struct Allowance {
    int depth = 0;
    QPointer<QWidget> window;
};

// The windows each wait in progress refuses input for, outermost first. Guarded pointers: a
// window closed meanwhile matches nothing, not even a new window at its old address.
struct GateState {
    std::vector<std::vector<QPointer<QWidget>>> levels;
    std::vector<Allowance> allowances;
};

GateState& state() {
    static GateState s;
    return s;
}

bool allowedAt(int depth, QWidget* window) {
    for (const Allowance& a : state().allowances)
        if (a.depth == depth && a.window == window) return true;
    return false;
}

void waitBegins() {
    GateState& s = state();
    const int depth = int(s.levels.size());
    std::vector<QPointer<QWidget>> refused;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!allowedAt(depth, window)) refused.emplace_back(window);
    s.levels.push_back(std::move(refused));
}

void waitEnds() {
    if (!state().levels.empty()) state().levels.pop_back();
}

// The user's ways of starting something. The close box counts only when it comes from the user
// (spontaneous): the program's own closes go through. Releases are not among them: a release
// whose press was let through ends what that press began (the held key of the setting tool's
// picture, a button's click begun before the wait); one whose press was refused is refused too.
bool isUserPress(const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    case QEvent::Close:
        return event->spontaneous();
    default:
        return false;
    }
}

// The buttons and keys whose press was refused: their releases are refused as well, even after
// the wait has ended, so no release alone acts as a click.
struct RefusedPresses {
    Qt::MouseButtons buttons;
    std::set<int> keys;
};

RefusedPresses& refusedPresses() {
    static RefusedPresses r;
    return r;
}

void rememberRefusedPress(const QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        refusedPresses().buttons |= static_cast<const QMouseEvent*>(event)->button();
    else if (event->type() == QEvent::KeyPress)
        refusedPresses().keys.insert(static_cast<const QKeyEvent*>(event)->key());
}

// True when this release belongs to a refused press (and forgets that press).
bool releaseOfRefusedPress(const QEvent* event) {
    RefusedPresses& r = refusedPresses();
    if (event->type() == QEvent::MouseButtonRelease) {
        const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
        if (!(r.buttons & button)) return false;
        r.buttons &= ~Qt::MouseButtons(button);
        return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->isAutoRepeat()) return r.keys.count(key->key()) > 0;
        return r.keys.erase(key->key()) > 0;
    }
    return false;
}

bool refusedWindow(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(kUsableProperty).toBool()) return false;
    const QWidget* window = widget->window();
    for (const auto& level : state().levels)
        for (const QPointer<QWidget>& refused : level)
            if (refused == window) return true;
    return false;
}

class GateFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* receiver, QEvent* event) override { return InputRefused(receiver, event); }
};

}  // namespace

void InstallInputGate() {
    static QPointer<GateFilter> filter;
    if (filter || !qApp) return;
    filter = new GateFilter(qApp);
    qApp->installEventFilter(filter);
    SetWaitBracket({waitBegins, waitEnds});
}

void KeepUsableInWaits(QWidget* widget, bool usable) {
    if (widget) widget->setProperty(kUsableProperty, usable);
}

UsableInNextWait::UsableInNextWait(QWidget* window) {
    state().allowances.push_back({int(state().levels.size()), window});
}

UsableInNextWait::~UsableInNextWait() {
    // Scopes end in the reverse order of their start.
    if (!state().allowances.empty()) state().allowances.pop_back();
}

bool InputRefused(QObject* receiver, QEvent* event) {
    if (!receiver || !receiver->isWidgetType()) return false;
    if (releaseOfRefusedPress(event)) {
        event->accept();  // handled here: it goes to no parent either
        return true;
    }
    if (!isUserPress(event)) return false;
    if (state().levels.empty()) {
        // Outside every wait a press on a window starts the user's next action; one on a message
        // box only answers the current one.
        if (!qobject_cast<QMessageBox*>(static_cast<QWidget*>(receiver)->window())) NextUserAction();
        return false;
    }
    if (!refusedWindow(static_cast<QWidget*>(receiver))) return false;
    rememberRefusedPress(event);
    // A refused close leaves the window open; refused input goes to no parent either.
    if (event->type() == QEvent::Close)
        event->ignore();
    else
        event->accept();
    return true;
}

int WaitDepth() { return int(state().levels.size()); }

}  // namespace platform
