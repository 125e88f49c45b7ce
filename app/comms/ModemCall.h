#pragma once
#include <QObject>
#include <QString>

// The telephone call of a modem link, as the serial link window last saw it. Over a modem the
// call is the link: bytes meant for the actuator or the setting tool reach the far end only while
// a call is up (from the modem's CONNECT until the call is ended or lost); without one they would
// go into the modem's command mode and be answered by nothing. Kept here, below the link window,
// so that the link's gate and the core exchange can ask it.
//
// The record starts when the serial link window loads as the modem's (no call yet) and lasts
// until the next log-in, which forgets it: a window closed with Kill Comms leaves a modem link
// with no window to dial from. A call the far end dropped under a logged-in user is a lost link
// (LinkState), told by its own notice.
namespace ModemCall {

// The modem reported a connection and no hang-up or lost carrier has come since.
bool Up();
// On a modem link (not the USB IrDA adaptor) whose link window has loaded since the log-in, no
// call is up: nothing can reach the far end until the user makes one.
bool NoCall();
// The user ended the last call and no dial has been made since: whatever the modem reports
// after it (many modems say NO CARRIER once the line drops), it is not dialled again by itself.
bool EndedByUser();

void NoteModemLinkLoaded();  // the serial link window loaded as the modem's: no call yet
void NoteDialling();         // Dial: a call is being made (a failed one may be redialled)
void NoteConnected();        // CONNECT: a call is up
void NoteHungUp();           // the hang-up string went out
void NoteDropped();          // the carrier went without a hang-up: no call, and no hang-up either
void NoteWindowClosed();     // the modem link window went (Kill Comms): no window to dial from
void Forget();               // a new log-in

// Tells the user, once for the action, that no call is up and how to make one from where they
// are (NoCallText).
void TellUser();
QString NoCallText();
// The log-in window's status lines of a modem link with no call, for the calls the user ended
// (a Disconnect, or Kill Comms); empty in any other state.
QStringList StatusLines();

// Told of each change of the record, so that windows connect with themselves as the context.
class Notifier : public QObject {
    Q_OBJECT
signals:
    void changed();
};
Notifier& notifier();

}  // namespace ModemCall
