#include "app/session/ProgramStart.h"

#include <QApplication>

#include "app/links/Comms.h"
#include "app/session/ProgramEnd.h"
#include "app/session/dlgDialog.h"
#include "app/session/frmMenuPage.h"

frmMenuPage* StartProgram() {
    // The program ends by its own rule (closing the menu or the log-in window), not when some
    // window happens to be the last one closed.
    QApplication::setQuitOnLastWindowClosed(false);
    // Requests reach the serial link window, created the first time one is made.
    Comms::InstallAsSerialLink();
    InstallProbeDialog();
    auto* menu = new frmMenuPage;
    if (menu->showAtStart() && !ProgramEnd::Ended()) menu->show();
    return menu;
}
