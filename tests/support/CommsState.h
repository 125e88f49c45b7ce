#pragma once
#include "app/session/UserFile.h"
#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/CommDef.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkState.h"
#include "app/common/EEPromDatDefs.h"
#include "app/common/SpoolDefs.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/session/Pages.h"
#include "app/session/ProgramEnd.h"
#include "app/common/SessionState.h"
#include "app/common/UserDefs.h"

// Every piece of shared state the receive path writes, back to its start values.
inline void resetReceiveState() {
    CommDef::reset();
    LinkState::reset();
    LinkGate::resetToStart();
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
    UserDefs::resetUserTable();
    PageOpenFlags::reset();
    SessionState::reset();
    Pages::reset();
    ProgramEnd::reset();
    LinkState::reset();
}

// No configuration known: the settings variables, the fetched texts, the option cards, the
// images and the software versions back to their start values.
inline void resetConfigurationState() {
    ConfigControlSettings::reset();
    GetAndSaveSettings::reset();
    GetAndSaveSettings::resetFetchedTexts();
    OptionDefs::reset();
    EEPromDatDefs::reset();
    GlobalsAndDefs::reset();
}

// A test that puts settings in memory itself, where a user would have read them (Get Settings),
// says that they came over the link now up, so that the pages' Sends take them. (The torque
// calibration window keeps the origin of its values itself: its own Get or Load gives it.) The
// option cards' settings count as read with them, and the slot words (whatever the test puts in
// them) as the probe record of this link.
inline void settingsReadOverThisLink() {
    LinkGate::NoteRead(LinkGate::Read::Settings);
    LinkGate::NoteRead(LinkGate::Read::EepromImage);
    LinkGate::NoteRead(LinkGate::Read::TextAreas);
    for (const OptionCards::Kind card : OptionCards::kKinds) LinkGate::NoteCardRead(card);
    LinkGate::NoteCardsFound();
}
