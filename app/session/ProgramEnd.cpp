#include "app/session/ProgramEnd.h"

#include <QApplication>
#include <QWidget>

namespace ProgramEnd {
namespace {
Hook& hook() {
    static Hook h;
    return h;
}
bool& ended() {
    static bool e = false;
    return e;
}

}  // namespace

void setHook(Hook h) { hook() = std::move(h); }

bool Ended() { return ended(); }

void reset() { ended() = false; }

void EndProgram() {
    ended() = true;
    if (hook()) {
        hook()();
        return;
    }
    // Every settings write is already on disk; every window closes and the event loop (also one
    // running inside a wait) is told to end.
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
    QCoreApplication::exit(0);
}

}  // namespace ProgramEnd
