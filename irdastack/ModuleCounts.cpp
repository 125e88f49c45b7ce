/*
 * Counts objects and unjoined workers in two atomics, so threads can update them without a lock.
 */
#include "ModuleCounts.h"

#include <atomic>

namespace ZandrellIrDA::ModuleCounts {
namespace {
std::atomic<int> objects{0};
std::atomic<int> workers{0};
}  // namespace

void objectCreated() { ++objects; }
void objectDestroyed() { --objects; }
void workerStarted() { ++workers; }
void workerJoined() { --workers; }
// With 0 objects but 1 worker this is still false.
bool canUnload() { return objects.load() == 0 && workers.load() == 0; }

}  // namespace ZandrellIrDA::ModuleCounts
