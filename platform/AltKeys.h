#pragma once

class QEvent;
class QObject;

// Alt with a key is a command, never text. A key pressed with Alt (and without Ctrl) that no
// control took as its shortcut (a button's or a label's underlined letter) reaches the control
// with the focus; a text box would type its letter, a drop-down list would select the entry it
// begins. The rule drops such a press at any text box and drop-down list of any window, so a
// locked or absent shortcut types and selects nothing. AltGr (Ctrl+Alt, or the level switch of
// the keyboard's layout) and every key without Alt type as usual.
namespace platform {

// Installs the rule for the whole application. Every program with windows calls it once, after
// creating its application object and before InstallInputGate, so the input gate still sees every
// press first.
void InstallAltKeyRule();

// Whether the rule drops this event for this receiver; its event filter asks this.
bool AltKeyDropped(QObject* receiver, QEvent* event);

}  // namespace platform
