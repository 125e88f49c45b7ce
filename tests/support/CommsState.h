#pragma once
#include "app/comms/BlockDefsAndFuncs.h"
#include "app/comms/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/config/EEPromDatDefs.h"
#include "app/pages/monitor/SpoolDefs.h"
#include "app/session/GlobalsAndDefs.h"
#include "app/session/PageOpenFlags.h"
#include "app/session/Pages.h"
#include "app/session/ProgramEnd.h"
#include "app/session/SessionState.h"
#include "app/session/UserDefs.h"

// Every piece of shared state the receive path writes, back to its start values.
inline void resetReceiveState() {
    CommDef::reset();
    BlockDefsAndFuncs::reset();
    EEPromDatDefs::reset();
    SpoolDefs::reset();
}

// The session as a fresh start of the program leaves it: the receive state, no link windows, no
// user, no page open, no actuator known.
inline void resetSessionState() {
    resetReceiveState();
    CommsLinks::reset();
    GlobalsAndDefs::reset();
    UserDefs::reset();
    PageOpenFlags::reset();
    SessionState::reset();
    Pages::reset();
    ProgramEnd::reset();
}
