#pragma once
#include <QString>
#include <functional>

// Only one copy of the program runs per user: the first copy holds a lock file and listens on
// a local socket; a second copy finds the lock held, asks the first to bring its window to the
// front, and ends.
namespace SingleCopy {

// Claims the lock. Returns false when another running copy holds it (that copy has then been
// asked to come to the front).
bool Claim();

// What the first copy does when a second one asks it to come to the front.
void setBringToFront(std::function<void()> action);

// Gives the lock up (at the end of the program, and in tests).
void Release();

// The lock file: next to the settings store, so each settings store has its own copy rule.
QString LockPath();

}  // namespace SingleCopy
