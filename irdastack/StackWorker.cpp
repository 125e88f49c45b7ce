#include "StackWorker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <system_error>

#include "ModuleCounts.h"
#include "StackEvents.h"
#include "StackLock.h"
#include "layers/NextDue.h"
#include "layers/PollTable.h"
#include "layers/SerialOut.h"
#include "layers/SirFramer.h"
#include "layers/Turnaround.h"

namespace ZandrellIrDA {

StackWorker::StackWorker() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

StackWorker::~StackWorker() {
    stop();
    stopTick();
    closePort();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool StackWorker::start(CIrDAStack* owner) {
    if (started() || wakeFd_ < 0) return false;
    stop_ = false;
    ended_ = false;
    // The turnaround before each frame waits on the tick; let the other threads run meanwhile.
    irda::Turnaround::idleHook = [] { std::this_thread::yield(); };
    try {
        thread_ = std::thread([this, owner] { run(owner); });
    } catch (const std::system_error&) {
        return false;
    }
    ModuleCounts::workerStarted();
    return true;
}

bool StackWorker::openPort(const QString& devicePath, DongleType dongle) {
    const bool opened = port_.open(devicePath, dongle);
    if (opened) wake();  // the worker may be waiting without a port
    return opened;
}

void StackWorker::wake() {
    const std::uint64_t one = 1;
    // A write refused because the count is full only means a wake-up is pending already.
    if (wakeFd_ >= 0 && ::write(wakeFd_, &one, sizeof one) < 0) {
    }
}

void StackWorker::stop() {
    if (!started()) return;
    stop_ = true;
    wake();
    thread_.join();
    ModuleCounts::workerJoined();
}

void StackWorker::run(CIrDAStack* owner) {
    StackEvents::setWorkerObject(owner);
    std::array<std::uint8_t, irda::SerialOut::kSize> out{};
    while (!stop_.load()) {
        ++passes_;
        int outCount = 0;
        int readWaitMs = kReadWaitMs;
        {
            std::lock_guard lock(StackMutex());
            irda::RunPolls();
            readWaitMs = int(irda::MsUntilStackDue(kReadWaitMs));
            if (irda::SerialOut::transmitPending) {
                irda::SerialOut::transmitPending = false;
                outCount = irda::SerialOut::count;
                std::copy_n(irda::SerialOut::buffer.begin(), outCount, out.begin());
                irda::SerialOut::writePosition = 0;
                irda::SerialOut::count = 0;
            }
        }
        if (outCount > 0 && port_.writeAll(out.data(), outCount, stop_, wakeFd_) == SerialPort::WriteResult::Lost) {
            portLost_ = true;
            break;
        }
        std::this_thread::yield();

        std::uint8_t byte = 0;
        const SerialPort::ReadResult read = port_.readByte(wakeFd_, readWaitMs, &byte);
        if (read == SerialPort::ReadResult::Lost) {
            portLost_ = true;
            break;
        }
        if (read == SerialPort::ReadResult::Byte) {
            std::lock_guard lock(StackMutex());
            irda::PumpFramer(irda::PumpMode::Receive, byte);
        }
    }
    StackEvents::setWorkerObject(nullptr);
    ended_ = true;
}

}  // namespace ZandrellIrDA
