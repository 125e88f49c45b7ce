#pragma once
// What keeps the library loaded: objects alive and worker threads not yet joined. A worker is
// counted until it has been joined, as its last instructions still run in this library's code.

namespace ZandrellIrDA::ModuleCounts {

void objectCreated();
void objectDestroyed();
void workerStarted();
void workerJoined();
// True when neither an object nor a worker is alive.
bool canUnload();

}  // namespace ZandrellIrDA::ModuleCounts
