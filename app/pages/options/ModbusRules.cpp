/*
 * Translates between the Modbus card's register codes and the page's list positions, and decides
 * whether and in what order registers are sent. Results come from the arguments alone. The two
 * version tests are not opposites: types 0 and 3 get the longer lists but not the second version's
 * extra registers. Item order matters, because codes are worked out from positions.
 */
#include "app/pages/options/ModbusRules.h"

#include <cmath>

#include "app/common/OptionDefs.h"

namespace ModbusRules {

QString VersionText(std::int16_t settingsType) {
    return IsSecondVersion(settingsType) ? QStringLiteral("Mark 2") : QStringLiteral("Mark 1");
}

bool IsSecondVersion(std::int16_t settingsType) { return settingsType == ModbusCardVersion::Second; }

bool UsesFirstVersionLists(std::int16_t settingsType) { return settingsType == ModbusCardVersion::First; }

QStringList BaudItems(std::int16_t settingsType) {
    if (UsesFirstVersionLists(settingsType))
        return {"110", "300", "600", "1200", "2400", "4800", "9600", "19K2", "38K4"};
    return {"300", "600", "1200", "2400", "4800", "9600", "19K2", "38K4", "57K6", "115K2"};
}

// "9600" is at 6 in the first version's list and at 5 in the longer one, which has no "110".
int BaudDefaultIndex(std::int16_t settingsType) { return UsesFirstVersionLists(settingsType) ? 6 : 5; }

int BaudIndexForCode(int code, std::int16_t settingsType) {
    // Codes start at 1 here, so 6 gives index 5, "9600"; a code outside 1 to 10 selects the first
    // item.
    if (IsSecondVersion(settingsType)) return (code >= 1 && code <= 10) ? code - 1 : 0;
    // From here the code is the index itself. On the first version 9 and 10 lie past the nine
    // items and give -1.
    if (code > 10) return 0;
    return code < BaudItems(settingsType).size() ? code : -1;
}

std::uint8_t BaudCodeForIndex(int index, std::int16_t settingsType) {
    return static_cast<std::uint8_t>(UsesFirstVersionLists(settingsType) ? index : index + 1);
}

QStringList LossItems(std::int16_t settingsType) {
    QStringList items{"Feature Inhibit", "Stay Put on loss of Bus Comms", "Move Valve to close position",
                      "Move Valve to open position"};
    if (!UsesFirstVersionLists(settingsType)) items << QStringLiteral("Move Valve to Defined position");
    return items;
}

int LossIndexForCode(int code, std::int16_t settingsType) {
    // Tested before the switch, so 2, 4 and 6 also show as "Feature Inhibit", which
    // LossCodeForIndex turns into 0.
    if (code % 2 == 0) return 0;
    switch (code) {
    case 5:
        return 1;
    case 3:
        return 2;
    case 1:
        return 3;
    case 7:
        return IsSecondVersion(settingsType) ? 4 : -1;
    default:
        return -1;
    }
}

std::optional<std::uint8_t> LossCodeForIndex(int index, std::int16_t settingsType) {
    // Same order as LossItems. The count keeps code 7 from the first version, and -1, a list with
    // nothing selected, gives no code.
    static constexpr std::uint8_t codes[] = {0, 5, 3, 1, 7};
    const int count = UsesFirstVersionLists(settingsType) ? 4 : 5;
    if (index < 0 || index >= count) return std::nullopt;
    return codes[index];
}

QStringList ParityItems() { return {"None", "Even", "Odd"}; }
QStringList StopBitItems() { return {"1", "2"}; }

// Bit 0 is the stop-bit index, bits 1 and 2 the parity index: "2" with "Even" is 1 + 2 x 1 = 3,
// which splits back into 1 and 1.
std::uint8_t LineFormat(int stopBitIndex, int parityIndex) {
    return static_cast<std::uint8_t>(stopBitIndex + 2 * parityIndex);
}
int StopBitIndex(std::uint8_t lineFormat) { return lineFormat & 1; }
int ParityIndex(std::uint8_t lineFormat) { return (lineFormat & 6) / 2; }

std::uint16_t SlowModeRangeFromSlider(int value) {
    const int low = value & 0xFF;
    const int high = static_cast<int>(std::nearbyint(value / 256.0)) & 0xFF;
    return static_cast<std::uint16_t>(low | (high << 8));
}

std::optional<SendRefusal> CheckSendAllowed(std::int16_t installedType, std::int16_t settingsType) {
    const QString title = QStringLiteral("ModBus Version Mismatch - not updated!");
    const QString alert = QStringLiteral("ModBus Version Mismatch - not updated");
    if (installedType != settingsType) {
        return SendRefusal{QStringLiteral("ModBus Installed is Type %1 but Kestrix settings are for ModBus Type %2"
                                          " - update not possible")
                               .arg(installedType)
                               .arg(settingsType),
                           title, alert};
    }
    // Both types are equal by now, so the text can name type 3 as the installed one.
    if (settingsType == ModbusCardVersion::Vesk) {
        return SendRefusal{QStringLiteral("ModBus Installed is Type 3, a Vesk option module, which keeps its settings"
                                          " in words - update it from the Vesk Option page; update not possible"),
                           title, alert};
    }
    return std::nullopt;
}

std::vector<OptionCardWrites::WriteStep> SendSteps(std::int16_t settingsType) {
    using OptionCardWrites::WriteStep;
    std::vector<WriteStep> steps;
    // WriteCardRegisters stops at the first failure, so this order decides which registers have
    // already changed by then.
    for (int reg : {49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 68, 67}) steps.push_back(WriteStep::Register(reg));
    if (IsSecondVersion(settingsType)) {
        for (int reg : {59, 60, 61, 62, 63, 65, 66, 69}) steps.push_back(WriteStep::Register(reg));
    }
    return steps;
}

}  // namespace ModbusRules
