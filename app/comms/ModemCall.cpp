#include "app/comms/ModemCall.h"

#include <QStringList>

#include "app/common/CommDef.h"
#include "platform/MsgBox.h"

namespace ModemCall {
namespace {
// Why no call is up, which decides what the user is told and whether a NO CARRIER redials.
enum class State {
    None,      // no modem link window since the log-in: not a modem link as far as is known
    NoCall,    // the modem link window is up and no call: never dialled, or a dial that failed,
               // or a call that dropped with nobody logged in over it
    Up,        // the modem reported a connection (CONNECT)
    HungUp,    // the user ended the call (Disconnect, or the hang-up before the window closes)
    Closed,    // the modem link window was closed (Kill Comms) and not loaded again
};

State& state() {
    static State s = State::None;
    return s;
}

void set(State s) {
    if (state() == s) return;
    state() = s;
    emit notifier().changed();
}

bool modemLink() { return CommDef::LinkMode == 2 && !CommDef::UsbIrdaMode; }

const QString kNothingSent = QStringLiteral(", so nothing can be sent to the actuator or the setting tool.");
}  // namespace

Notifier& notifier() {
    static Notifier n;
    return n;
}

bool Up() { return state() == State::Up; }

bool NoCall() { return modemLink() && state() != State::None && state() != State::Up; }

bool EndedByUser() { return state() == State::HungUp || state() == State::Closed; }

void NoteModemLinkLoaded() { set(State::NoCall); }

void NoteDialling() {
    if (state() != State::Up) set(State::NoCall);
}

void NoteConnected() { set(State::Up); }

void NoteHungUp() { set(State::HungUp); }

void NoteDropped() {
    if (state() == State::Up) set(State::NoCall);
}

void NoteWindowClosed() {
    if (state() != State::None) set(State::Closed);
}

void Forget() { set(State::None); }

QString NoCallText() {
    switch (state()) {
    case State::HungUp:
        return QStringLiteral("No modem call is up: the call was ended with Disconnect") + kNothingSent +
               QStringLiteral("\r\n\r\nDial from the Communications window to make a new call, then try again.");
    case State::Closed:
        return QStringLiteral("No modem call is up: the Communications window was closed with Kill Comms") +
               kNothingSent +
               QStringLiteral("\r\n\r\nLog In again on the log-in page: it opens the Communications window, "
                              "from which you Dial a new call. Then try again.");
    default: break;
    }
    return QStringLiteral("No modem call is up") + kNothingSent +
           QStringLiteral("\r\n\r\nDial from the Communications window to make a call, then try again.");
}

void TellUser() { platform::TellActionFailed(NoCallText(), QStringLiteral("No Modem Call"), platform::MsgIcon::Exclamation); }

QStringList StatusLines() {
    switch (state()) {
    case State::HungUp:
        return {QStringLiteral("No modem call: ended with Disconnect"),
                QStringLiteral("Dial from the Communications window for a new call.")};
    case State::Closed:
        return {QStringLiteral("No modem call: the Communications window was closed"),
                QStringLiteral("Log In again for a new call.")};
    default: return {};
    }
}

}  // namespace ModemCall
