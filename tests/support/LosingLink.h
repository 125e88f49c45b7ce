#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "sim/ActuatorSim.h"
#include "tests/support/MemoryLink.h"

// Bytes 5-9 of a request frame, its function code and four data bytes, as "B0 0F 7B 00 72".
inline QString RequestBody(const QByteArray& frame) {
    return QString::fromLatin1(frame.mid(5, 5).toHex(' ').toUpper());
}

// A link to the simulated actuator that keeps every request written and can make the actuator
// ignore chosen ones, as if they were lost on the line.
class LosingLink : public MemoryLink {
public:
    explicit LosingLink(sim::ActuatorSim& actuator) : MemoryLink(actuator), actuator_(actuator) {}
    QList<QByteArray> written;
    std::function<bool(const QByteArray&)> lose;

    // The requests written since the last call, as their bodies (RequestBody).
    QStringList takeRequests() {
        QStringList out;
        for (const QByteArray& r : written) out << RequestBody(r);
        written.clear();
        return out;
    }

    void writeBytes(const QByteArray& frame) override {
        written << frame;
        if (lose && lose(frame)) actuator_.faults().silentRequests = 1;
        MemoryLink::writeBytes(frame);
    }

private:
    sim::ActuatorSim& actuator_;
};
