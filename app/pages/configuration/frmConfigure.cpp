#include "app/pages/configuration/frmConfigure.h"

#include "app/common/PageOpenFlags.h"

frmConfigure::frmConfigure(QWidget* parent) : PageForm(PageOpenFlags::ConfigurePageOpen, QStringLiteral("Configuration"), parent) {
    setObjectName(QStringLiteral("frmConfigure"));
    addTitleLine(QStringLiteral("Configuration"));
    addMainMenuLink();
    HideMainMenu();
}
