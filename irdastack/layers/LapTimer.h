#pragma once
// IrLAP's one-shot timer (slot times, waits for a response, the media-busy wait). Expiry sets
// IrLAP's timer-expired flag, which IrLAP's poll turns into an event.
#include <cstdint>

namespace irda {

namespace LapTimer {
extern std::uint32_t interval;  // ms; 0 means off
extern std::uint32_t start;     // tick at which it was armed
void reset();                   // off
}  // namespace LapTimer

void ArmLapTimer(std::uint32_t intervalMs);
void DisarmLapTimer();
// A poll of the poll table: reports expiry to IrLAP once.
void PollLapTimer();
// Clears IrLAP's timer-expired flag, then arms the timer.
void StartLapTimer(std::uint32_t intervalMs);
// Disarms the timer and clears IrLAP's timer-expired and first-response-wait flags.
void StopLapTimer();

}  // namespace irda
