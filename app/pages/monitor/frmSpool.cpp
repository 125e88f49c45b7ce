#include "app/pages/monitor/frmSpool.h"

#include "app/common/JumpDat.h"
#include "app/common/PageOpenFlags.h"

frmSpool::frmSpool(QWidget* parent) : PageForm(PageOpenFlags::SpoolPageOpen, QStringLiteral("Monitor Actuator"), parent) {
    setObjectName(QStringLiteral("frmSpool"));
    addTitleLine(QStringLiteral("Monitor Actuator"));
    addMainMenuLink();
    HideMainMenu();
    JumpDat::SetJumpConditionNames();
}
