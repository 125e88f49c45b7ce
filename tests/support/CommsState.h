#pragma once
#include "app/comms/BlockDefsAndFuncs.h"
#include "app/comms/CommDef.h"
#include "app/config/EEPromDatDefs.h"
#include "app/pages/monitor/SpoolDefs.h"

// Every piece of shared state the receive path writes, back to its start values.
inline void resetReceiveState() {
    CommDef::reset();
    BlockDefsAndFuncs::reset();
    EEPromDatDefs::reset();
    SpoolDefs::reset();
}
