#pragma once
#include <QString>

// The telephone call of a modem link, as the serial link window last saw it: made (the modem's
// CONNECT), or ended by the program's own hang-up (the user's Disconnect). Kept here, below the
// link window, so that the link's gate can ask it: over a modem whose call was hung up, bytes meant
// for the actuator or the setting tool would go into the modem's command mode and be answered by
// nothing. A call the far end dropped is not recorded as hung up: that is a lost link (LinkState).
//
// The record lives as long as the link window that made the call: the window's unload and a new
// log-in forget it.
namespace ModemCall {

// The modem reported a connection and no hang-up or lost carrier has come since.
bool Up();
// On a modem link (not the USB IrDA adaptor), the call was hung up by the program (Disconnect)
// and no new call has come up since: nothing can reach the far end until the user dials.
bool HungUp();

void NoteConnected();  // CONNECT: a call is up
void NoteHungUp();     // the hang-up string went out
void NoteDropped();    // the carrier went without a hang-up: no call, and no hang-up either
void Forget();         // the link window that made the call went, or a new log-in

// Tells the user, once for the action, that no call is up and that Dial makes one.
void TellUser();
QString NoCallText();

}  // namespace ModemCall
