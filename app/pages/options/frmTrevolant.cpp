#include "app/pages/options/frmTrevolant.h"

#include "app/common/PageOpenFlags.h"

frmTrevolant::frmTrevolant(QWidget* parent) : PageForm(PageOpenFlags::TrevolantPageOpen, QStringLiteral("Trevolant"), parent) {
    setObjectName(QStringLiteral("frmTrevolant"));
    addTitleLine(QStringLiteral("Trevolant"));
    addMainMenuLink();
}
