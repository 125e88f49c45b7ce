/*
 * Translates between the card's codes and the page's lists, and reads the serial-number boxes. The
 * loss list and its code table run in parallel, so an item and its code must move together.
 * SendSteps places a pause between register 54 and the registers that follow.
 */
#include "app/pages/options/DeviceNetRules.h"

#include <algorithm>

#include "app/common/UserDefs.h"
#include "app/common/UtilityFuncs.h"

namespace DeviceNetRules {

namespace {
constexpr std::uint8_t kLossCodes[] = {0, 5, 3, 1, 9, 7};
}

QStringList BaudItems() { return {"125K", "250K", "500K"}; }

QStringList LossItems() {
    return {"Feature Inhibit",          "Stay Put on loss of Bus Comms", "Move Valve to close position",
            "Move Valve to open position", "Operate ESD",                 "Move Valve to defined position"};
}

// Even codes are settled before the search, so 4 gives index 0, which LossCodeForIndex turns back
// into 0, not 4. Code 5 gives index 1; 11 is odd but unlisted and gives -1.
int LossIndexForCode(int code) {
    if (code % 2 == 0) return 0;
    for (int i = 0; i < 6; ++i) {
        if (kLossCodes[i] == code) return i;
    }
    return -1;
}

std::optional<std::uint8_t> LossCodeForIndex(int index) {
    if (index < 0 || index >= 6) return std::nullopt;
    return kLossCodes[index];
}

bool HysteresisAllowed(int hysteresis, int deadband) { return hysteresis <= deadband; }

// Reading stops at the first character that is no hex digit: "12A" gives 0x2A, "1G" gives 1, and
// empty text gives 0. Use CheckHexStr to tell such entries from real ones.
std::uint8_t HexStrToByte(const QString& text) {
    int value = 0;
    for (const QChar c : text.right(2)) {
        const int digit = UtilityFuncs::HexDigitValue(c);
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    return static_cast<std::uint8_t>(value);
}

int CheckHexStr(const QString& text) {
    if (text.size() != 2) return 0;
    for (const QChar c : text) {
        if (c.unicode() > 127 || UtilityFuncs::HexDigitValue(c) < 0) return 0;
    }
    return 255;
}

bool SerialNumberEditable(const QString& userType) {
    return userType == QLatin1String(UserDefs::kWizardType) || userType == QLatin1String(UserDefs::kMakerUser);
}

std::vector<OptionCardWrites::WriteStep> SendSteps() {
    using OptionCardWrites::WriteStep;
    std::vector<WriteStep> steps;
    for (int reg : {49, 50, 51, 52, 53, 54}) steps.push_back(WriteStep::Register(reg));
    steps.push_back(WriteStep::Pause(kSendPauseMs));
    for (int reg : {55, 56, 58, 57, 61, 63, 62, 64, 65, 68, 59, 60}) steps.push_back(WriteStep::Register(reg));
    return steps;
}

}  // namespace DeviceNetRules
