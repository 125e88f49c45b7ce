#include "StackLock.h"

namespace ZandrellIrDA {

std::mutex& StackMutex() {
    static std::mutex lock;
    return lock;
}

}  // namespace ZandrellIrDA
