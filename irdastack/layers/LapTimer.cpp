/*
 * Keeps a single deadline as start tick plus interval, so arming again replaces the earlier wait;
 * polling turns expiry into IrLAP's flag.
 */
#include "layers/LapTimer.h"

#include "layers/IrLap.h"
#include "layers/Timebase.h"

namespace irda {

namespace LapTimer {
std::uint32_t interval = 0;
std::uint32_t start = 0;

void reset() {
    interval = 0;
    start = 0;
}
}  // namespace LapTimer

void ArmLapTimer(std::uint32_t intervalMs) {
    LapTimer::interval = intervalMs;
    LapTimer::start = GetTickMs();
}

void DisarmLapTimer() { LapTimer::interval = 0; }

void PollLapTimer() {
    if (LapTimer::interval != 0 && ElapsedSince(LapTimer::start) >= LapTimer::interval) {
        // Turned off before reporting, so one arming gives one expiry.
        LapTimer::interval = 0;
        SetLapTimerExpired();
    }
}

void StartLapTimer(std::uint32_t intervalMs) {
    // An expiry left from the previous wait would otherwise count against the new one.
    IrLap::lap.timerExpired = false;
    ArmLapTimer(intervalMs);
}

void StopLapTimer() {
    DisarmLapTimer();
    IrLap::lap.timerExpired = false;
    IrLap::lap.firstResponseWait = false;
}

}  // namespace irda
