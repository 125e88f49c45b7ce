#include "app/links/DebugOption.h"

#include <QCheckBox>

#include "app/common/UserDefs.h"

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
    if (box_.checkState() == Qt::Unchecked) return true;
    box_.setCheckState(Qt::Unchecked);  // its change handling runs again, with the box unticked
    return false;
}

bool DebugOption::ApplyRights() {
    const bool rights = SessionHasRights();
    if (!rights) box_.setCheckState(Qt::Unchecked);
    box_.setEnabled(rights);
    return rights;
}
