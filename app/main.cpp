// ZRKESTRIX: shows the main menu and runs the event loop until the program ends.
#include <QApplication>

#include "app/pages/PageRegistry.h"
#include "app/session/ProgramEnd.h"
#include "app/session/ProgramStart.h"
#include "app/session/SingleCopy.h"
#include "platform/AltKeys.h"
#include "platform/Fonts.h"
#include "platform/InputGate.h"
#include "platform/MsgBoxWindows.h"

// Sets up application-wide behaviour, registers the pages and then starts the program, with
// SingleCopy::Release() run last on both paths.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZRKESTRIX"));
    platform::SetApplicationFont();
    platform::InstallMessageBoxWindows();
    platform::InstallAltKeyRule();
    platform::InstallInputGate();
    RegisterPages();
    StartProgram();
    // Qt ignores a quit made before exec(), so a program already ended during its start skips the
    // loop and returns 0.
    const int result = ProgramEnd::Ended() ? 0 : app.exec();
    SingleCopy::Release();
    return result;
}
