/*
 * Holds the link context; reset initialises the queue after overwriting it.
 */
#include "layers/IrLapContext.h"

namespace irda::IrLap {

IrLapContext lap;

void reset() {
    lap = IrLapContext{};
    InitList(lap.txQueue);
}

}  // namespace irda::IrLap
