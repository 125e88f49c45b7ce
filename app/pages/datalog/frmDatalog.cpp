#include "app/pages/datalog/frmDatalog.h"

#include "app/session/PageOpenFlags.h"

frmDatalog::frmDatalog(QWidget* parent) : PageForm(PageOpenFlags::DatalogPageOpen, QStringLiteral("Datalogger"), parent) {
    setObjectName(QStringLiteral("frmDatalog"));
    addTitleLine(QStringLiteral("Datalogger"));
    addMainMenuLink();
    HideMainMenu();
}
