#pragma once
#include <functional>

class QObject;

// A notice or question that a control's change handler raises is shown only once the control's
// own action has ended: after the handler has returned, and after the mouse button that moved a
// scroll bar or spin box arrow is let go. A modal box opened from inside the handler would take
// the mouse release while the control's auto-repeat kept running behind it, so one click on an
// arrow ran the bar to its end.
namespace AfterControlAction {

// Runs show once the event that called it is done and no mouse button is held; never when
// context has gone by then.
void Show(QObject* context, std::function<void()> show);

}  // namespace AfterControlAction
