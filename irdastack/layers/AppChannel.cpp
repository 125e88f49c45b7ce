#include "layers/AppChannel.h"

#include <algorithm>

#include "layers/IrComm.h"
#include "layers/StackList.h"
#include "layers/Timebase.h"

namespace irda {

namespace App {

AppChannel channel;
AppDelivery deliver;

void reset() {
    channel = AppChannel{};
    deliver = nullptr;
}

}  // namespace App

namespace {

AppChannel& A() { return App::channel; }

// Moves what the IrCOMM ring holds (at most 60 bytes, all it can hold) to the object.
void DeliverReceived() {
    AppChannel& a = A();
    const int count = ReadIrComm(a.rxBuffer.data(), kAppBufferSize);
    if (count > 0 && App::deliver) App::deliver(a.rxBuffer.data(), count);
}

// A reply can arrive before IrCOMM reports our request sent; it waits in the ring, which
// withholds the peer's credit, so it is delivered now or never.
void EnterResumeState() {
    AppChannel& a = A();
    a.state = a.resumeState;
    if (a.state == AppState::kConnected && IrComm::client.ring.count > 0) DeliverReceived();
}

// A state change from outside the state machine: the ticks the old state ignored and nobody
// woke for are done with first, so the new state's first tick comes on the tick's phase, as it
// would had every tick been handled on time.
void CatchUpTick() {
    AppChannel& a = A();
    if (AppTickMatters() || !ListContains(StackTimers::timerList, &a.tickTimer)) return;
    if (ElapsedSince(a.tickTimer.start) >= a.tickTimer.interval) RestartTimerOnPeriod(&a.tickTimer);
}

}  // namespace

bool AppTickMatters() {
    const std::uint8_t state = A().state;
    return state == AppState::kSendPending || state == AppState::kRestart || state == AppState::kReopen;
}

int InitApp() {
    if (OpenIrComm(RunAppStateMachine) != kIrCommOpened) return 0;
    AppChannel& a = A();
    a.txLength = 0;
    a.tickDue = false;
    // A timer left from an earlier stack run is in no list now that the timers were reset.
    if (!ListContains(StackTimers::timerList, &a.tickTimer)) a.tickTimer = StackTimer{};
    a.tickTimer.interval = kAppTickMs;
    a.tickTimer.callback = OnAppTick;
    StartTimer(&a.tickTimer);
    a.state = AppState::kIdle;
    return 1;
}

void OnAppTick(StackTimer*) { A().tickDue = true; }

void PollApp() {
    AppChannel& a = A();
    if (!a.tickDue) return;
    a.tickDue = false;
    // From when it fell due: a pass that came late does not stretch the next tick.
    RestartTimerOnPeriod(&a.tickTimer);
    RunAppStateMachine(kAppTickEvent);
}

void RunAppStateMachine(std::uint8_t event) {
    AppChannel& a = A();
    switch (a.state) {
    case AppState::kSendPending:
        if (event == kAppTickEvent && SendIrComm(a.txBuffer.data(), a.txLength) != kIrCommNotSent)
            a.state = AppState::kSending;
        break;
    case AppState::kSending:
        if (event == IrCommAppEvent::kSent) EnterResumeState();
        break;
    case AppState::kRestart:
        CloseIrComm();
        a.state = AppState::kReopen;
        break;
    case AppState::kReopen:
        OpenIrComm(RunAppStateMachine);
        a.resumeState = AppState::kConnected;
        a.state = AppState::kSendPending;
        break;
    case AppState::kConnected:
        if (event == IrCommAppEvent::kData) DeliverReceived();
        break;
    default:
        break;
    }
}

void CloseAppLink() { CloseIrComm(); }

void RestartApp() {
    CatchUpTick();
    A().state = AppState::kRestart;
}

void HandOverRequest(const std::uint8_t* bytes, int count) {
    CatchUpTick();
    AppChannel& a = A();
    const int length = std::clamp(count, 0, kAppBufferSize);
    std::copy_n(bytes, length, a.txBuffer.begin());
    a.txLength = std::uint8_t(length);
    a.resumeState = AppState::kConnected;
    a.state = AppState::kSendPending;
}

}  // namespace irda
