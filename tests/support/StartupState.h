#pragma once
#include "app/common/AlarmDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/JumpDat.h"
#include "app/common/Language.h"
#include "app/common/Relays.h"

// The tables the start-up and the language file fill, back to empty as before the first start.
inline void resetStartupTables() {
    language::reset();
    Relays::reset();
    AlarmDefs::reset();
    JumpDat::reset();
    GlobalsAndDefs::reset();
}
