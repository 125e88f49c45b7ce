#include "app/pages/datalog/frmDatalog.h"

#include "app/common/PageOpenFlags.h"

frmDatalog::frmDatalog(QWidget* parent) : PageForm(PageOpenFlags::DatalogPageOpen, QStringLiteral("Datalogger"), parent) {
    setObjectName(QStringLiteral("frmDatalog"));
    addTitleLine(QStringLiteral("Datalogger"));
    addMainMenuLink();
    HideMainMenu();
}
