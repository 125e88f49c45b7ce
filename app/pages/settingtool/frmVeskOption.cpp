#include "app/pages/settingtool/frmVeskOption.h"

#include "app/session/PageOpenFlags.h"

frmVeskOption::frmVeskOption(QWidget* parent) : PageForm(PageOpenFlags::VeskOptionPageOpen, QStringLiteral("Vesk Option"), parent) {
    setObjectName(QStringLiteral("frmVeskOption"));
    addTitleLine(QStringLiteral("Vesk Option"));
    addMainMenuLink();
}
