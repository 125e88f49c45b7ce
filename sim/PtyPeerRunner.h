#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "sim/LinePeer.h"
#include "sim/PseudoTerminal.h"

namespace sim {

// Runs a simulated peer (any LinePeer: a frame-based PeerSim, or an IrDA station) on the far end
// of a pseudo-terminal, on a thread of its own, so that the program (or a test) opens
// devicePath() as its serial port and talks to the peer as to a device.
//
// The peer is touched only from the runner's thread while the runner lives: use call() to read
// or change it from elsewhere. The peer must outlive the runner; the destructor stops the thread
// and detaches the peer's output again.
//
// With a bit rate the peer's bytes are paced as on a serial line of that rate (10 bits a byte):
// byte k of a burst is written when its last bit would have arrived, counted from the start of
// the burst on the steady (monotonic) clock, so rounding never accumulates over a long stream. The
// program's bytes are paced the same way on their way in: the peer sees each byte only when its
// last bit would have arrived, so a request takes its wire time before the peer can answer it.
// The peer handles each byte (and each of its timers) as at the moment it was due, so its answer
// goes on the line from then, however late the runner's thread was woken; waits are taken to the
// nanosecond (a byte at 9600 bit/s lasts about 1.04 ms). A client that does nothing but write and
// read thus sees an exchange take its wire time within a fraction of a millisecond.
class PtyPeerRunner {
public:
    explicit PtyPeerRunner(LinePeer& peer, int bitRate = 0);
    ~PtyPeerRunner();
    PtyPeerRunner(const PtyPeerRunner&) = delete;
    PtyPeerRunner& operator=(const PtyPeerRunner&) = delete;

    // False when no pseudo-terminal could be opened; the peer is then not run.
    bool isRunning() const { return thread_.joinable(); }
    QString devicePath() const { return pty_.devicePath(); }

    // Runs `task` on the runner's thread and returns when it is done (at once, on the calling
    // thread, when the runner is not running).
    void call(const std::function<void()>& task);
    // A copy of the request log of a PeerSim (empty for a peer that keeps none).
    QList<QByteArray> requestLog();
    // The device goes away as a pulled-out adaptor does: the peer stops and the far end of the
    // pseudo-terminal closes, so the program's port reports an error on its next read or write.
    void hangUp();

private:
    using Clock = std::chrono::steady_clock;

    void run();
    void stopThread();
    void runTasks();
    void readInput();
    void feedInput();
    // Runs `step` (the peer's handling of a byte or a timer) as at `lineTime`: what the peer
    // sends meanwhile goes on the line from that moment.
    void peerAt(Clock::time_point lineTime, const std::function<void()>& step);
    void writeOutput();
    void queue(const QByteArray& bytes);
    Clock::time_point byteDue(long long index) const;
    // True when the next byte to write is the last of all the peer has sent.
    bool finalByteNext() const;
    std::optional<Clock::duration> nextWait() const;
    void wake();

    PseudoTerminal pty_;
    LinePeer& peer_;
    const int bitRate_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> stop_{false};

    std::mutex taskMutex_;
    std::deque<std::function<void()>> tasks_;

    // Runner thread only: the program's bytes with the time each reaches the peer.
    std::deque<std::pair<char, Clock::time_point>> inbound_;
    Clock::time_point inboundLineFree_;
    // Runner thread only: the moment the peer is handling, while it handles a byte or a timer.
    std::optional<Clock::time_point> lineTime_;

    // Runner thread only: output not yet written, the offset into its front, pacing state.
    std::deque<QByteArray> pending_;
    qsizetype frontOffset_ = 0;
    bool writeBlocked_ = false;
    Clock::time_point burstStart_;
    long long burstBytes_ = 0;

    std::thread thread_;  // last: started when everything above is ready
};

}  // namespace sim
