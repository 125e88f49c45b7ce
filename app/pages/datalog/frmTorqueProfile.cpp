#include "app/pages/datalog/frmTorqueProfile.h"

#include "app/common/PageOpenFlags.h"

frmTorqueProfile::frmTorqueProfile(QWidget* parent) : PageForm(PageOpenFlags::TorqueProfilePageOpen, QStringLiteral("Profile Torque Switch"), parent) {
    setObjectName(QStringLiteral("frmTorqueProfile"));
    addTitleLine(QStringLiteral("Profile Torque Switch"));
    addMainMenuLink();
    HideMainMenu();
}
