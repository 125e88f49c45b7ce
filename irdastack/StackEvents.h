#pragma once
// How stack code running on a worker reaches its object: the worker records its object for its
// own thread, and the layers' calls for the client (received bytes, link events) find it there.
// Stack code running on any other thread finds no object and raises nothing.
#include <QByteArray>
#include <cstdint>

#include "layers/DiscoveryLog.h"

namespace ZandrellIrDA {

class CIrDAStack;

namespace StackEvents {

// The worker's own thread: its object, or null when it ends.
void setWorkerObject(CIrDAStack* object);
CIrDAStack* workerObject();

// Appends received bytes to the object's receive buffer and posts the receive event.
void DeliverRxData(const std::uint8_t* bytes, int count);
// Posts an event with the nickname of the device the discovery entry names.
void PostIrDAEvent(std::int16_t code, const irda::DiscoveryEntry& device);
// Installs the event poster where the lower layers look for it.
void installEventPoster();

// The nickname in a discovery entry: its info bytes after the two hint bytes and the
// character-set byte, up to the first zero byte or the end of the info, as narrow text.
QByteArray DeviceNickname(const irda::DiscoveryEntry& device);

}  // namespace StackEvents
}  // namespace ZandrellIrDA
