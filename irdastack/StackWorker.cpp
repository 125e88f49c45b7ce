#include "StackWorker.h"

#include <pthread.h>
#include <sys/prctl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "AppChannelLink.h"
#include "ModuleCounts.h"
#include "StackEvents.h"
#include "StackLock.h"
#include "layers/IrLap.h"
#include "layers/NextDue.h"
#include "layers/PollTable.h"
#include "layers/SerialOut.h"
#include "layers/SirFramer.h"

namespace ZandrellIrDA {

namespace {
// A byte's time on the wire at 9600 bit/s (ten bits), in microseconds.
constexpr int kByteMicros = 10 * 1000000 / 9600;
}  // namespace

StackWorker::StackWorker() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

StackWorker::~StackWorker() {
    stop();
    closePort();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool StackWorker::openPort(const QString& devicePath, DongleType dongle) { return port_.open(devicePath, dongle); }

bool StackWorker::start(CIrDAStack* owner) {
    if (started() || wakeFd_ < 0 || !port_.isOpen()) return false;
    stop_ = false;
    closing_ = false;
    ended_ = false;
    portLost_ = false;
    try {
        thread_ = std::thread([this, owner] { run(owner); });
    } catch (const std::system_error&) {
        return false;
    }
    ModuleCounts::workerStarted();
    return true;
}

void StackWorker::handOver(const QByteArray& bytes) {
    {
        std::lock_guard guard(requestLock_);
        request_ = bytes;
        requestWaiting_ = true;
    }
    wake();
}

void StackWorker::wake() {
    const std::uint64_t one = 1;
    // A write refused because the count is full only means a wake-up is pending already.
    if (wakeFd_ >= 0 && ::write(wakeFd_, &one, sizeof one) < 0) {
    }
}

void StackWorker::runUntilLinkDown(std::chrono::milliseconds limit) {
    if (!started()) return;
    closing_ = true;
    wake();
    std::unique_lock guard(endLock_);
    endSignal_.wait_for(guard, limit, [this] { return ended_.load(); });
}

void StackWorker::stop() {
    if (!started()) return;
    stop_ = true;
    wake();
    thread_.join();
    ModuleCounts::workerJoined();
}

StackWorker::Pass StackWorker::runPass(std::uint8_t* out) {
    Pass pass;
    QByteArray request;
    bool requestWaiting = false;
    {
        std::lock_guard guard(requestLock_);
        std::swap(requestWaiting, requestWaiting_);
        if (requestWaiting) request.swap(request_);
    }
    std::lock_guard lock(StackMutex());
    if (requestWaiting) AppChannelLink::handOver(request);
    irda::RunPolls();
    if (closing_.load() && !irda::IrLap::lap.connected) {
        pass.linkClosed = true;
        return pass;
    }
    if (irda::SerialOut::transmitPending) {
        irda::SerialOut::transmitPending = false;
        pass.outCount = irda::SerialOut::count;
        std::copy_n(irda::SerialOut::buffer.begin(), pass.outCount, out);
        irda::SerialOut::writePosition = 0;
        irda::SerialOut::count = 0;
    }
    pass.readWaitMs = int(irda::MsUntilStackDue(kReadWaitMs));
    pass.settleBytes = irda::RxBytesStillToCome();
    return pass;
}

bool StackWorker::writeFrame(const std::uint8_t* bytes, int count) {
    if (port_.writeAll(bytes, count, stop_, wakeFd_) == SerialPort::WriteResult::Lost) return false;
    return port_.drain(stop_, wakeFd_) != SerialPort::WriteResult::Lost;
}

void StackWorker::loseLink() {
    portLost_ = true;
    std::lock_guard lock(StackMutex());
    irda::LoseLink();  // the client hears of it as of a lost beam
}

void StackWorker::run(CIrDAStack* owner) {
    pthread_setname_np(pthread_self(), kThreadName);
    // The turnaround and the waits for timers are short sleeps that should end on time.
    prctl(PR_SET_TIMERSLACK, 1UL);
    StackEvents::setWorkerObject(owner);
    std::array<std::uint8_t, irda::SerialOut::kSize> out{};
    while (!stop_.load()) {
        ++passes_;
        Pass pass = runPass(out.data());
        if (pass.linkClosed) break;
        if (pass.outCount > 0) {
            if (!writeFrame(out.data(), pass.outCount)) {
                loseLink();
                break;
            }
            continue;  // the frame is out: its report starts its timers now
        }

        // A frame coming in must still have some bytes before it can end: let them arrive
        // together (all but the last, which the wait below takes) rather than wake for each.
        if (pass.settleBytes > 1 && !port_.hasReadAhead()) {
            const int settleMs = std::min(pass.readWaitMs, (pass.settleBytes - 1) * kByteMicros / 1000);
            if (settleMs > 0) {
                if (waitForWake(wakeFd_, settleMs)) continue;
                pass.readWaitMs -= settleMs;
            }
        }
        std::uint8_t byte = 0;
        const SerialPort::ReadResult read = port_.readByte(wakeFd_, pass.readWaitMs, &byte);
        if (read == SerialPort::ReadResult::Lost) {
            loseLink();
            break;
        }
        if (read == SerialPort::ReadResult::Byte) {
            std::lock_guard lock(StackMutex());
            irda::PumpFramer(irda::PumpMode::Receive, byte);
        }
    }
    StackEvents::setWorkerObject(nullptr);
    {
        std::lock_guard guard(endLock_);
        ended_ = true;
    }
    endSignal_.notify_all();
}

}  // namespace ZandrellIrDA
