#include "app/session/ProgramStart.h"

#include <QApplication>

#include "app/comms/Comms.h"
#include "app/session/frmMenuPage.h"

frmMenuPage* StartProgram() {
    QApplication::setQuitOnLastWindowClosed(true);
    // Requests reach the serial link window, created the first time one is made.
    Comms::InstallAsSerialLink();
    auto* menu = new frmMenuPage;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->show();
    return menu;
}
