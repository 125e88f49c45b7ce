/*
 * Holds the one stack lock, built on first use; the ownership check vanishes under NDEBUG.
 */
#include "StackLock.h"

#include <cassert>

namespace ZandrellIrDA {

StackLock& StackMutex() {
    static StackLock lock;
    return lock;
}

void AssertStackLocked() { assert(StackMutex().heldByThisThread() && "the caller must hold the stack lock"); }

}  // namespace ZandrellIrDA
