#pragma once
#include <functional>

// The system beep. Tests install a hook that counts beeps instead of sounding them.
namespace platform {

using BeepHook = std::function<void()>;
void setBeepHook(BeepHook hook);  // empty: the desktop sounds the beep

void Beep();

}  // namespace platform
