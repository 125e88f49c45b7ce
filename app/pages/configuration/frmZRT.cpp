#include "app/pages/configuration/frmZRT.h"

#include "app/common/PageOpenFlags.h"

frmZRT::frmZRT(QWidget* parent) : PageForm(PageOpenFlags::ZRTPageOpen, QStringLiteral("ZRT Settings"), parent) {
    setObjectName(QStringLiteral("frmZRT"));
    addTitleLine(QStringLiteral("ZRT Settings"));
    addMainMenuLink();
}
