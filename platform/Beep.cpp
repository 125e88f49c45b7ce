#include "platform/Beep.h"

#include <QApplication>

namespace platform {
namespace {
BeepHook& hook() {
    static BeepHook h;
    return h;
}
}  // namespace

void setBeepHook(BeepHook h) { hook() = std::move(h); }

void Beep() {
    if (hook())
        hook()();
    else
        QApplication::beep();
}

}  // namespace platform
