// Portwise_TL770MX: writes the USB IrDA adaptor's set-up bytes over its serial port.
#include <QApplication>

#include "adaptorsetup/Frm_Portwise.h"
#include "platform/AltKeys.h"
#include "platform/Fonts.h"
#include "platform/MsgBox.h"
#include "platform/InputGate.h"
#include "platform/MsgBoxWindows.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Portwise_TL770MX"));
    QApplication::setApplicationVersion(QStringLiteral("1.00"));
    platform::SetApplicationFont();
    platform::InstallMessageBoxWindows();
    platform::InstallAltKeyRule();
    platform::InstallInputGate();
    // The utility's only message boxes are its port errors, titled "Error".
    platform::setMessageTitle(QStringLiteral("Error"));
    Frm_Portwise window;
    // The window opens once it has looked for the adaptor on port 1.
    window.Form_Load();
    window.show();
    return app.exec();
}
