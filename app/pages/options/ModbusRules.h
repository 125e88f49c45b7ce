#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/pages/options/OptionCardWrites.h"

// The Modbus card page's rules: its lists by card version, how register codes and list items map
// onto each other, the line format, the address range and what Send Settings writes.
//
// Card versions (ModbusSettingsType): 1 first version ("Mark 1"), 2 second version ("Mark 2"),
// 3 the Vesk option module, 0 none known. The page uses the first version's lists only for 1,
// and the second version's fill rules and extra registers only for 2.
namespace ModbusRules {

inline constexpr int kAddressMin = 1;
inline constexpr int kAddressMax = 247;

// "Mark 2" for the second version, "Mark 1" for any other.
QString VersionText(std::int16_t settingsType);
// The version whose layout, fill rules and Send registers the page uses: 2 or 1.
bool IsSecondVersion(std::int16_t settingsType);
// The first version's lists only for settings of the first version.
bool UsesFirstVersionLists(std::int16_t settingsType);

QStringList BaudItems(std::int16_t settingsType);
int BaudDefaultIndex(std::int16_t settingsType);  // "9600"
// The baud list's index for a register code; -1 leaves the list as it is.
int BaudIndexForCode(int code, std::int16_t settingsType);
// The register code the baud list's index stands for.
std::uint8_t BaudCodeForIndex(int index, std::int16_t settingsType);

QStringList LossItems(std::int16_t settingsType);
// The loss list's index for a loss action code: even codes index 0, 5, 3, 1 (and 7 on the
// second version) their items; -1 leaves the list as it is.
int LossIndexForCode(int code, std::int16_t settingsType);
// The code of a loss list index; nothing for an index without a code.
std::optional<std::uint8_t> LossCodeForIndex(int index, std::int16_t settingsType);

QStringList ParityItems();
QStringList StopBitItems();
// Register 57: stop-bit index + 2 x parity index.
std::uint8_t LineFormat(int stopBitIndex, int parityIndex);
int StopBitIndex(std::uint8_t lineFormat);
int ParityIndex(std::uint8_t lineFormat);  // 3 for formats 6 and 7, which have no item

// The slow-mode range registers from the slider: register 60 (low byte) = value And 255,
// register 61 (high byte) = value / 256 rounded, And 255.
std::uint16_t SlowModeRangeFromSlider(int value);

// Why Send Settings must not write, or nothing when it may: the card found by the probe and the
// settings held must be the same version, and a Vesk option module (version 3) keeps its settings
// in words, which this page's byte writes would corrupt.
struct SendRefusal {
    QString message;
    QString title;
    QString alert;
};
std::optional<SendRefusal> CheckSendAllowed(std::int16_t installedType, std::int16_t settingsType);

// Send Settings' registers in order: 49-58, the analogue pair 68 then 67, and on the second
// version 59, 60, 61, 62, 63, 65, 66, 69.
std::vector<OptionCardWrites::WriteStep> SendSteps(std::int16_t settingsType);

}  // namespace ModbusRules
