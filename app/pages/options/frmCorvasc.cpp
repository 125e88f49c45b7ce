#include "app/pages/options/frmCorvasc.h"

#include "app/common/PageOpenFlags.h"

frmCorvasc::frmCorvasc(QWidget* parent) : PageForm(PageOpenFlags::CorvascPageOpen, QStringLiteral("Corvasc"), parent) {
    setObjectName(QStringLiteral("frmCorvasc"));
    addTitleLine(QStringLiteral("Corvasc"));
    addMainMenuLink();
}
