/*
 * Carries received bytes and link events from the stack layers to the object whose worker is
 * running them. The object is found through a per-thread pointer, so the worker must set it before
 * it runs stack code and clear it when it ends.
 */
#include "StackEvents.h"

#include <algorithm>

#include "CIrDAStack.h"
#include "StackLock.h"
#include "layers/LapUpperHooks.h"

namespace ZandrellIrDA::StackEvents {
namespace {
thread_local CIrDAStack* worker = nullptr;
// Two hint bytes and the character set come before the nickname.
constexpr int kNicknameOffset = 3;
}  // namespace

void setWorkerObject(CIrDAStack* object) { worker = object; }
CIrDAStack* workerObject() { return worker; }

void DeliverRxData(const std::uint8_t* bytes, int count) {
    if (worker) worker->deliverReceived(bytes, count);
}

void PostIrDAEvent(std::int16_t code, const irda::DiscoveryEntry& device) {
    if (worker) worker->postEvent(code, DeviceNickname(device));
}

void installEventPoster() {
    AssertStackLocked();
    irda::LapUpper::hooks.postClientEvent = PostIrDAEvent;
}

QByteArray DeviceNickname(const irda::DiscoveryEntry& device) {
    const int length = std::min<int>(device.infoLength, irda::DiscoveryEntry::kMaxInfo);
    QByteArray name;
    // With infoLength 8, indexes 3 to 7 are read, giving at most five characters; a length of 3 or
    // less gives an empty name.
    for (int i = kNicknameOffset; i < length && device.info[std::size_t(i)] != 0; ++i)
        name.append(char(device.info[std::size_t(i)]));
    return name;
}

}  // namespace ZandrellIrDA::StackEvents
