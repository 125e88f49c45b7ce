#include "platform/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

namespace platform {

namespace {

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

bool PumpEvents(int ms, const std::function<bool()>& wakeWhen) {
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
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace platform
