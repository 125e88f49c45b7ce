#pragma once
// The application channel: joins the object to the IrCOMM client. It holds the one request that
// Output handed over and sends it when IrCOMM can take it (IrCOMM discovers and connects when
// there is no link), and hands the bytes IrCOMM receives to the object. It runs on the worker,
// driven by a 165 ms tick and by IrCOMM's callbacks, and restarts the IrCOMM client once after
// each Initialise.
#include <array>
#include <cstdint>
#include <functional>

#include "layers/StackTimers.h"

namespace irda {

namespace AppState {
inline constexpr std::uint8_t kIdle = 1;
inline constexpr std::uint8_t kSendPending = 3;
inline constexpr std::uint8_t kSending = 4;
inline constexpr std::uint8_t kRestart = 8;   // set by Initialise
inline constexpr std::uint8_t kReopen = 9;
inline constexpr std::uint8_t kConnected = 10;  // received bytes are delivered only here
}  // namespace AppState

// The state machine's event for the channel's own tick (the others are IrCOMM's).
inline constexpr std::uint8_t kAppTickEvent = 0xFF;
inline constexpr std::uint32_t kAppTickMs = 165;
inline constexpr int kAppBufferSize = 60;

struct AppChannel {
    std::uint8_t state = AppState::kIdle;
    // The request Output handed over.
    std::array<std::uint8_t, kAppBufferSize> txBuffer{};
    std::uint8_t txLength = 0;
    std::uint8_t resumeState = AppState::kConnected;  // the state after a completed send
    bool tickDue = false;
    StackTimer tickTimer;
    // Bytes taken from the IrCOMM ring on their way to the object.
    std::array<std::uint8_t, kAppBufferSize> rxBuffer{};
};

// Where received bytes go: the object's receive buffer (set by the object; the layers know
// nothing of it).
using AppDelivery = std::function<void(const std::uint8_t* bytes, int count)>;

namespace App {
extern AppChannel channel;
extern AppDelivery deliver;
// A channel never set up, and no delivery. Use it together with the timers' reset: a running
// tick timer is forgotten, not cancelled.
void reset();
}  // namespace App

// Opens the IrCOMM client and starts the tick: 1, or 0 when IrCOMM refuses.
int InitApp();
// Tick timer callback: marks the tick due for the next poll.
void OnAppTick(StackTimer* timer);
// The poll of the poll table: runs a due tick through the state machine.
void PollApp();
// The state machine: kAppTickEvent, or one of IrCOMM's application events.
void RunAppStateMachine(std::uint8_t event);
// The tick does something only while a request waits to be sent or the client is being
// restarted; in the other states a worker need not wake for it (NextDue leaves it out). A tick
// that fell due meanwhile counts as handled when it fell due, so the next keeps the phase.
bool AppTickMatters();
// Closes the IrCOMM client (object release).
void CloseAppLink();
// Initialise's start state: close, then reopen the IrCOMM client, then send.
void RestartApp();
// Output's request (at most 60 bytes; more are cut): replaces one not sent yet and makes the
// channel send it. Called from the client's thread: the caller holds the lock the worker runs
// the stack under.
void HandOverRequest(const std::uint8_t* bytes, int count);

}  // namespace irda
