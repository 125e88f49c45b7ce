#pragma once
#include "app/session/AlarmDefs.h"
#include "app/session/GlobalsAndDefs.h"
#include "app/session/JumpDat.h"
#include "app/session/Language.h"
#include "app/session/Relays.h"

// The tables the start-up and the language file fill, back to empty as before the first start.
inline void resetStartupTables() {
    language::reset();
    Relays::reset();
    AlarmDefs::reset();
    JumpDat::reset();
    GlobalsAndDefs::reset();
}
