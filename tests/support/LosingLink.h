#pragma once
#include <QByteArray>
#include <QList>
#include <functional>

#include "sim/ActuatorSim.h"
#include "tests/support/MemoryLink.h"

// A link to the simulated actuator that keeps every request written and can make the actuator
// ignore chosen ones, as if they were lost on the line.
class LosingLink : public MemoryLink {
public:
    explicit LosingLink(sim::ActuatorSim& actuator) : MemoryLink(actuator), actuator_(actuator) {}
    QList<QByteArray> written;
    std::function<bool(const QByteArray&)> lose;

    void writeBytes(const QByteArray& frame) override {
        written << frame;
        if (lose && lose(frame)) actuator_.faults().silentRequests = 1;
        MemoryLink::writeBytes(frame);
    }

private:
    sim::ActuatorSim& actuator_;
};
