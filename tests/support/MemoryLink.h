#pragma once
#include <QByteArray>
#include <QList>

#include "app/comms/CommsLog.h"
#include "app/comms/LinkTransport.h"
#include "app/comms/MessageCutter.h"
#include "sim/PeerSim.h"

// A link that joins the exchange to a simulated peer in memory: frames go straight to the peer,
// and what the peer sends back reaches the receive ring as a later event, chunk by chunk, the
// way bytes arrive from a port.
class MemoryLink : public LinkTransport {
public:
    explicit MemoryLink(sim::PeerSim& peer, LogLabels window = LogLabels::SerialLink);
    ~MemoryLink() override;

    bool open = true;
    bool portOpen() const override { return open; }
    void writeBytes(const QByteArray& frame) override;
    CommsLog& log() override { return log_; }

    MessageCutter& cutter() { return cutter_; }
    MessageCutter* receivePath() override { return &cutter_; }
    // Every chunk the peer sent, in order.
    const QList<QByteArray>& delivered() const { return delivered_; }

private:
    sim::PeerSim& peer_;
    CommsLog log_;
    MessageCutter cutter_;
    QList<QByteArray> delivered_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
