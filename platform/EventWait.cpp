#include "platform/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace platform {

namespace {

long long& requestedWaitMs() {
    static long long total = 0;
    return total;
}

WaitBracket& bracket() {
    static WaitBracket installed;
    return installed;
}

// Brackets one wait; the end runs however the wait returns.
class BracketedWait {
public:
    BracketedWait() {
        if (bracket().begins) bracket().begins();
    }
    ~BracketedWait() {
        if (bracket().ends) bracket().ends();
    }
    BracketedWait(const BracketedWait&) = delete;
    BracketedWait& operator=(const BracketedWait&) = delete;
};

}  // namespace

void SetWaitBracket(WaitBracket b) { bracket() = std::move(b); }

long long RequestedWaitMs() { return requestedWaitMs(); }

bool PumpEvents(int ms, const std::function<bool()>& wakeWhen) {
    if (ms > 0) requestedWaitMs() += ms;
    const auto raised = [&] { return wakeWhen && wakeWhen(); };
    QElapsedTimer clock;
    clock.start();

    if (!QCoreApplication::instance()) {
        // No event loop (a plain logic test): nothing can arrive but what another thread does.
        while (!raised() && clock.elapsed() < ms) QThread::msleep(1);
        return raised();
    }

    const BracketedWait bracketed;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // A single-shot timer bounds each blocking wait, so a quiet line still ends the wait on time.
    QTimer deadline;
    deadline.setSingleShot(true);
    while (!raised()) {
        const qint64 left = ms - clock.elapsed();
        if (left <= 0) break;
        deadline.start(int(left));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return raised();
}

void SleepMs(int ms) {
    if (ms > 0) requestedWaitMs() += ms;
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace platform
