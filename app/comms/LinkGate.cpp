#include "app/comms/LinkGate.h"

#include <array>

#include "app/common/OptionDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/comms/LinkState.h"
#include "platform/MsgBox.h"

namespace LinkGate {
namespace {
constexpr std::size_t kReads = std::size_t(Read::EepromImage) + 1;  // the last kind
// For each kind of data, whether it was read over the link now up. A log-in (LinkState::Clear)
// forgets it all.
std::array<bool, kReads>& readOn() {
    static std::array<bool, kReads> read{};
    return read;
}
}  // namespace

bool Pass() {
    if (!UtilityFuncs::CheckOnline()) return false;
    if (!LinkState::Lost()) return true;
    LinkState::TellUser();
    return false;
}

UserWait::UserWait() : lostBefore_(LinkState::Lost()) {}

bool UserWait::Pass() const {
    if (LinkState::Lost() && !lostBefore_) return false;
    return LinkGate::Pass();
}

bool Confirm(const QString& text, platform::MsgButtons buttons, const QString& title, platform::MsgIcon icon,
             int defaultButton, platform::MsgResult go) {
    const UserWait wait;
    return platform::MsgBox(text, buttons, title, icon, defaultButton) == go && wait.Pass();
}

void NoteRead(Read what) { readOn()[std::size_t(what)] = true; }

bool ReadOverThisLink(Read what) { return readOn()[std::size_t(what)]; }

void NoteFilledFrom(Read into, Read from) { readOn()[std::size_t(into)] = ReadOverThisLink(into) && ReadOverThisLink(from); }

void NoteOverwritten(Read what) { readOn()[std::size_t(what)] = false; }

QString ReadBeforeSendingText(Read what) {
    // Each kind names the commands of the window that sends it, as their buttons say.
    QString read;
    switch (what) {
    case Read::Settings: read = QStringLiteral("Get Settings (or Load a configuration file)"); break;
    case Read::TorqueCalibration: read = QStringLiteral("Get Calibration Values (or Load Calibration Values)"); break;
    case Read::EepromImage: read = QStringLiteral("Get data (or Load a configuration file)"); break;
    }
    return QStringLiteral("Nothing has been read since the last Log In or call, and the actuator now connected may "
                          "not be the one the settings shown came from. Use ") +
           read + QStringLiteral(" before sending.");
}

bool PassToSend(Read what) {
    if (!Pass()) return false;
    if (ReadOverThisLink(what)) return true;
    platform::MsgBox(ReadBeforeSendingText(what), platform::MsgButtons::Ok, platform::messageTitle(),
                     platform::MsgIcon::Exclamation);
    return false;
}

void reset() {
    readOn().fill(false);
    // Which option cards the last scan found is the earlier actuator's as well.
    OptionDefs::OptionSlot3Types = 0;
    OptionDefs::OptionSlot5Types = 0;
}

}  // namespace LinkGate
