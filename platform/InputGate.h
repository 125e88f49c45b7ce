#pragma once

class QEvent;
class QObject;
class QWidget;

// The input gate. The program has one thread, and its waits let window events run (PumpEvents and
// every wait built on it: WaitMs, the exchange's steps, the modem's and the IrDA link's waits).
// While such a wait runs, the command that waits is still under way: user input that could start
// another command inside it (mouse clicks, keys and shortcuts, the wheel, the close box) is refused
// for every window that was already open when the wait began. Windows opened during the wait (a
// message box, a dialog the command shows) take input as usual, and so do controls marked with
// KeepUsableInWaits. Timers, replies and painting are not held back.
namespace platform {

// Brackets every event-running wait with the gate. Every program with windows calls it once, after
// creating its application object.
void InstallInputGate();

// Marks a control, or a whole window, whose input stays usable during waits (usable true) or
// takes the mark away again: one that only stops or watches what runs (a Run button while it
// says Stop, a self-closing alert, the entries of a request loop that reads them between
// requests).
void KeepUsableInWaits(QWidget* widget, bool usable = true);

// For a wait on the user's action in another window (the log-in waiting for the modem call that
// the user dials from the Communications panel): while this object lives, a wait that begins at
// the current depth leaves `window` usable. Waits nested in that one (the dial's own) refuse its
// input again, so the panel still runs one command at a time.
class UsableInNextWait {
public:
    explicit UsableInNextWait(QWidget* window);
    ~UsableInNextWait();
    UsableInNextWait(const UsableInNextWait&) = delete;
    UsableInNextWait& operator=(const UsableInNextWait&) = delete;
};

// Whether the gate refuses this event for this receiver now; its event filter asks this.
bool InputRefused(QObject* receiver, QEvent* event);

// How many event-running waits are in progress (nested ones counted).
int WaitDepth();

}  // namespace platform
