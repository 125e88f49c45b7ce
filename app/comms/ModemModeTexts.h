#pragma once
#include <QString>
#include <optional>

// The texts the actuator modem set-up dialog shows for its values.
namespace ModemModeTexts {

// What a mode does, for the description under the mode choice; nothing for a value that is no
// mode (the description then stays as it was).
std::optional<QString> ModeDescription(int mode);

// The disable time in minutes as the dialog shows it: "Never" for 0, "45 mins", "1 min",
// "1 hr : 0 mins", "4 hrs : 15 mins".
QString DisableTimeText(int minutes);

}  // namespace ModemModeTexts
