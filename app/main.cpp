// ZRKESTRIX: shows the main menu and runs the event loop until it closes.
#include <QApplication>

#include "app/session/ProgramStart.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZRKESTRIX"));
    StartProgram();
    return app.exec();
}
