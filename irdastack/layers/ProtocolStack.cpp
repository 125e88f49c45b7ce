/*
 * Brings the stack up and down around one flag in the poll table, which turns a repeated start or
 * stop into a no-op.
 */
#include "layers/ProtocolStack.h"

#include "layers/IrLap.h"
#include "layers/LapTimer.h"
#include "layers/PollTable.h"
#include "layers/Random.h"
#include "layers/StackTimers.h"
#include "layers/Timebase.h"

namespace irda {

int InitProtocolStack() {
    if (StackPolls::table.stackInitialised) return 1;
    StackPolls::reset();
    StackTimers::reset();
    ResetTick();
    DisarmLapTimer();
    Random::reset();
    // A failure here leaves the flag false and no poll registered, so a later call runs every step
    // again.
    if (!InitLap()) return 0;
    RegisterPoll(PollLap);
    RegisterPoll(PollLapTimer);
    RegisterPoll(PollTimers);
    StackPolls::table.stackInitialised = true;
    return 1;
}

void ShutdownProtocolStack() {
    if (!StackPolls::table.stackInitialised) return;
    ShutdownLap();
    StackPolls::table.stackInitialised = false;
}

}  // namespace irda
