#pragma once
// One IrDA stack object made in the test's own process, with a sink that records every event
// and what the client would read with it, a temporary settings store and port map, and ports
// to point COM 1 at: a pseudo-terminal, or a device that does not exist.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <thread>
#include <vector>

#include "CIrDAStack.h"
#include "StackEvents.h"
#include "ZandrellIrDA/IIrDAStack.h"
#include "platform/EventWait.h"
#include "platform/PortMap.h"
#include "tests/support/TempEnvironment.h"

namespace irdacom {

// What a sink saw at one event: the code, and for a receive event the count and the bytes that
// the client's way of reading (InBufferCount, then Input) gave.
struct SeenEvent {
    std::int16_t code = 0;
    std::int16_t count = 0;
    QByteArray input;
    QString deviceName;
};

class RecordingSink : public ZandrellIrDA::_IIrDAStackEvents {
public:
    explicit RecordingSink(ZandrellIrDA::IIrDAStack*& stack) : stack_(stack) {}
    void OnIrDAEvent() override;

    std::vector<SeenEvent> seen;
    std::function<void()> also;  // runs after recording

private:
    ZandrellIrDA::IIrDAStack*& stack_;
};

// The error information a failed call left, as "description|source".
QString takeError(ZandrellIrDA::IIrDAStack* stack);

// A discovery entry with the given info bytes (hint bytes, character set, nickname).
irda::DiscoveryEntry discoveryEntry(const QByteArray& info);

class StackObjectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ZandrellIrDA::CIrDAStack& object() { return *static_cast<ZandrellIrDA::CIrDAStack*>(stack); }
    // Runs `work` on a thread of its own that stands in for the object's worker.
    void onWorkerThread(const std::function<void()>& work);
    // Lets posted events run until `done` holds (at most `ms`).
    static bool settle(const std::function<bool()>& done, int ms = 2000) { return platform::PumpEvents(ms, done); }
    static void settle() { platform::PumpEvents(20); }
    void mapComPort(int port, const QString& device) { platform::setDevicePathForPort(port, device); }
    void releaseStack();

    TempEnvironment env;
    ZandrellIrDA::IIrDAStack* stack = nullptr;
    RecordingSink sink{stack};
    std::uint32_t cookie = 0;
};

}  // namespace irdacom
