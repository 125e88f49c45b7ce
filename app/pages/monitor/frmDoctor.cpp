#include "app/pages/monitor/frmDoctor.h"

#include "app/common/PageOpenFlags.h"

frmDoctor::frmDoctor(QWidget* parent) : PageForm(PageOpenFlags::DoctorPageOpen, QStringLiteral("Diagnostic"), parent) {
    setObjectName(QStringLiteral("frmDoctor"));
    addTitleLine(QStringLiteral("Diagnostic"));
    addMainMenuLink();
    HideMainMenu();
}
