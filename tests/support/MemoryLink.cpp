#include "tests/support/MemoryLink.h"

#include <QTimer>

MemoryLink::MemoryLink(sim::PeerSim& peer, LogLabels window) : peer_(peer), cutter_(log_, window) {
    peer_.setOutput([this, alive = std::weak_ptr<bool>(alive_)](const QByteArray& chunk) {
        // Delivered as an event of its own, so it is handled inside the requester's wait.
        QTimer::singleShot(0, [this, alive, chunk] {
            if (alive.expired()) return;
            delivered_.push_back(chunk);
            cutter_.receive(chunk);
        });
    });
}

MemoryLink::~MemoryLink() { peer_.setOutput({}); }

void MemoryLink::writeBytes(const QByteArray& frame) {
    if (open) peer_.receive(frame);
}
