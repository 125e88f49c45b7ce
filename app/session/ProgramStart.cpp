#include "app/session/ProgramStart.h"

#include <QApplication>

#include "app/session/frmMenuPage.h"

frmMenuPage* StartProgram() {
    QApplication::setQuitOnLastWindowClosed(true);
    auto* menu = new frmMenuPage;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->show();
    return menu;
}
