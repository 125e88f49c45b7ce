#pragma once
// Start and stop of the whole stack.

namespace irda {

// Resets the tick, the random seed, the timers and the poll table, starts IrLAP and registers
// its polls (IrLAP, the IrLAP timer, the software timers). Does nothing and returns 1 when the
// stack is already started; returns 0 when IrLAP fails to start.
int InitProtocolStack();
void ShutdownProtocolStack();

}  // namespace irda
