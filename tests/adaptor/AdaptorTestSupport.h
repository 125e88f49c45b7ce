#pragma once
// A simulated adaptor on a pseudo-terminal that the utility finds as its port 1, with message
// boxes recorded and waits short enough for tests.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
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
