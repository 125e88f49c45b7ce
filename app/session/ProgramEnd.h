#pragma once
#include <functional>

// Ends the program at once: what closing the main menu or the log-in window does, and what a
// page's unload does when no log-out is running. Tests install a hook that records the call.
namespace ProgramEnd {

using Hook = std::function<void()>;
void setHook(Hook hook);  // empty: really end
void EndProgram();
// True once EndProgram ran (so start-up does not go on into the event loop).
bool Ended();
void reset();  // tests

}  // namespace ProgramEnd
