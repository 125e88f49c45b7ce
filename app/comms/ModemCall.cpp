#include "app/comms/ModemCall.h"

#include "app/common/CommDef.h"
#include "platform/MsgBox.h"

namespace ModemCall {
namespace {
enum class State { None, Up, HungUp };
State& state() {
    static State s = State::None;
    return s;
}
}  // namespace

bool Up() { return state() == State::Up; }

bool HungUp() { return state() == State::HungUp && CommDef::LinkMode == 2 && !CommDef::UsbIrdaMode; }

void NoteConnected() { state() = State::Up; }

void NoteHungUp() { state() = State::HungUp; }

void NoteDropped() {
    if (state() == State::Up) state() = State::None;
}

void Forget() { state() = State::None; }

QString NoCallText() {
    return QStringLiteral("No modem call is up: the call was ended with Disconnect, so nothing can be sent to the "
                          "actuator or the setting tool.\r\n\r\nDial from the Communications window to make a new "
                          "call, then try again.");
}

void TellUser() { platform::TellActionFailed(NoCallText(), QStringLiteral("No Modem Call"), platform::MsgIcon::Exclamation); }

}  // namespace ModemCall
