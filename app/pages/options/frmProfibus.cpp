#include "app/pages/options/frmProfibus.h"

#include "app/common/PageOpenFlags.h"

frmProfibus::frmProfibus(QWidget* parent) : PageForm(PageOpenFlags::ProfibusPageOpen, QStringLiteral("Profibus"), parent) {
    setObjectName(QStringLiteral("frmProfibus"));
    addTitleLine(QStringLiteral("Profibus"));
    addMainMenuLink();
}
