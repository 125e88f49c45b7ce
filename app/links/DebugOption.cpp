/*
 * Keeps the stored tick apart from the box's own, so that forcing the box clear for a session
 * without rights leaves the stored one as loaded; loading, changes and locking each check the
 * rights afresh.
 */
#include "app/links/DebugOption.h"

#include <QCheckBox>
#include <QWidget>

#include "app/common/UserDefs.h"
#include "app/links/CommsLogView.h"

bool DebugOption::SessionHasRights() { return UserDefs::HasServiceAccess(UserDefs::CurrentUserType); }

void DebugOption::Load(Qt::CheckState stored) {
    stored_ = stored;
    box_.setCheckState(SessionHasRights() ? stored : Qt::Unchecked);
}

bool DebugOption::TakeChange() {
    if (SessionHasRights()) {
        stored_ = box_.checkState();
        return true;
    }
    // The nested run started by the reset below ends here: true lets the caller apply the unticked
    // state, while stored_ keeps the loaded tick.
    if (box_.checkState() == Qt::Unchecked) return true;
    box_.setCheckState(Qt::Unchecked);  // its change handling runs again, with the box unticked
    return false;
}

bool DebugOption::ApplyRights() {
    const bool rights = SessionHasRights();
    if (!rights) box_.setCheckState(Qt::Unchecked);
    box_.setEnabled(rights);
    applyToLog(rights);
    return rights;
}

void DebugOption::GuardLog(CommsLogView& view, std::initializer_list<QWidget*> controls) {
    view_ = &view;
    logControls_.assign(controls);
    applyToLog(SessionHasRights());
}

void DebugOption::applyToLog(bool rights) {
    for (QWidget* control : logControls_) control->setEnabled(rights);
    if (view_) view_->refresh();
}
