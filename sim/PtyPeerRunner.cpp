#include "sim/PtyPeerRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <future>
#include <memory>

#include "sim/PeerSim.h"

namespace sim {

namespace {
constexpr long long kBitsPerByte = 10;  // start bit, 8 data bits, stop bit
constexpr long long kNanosPerSecond = 1'000'000'000;
// The last byte the peer has sent is the one a client waits for; a thread woken on a busy machine
// may start tens of microseconds late, so the runner wakes this much early and spins the rest.
constexpr auto kFinalByteSpin = std::chrono::microseconds(150);
}  // namespace

PtyPeerRunner::PtyPeerRunner(LinePeer& peer, int bitRate) : peer_(peer), bitRate_(bitRate > 0 ? bitRate : 0) {
    int fds[2];
    if (!pty_.isOpen() || pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
    wakeRead_ = fds[0];
    wakeWrite_ = fds[1];
    peer_.setOutput([this](const QByteArray& bytes) { queue(bytes); });
    thread_ = std::thread([this] { run(); });
}

PtyPeerRunner::~PtyPeerRunner() {
    stopThread();
    if (wakeRead_ >= 0) close(wakeRead_);
    if (wakeWrite_ >= 0) close(wakeWrite_);
}

void PtyPeerRunner::stopThread() {
    if (!thread_.joinable()) return;
    stop_ = true;
    wake();
    thread_.join();
    peer_.setOutput({});
}

void PtyPeerRunner::hangUp() {
    stopThread();
    pty_.hangUp();
}

void PtyPeerRunner::call(const std::function<void()>& task) {
    if (!isRunning()) return task();
    // The promise is shared with the queued job, so the runner never touches the caller's stack
    // after the caller has been released.
    auto promise = std::make_shared<std::promise<void>>();
    std::future<void> done = promise->get_future();
    {
        std::lock_guard lock(taskMutex_);
        tasks_.emplace_back([task, promise] {
            try {
                task();
                promise->set_value();
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        });
    }
    wake();
    done.get();
}

QList<QByteArray> PtyPeerRunner::requestLog() {
    QList<QByteArray> copy;
    call([&] {
        if (const auto* logged = dynamic_cast<const PeerSim*>(&peer_)) copy = logged->requestLog();
    });
    return copy;
}

void PtyPeerRunner::wake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(wakeWrite_, &byte, 1);  // a full pipe already wakes
}

void PtyPeerRunner::run() {
    // The kernel may otherwise let a timed wait of this thread run up to 50 us late.
    prctl(PR_SET_TIMERSLACK, 1UL);
    const int peerFd = pty_.peerFd();
    while (!stop_) {
        pollfd fds[2] = {{peerFd, short(POLLIN | (writeBlocked_ ? POLLOUT : 0)), 0}, {wakeRead_, POLLIN, 0}};
        // ppoll takes its time-out to the nanosecond on the monotonic clock, so a wait ends when
        // the next byte is due, not at the next whole millisecond.
        timespec timeout{};
        const std::optional<Clock::duration> wait = nextWait();
        if (wait) {
            const auto seconds = std::chrono::floor<std::chrono::seconds>(*wait);
            timeout.tv_sec = time_t(seconds.count());
            timeout.tv_nsec = long(std::chrono::nanoseconds(*wait - seconds).count());
        }
        if (ppoll(fds, 2, wait ? &timeout : nullptr, nullptr) < 0 && errno != EINTR) break;
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & POLLOUT) writeBlocked_ = false;
        runTasks();
        if (fds[0].revents & POLLIN) readInput();
        feedInput();
        if (const auto due = peer_.timerDue(); due && *due <= Clock::now())
            peerAt(*due, [&] { peer_.timerFired(Clock::now()); });
        writeOutput();
        // A pseudo-terminal whose other side hung up reports it on every poll: do not spin.
        if ((fds[0].revents & (POLLHUP | POLLERR)) && !(fds[0].revents & POLLIN))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    runTasks();  // nobody waits forever on a call made while the runner stopped
}

void PtyPeerRunner::runTasks() {
    std::deque<std::function<void()>> tasks;
    {
        std::lock_guard lock(taskMutex_);
        tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
}

void PtyPeerRunner::readInput() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(pty_.peerFd(), buffer, sizeof buffer);
        if (n <= 0) return;
        if (bitRate_ == 0) {
            peer_.receive(QByteArray(buffer, n));
            continue;
        }
        const auto byteTime = std::chrono::nanoseconds(kBitsPerByte * kNanosPerSecond / bitRate_);
        const auto now = Clock::now();
        for (ssize_t i = 0; i < n; ++i) {
            inboundLineFree_ = std::max(inboundLineFree_, now) + byteTime;
            inbound_.emplace_back(buffer[i], inboundLineFree_);
        }
    }
}

// Hands the peer the paced bytes that have arrived by now, each at the moment it arrived, so
// that an answer goes on the line from when the request was whole, however late this thread ran.
void PtyPeerRunner::feedInput() {
    const auto now = Clock::now();
    while (!inbound_.empty() && inbound_.front().second <= now) {
        const char byte = inbound_.front().first;
        const Clock::time_point arrived = inbound_.front().second;
        inbound_.pop_front();
        peerAt(arrived, [&] { peer_.receive(QByteArray(1, byte)); });
    }
}

void PtyPeerRunner::peerAt(Clock::time_point lineTime, const std::function<void()>& step) {
    lineTime_ = lineTime;
    step();
    lineTime_.reset();
}

void PtyPeerRunner::queue(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    const auto now = lineTime_.value_or(Clock::now());
    // An idle line starts a new burst now; a busy one carries on with the burst it is sending.
    if (pending_.empty() && byteDue(burstBytes_ - 1) <= now) {
        burstStart_ = now;
        burstBytes_ = 0;
    }
    pending_.push_back(bytes);
}

// When byte `index` of the burst has been sent in full at the bit rate.
PtyPeerRunner::Clock::time_point PtyPeerRunner::byteDue(long long index) const {
    if (bitRate_ == 0) return burstStart_;
    return burstStart_ + std::chrono::nanoseconds((index + 1) * kBitsPerByte * kNanosPerSecond / bitRate_);
}

// How long the runner may sleep before the next byte or peer timer is due; none when nothing is.
std::optional<PtyPeerRunner::Clock::duration> PtyPeerRunner::nextWait() const {
    auto next = Clock::time_point::max();
    if (!pending_.empty() && !writeBlocked_)
        next = byteDue(burstBytes_) - (bitRate_ > 0 && finalByteNext() ? kFinalByteSpin : Clock::duration::zero());
    if (!inbound_.empty()) next = std::min(next, inbound_.front().second);
    if (const auto due = peer_.timerDue()) next = std::min(next, *due);
    if (next == Clock::time_point::max()) return std::nullopt;
    return std::clamp<Clock::duration>(next - Clock::now(), Clock::duration::zero(), std::chrono::seconds(1));
}

bool PtyPeerRunner::finalByteNext() const {
    return pending_.size() == 1 && pending_.front().size() - frontOffset_ == 1;
}

// Writes what is due: everything when unpaced (one write per chunk the peer sent), else the
// bytes whose time has come.
void PtyPeerRunner::writeOutput() {
    if (bitRate_ > 0 && !writeBlocked_ && finalByteNext()) {
        const auto due = byteDue(burstBytes_);
        if (due - Clock::now() <= kFinalByteSpin)
            while (Clock::now() < due) {
            }
    }
    const auto now = Clock::now();
    while (!pending_.empty() && !writeBlocked_) {
        const QByteArray& front = pending_.front();
        qsizetype count = front.size() - frontOffset_;
        if (bitRate_ > 0) {
            long long due = 0;
            while (due < count && byteDue(burstBytes_ + due) <= now) ++due;
            count = due;
            if (count == 0) return;
        }
        const ssize_t n = write(pty_.peerFd(), front.constData() + frontOffset_, size_t(count));
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                writeBlocked_ = true;
            } else if (errno != EINTR) {
                pending_.clear();  // the line is gone: what was not written is lost, as on a cut cable
                frontOffset_ = 0;
            }
            return;
        }
        burstBytes_ += n;
        frontOffset_ += n;
        if (frontOffset_ == front.size()) {
            pending_.pop_front();
            frontOffset_ = 0;
        }
        if (n < count) writeBlocked_ = true;
    }
}

}  // namespace sim
