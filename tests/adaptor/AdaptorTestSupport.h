#pragma once
// A simulated adaptor on a pseudo-terminal that the utility finds as its port 1, with message
// boxes recorded and waits short enough for tests.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <cstdint>
#include <initializer_list>

#include "adaptorsetup/SetupExchanges.h"
#include "platform/PortMap.h"
#include "sim/AdaptorSim.h"
#include "sim/PtyPeerRunner.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

namespace adaptortest {

// Short waits: each about a tenth of the adaptor's own, still far above a pty's round trip.
inline constexpr adaptor::ExchangeTiming kFast{/*probePauseMs=*/20, /*probeWaitMs=*/400, /*readWaitMs=*/400,
                                               /*writeWaitMs=*/400, /*storeWaitMs=*/300};

inline QByteArray bytes(std::initializer_list<std::uint8_t> values) {
    QByteArray out;
    for (const std::uint8_t v : values) out.append(char(v));
    return out;
}

// Counts, while it lives, the notifications the event loop hands to socket notifiers: a line that
// keeps reporting itself ready with nothing to read gets thousands a second, a resting one none.
class NotifierActivations : public QObject {
public:
    NotifierActivations() { QCoreApplication::instance()->installEventFilter(this); }
    ~NotifierActivations() override { QCoreApplication::instance()->removeEventFilter(this); }
    NotifierActivations(const NotifierActivations&) = delete;
    NotifierActivations& operator=(const NotifierActivations&) = delete;
    int count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::SockAct) ++count_;
        return false;
    }

private:
    int count_ = 0;
};

// Far fewer notifications than a line that spins gets in the same stretch of event-loop time,
// and more than a line that noticed its hang-up needs.
inline constexpr int kRestingNotifications = 10;
inline constexpr int kIdleStretchMs = 500;

class AdaptorOnPort1 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runner.isRunning());
        platform::setDevicePathForPort(1, runner.devicePath());
    }

    // Reads or changes the adaptor on its own thread.
    template <typename F>
    void onAdaptor(F&& change) {
        runner.call([&] { change(adaptorSim); });
    }
    sim::AdaptorSim::Settings adaptorSettings() {
        sim::AdaptorSim::Settings s;
        runner.call([&] { s = adaptorSim.settings(); });
        return s;
    }
    sim::AdaptorSim::Settings adaptorFlash() {
        sim::AdaptorSim::Settings s;
        runner.call([&] { s = adaptorSim.flash(); });
        return s;
    }
    // Commands the adaptor received, a write with its value byte as one entry.
    QList<QByteArray> commands() { return runner.requestLog(); }
    int countOf(std::uint8_t command) {
        int n = 0;
        for (const QByteArray& c : commands())
            if (std::uint8_t(c.at(0)) == command) ++n;
        return n;
    }

    TempEnvironment environment;
    MsgBoxRecorder boxes;
    sim::AdaptorSim adaptorSim;
    sim::PtyPeerRunner runner{adaptorSim};
};

}  // namespace adaptortest
