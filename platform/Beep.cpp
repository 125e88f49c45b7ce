/*
 * Sounds the desktop's beep through QApplication unless a hook, kept in one function-local static,
 * is installed to take its place.
 */
#include "platform/Beep.h"

#include <QApplication>

namespace platform {
namespace {
BeepHook& beepHook() {
    static BeepHook h;
    return h;
}
}  // namespace

void setBeepHook(BeepHook h) { beepHook() = std::move(h); }

void Beep() {
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

}  // namespace platform
