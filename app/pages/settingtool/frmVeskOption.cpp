#include "app/pages/settingtool/frmVeskOption.h"

#include "app/common/PageOpenFlags.h"

frmVeskOption::frmVeskOption(QWidget* parent) : PageForm(PageOpenFlags::VeskOptionPageOpen, QStringLiteral("Vesk Option"), parent) {
    setObjectName(QStringLiteral("frmVeskOption"));
    addTitleLine(QStringLiteral("Vesk Option"));
    addMainMenuLink();
}
