#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/pages/options/OptionCardWrites.h"

// The DeviceNet card page's rules: its lists, the 16-bit slider values, the hysteresis check,
// the serial-number boxes and who may change them, and what Send Settings writes in which order.
namespace DeviceNetRules {

inline constexpr int kAddressMin = 0;
inline constexpr int kAddressMax = 63;
inline constexpr int kSixteenBitMax = 1000;  // slow-mode range and movement detector, 0.1 %
inline constexpr int kBaudDefaultIndex = 1;  // "250K"
inline constexpr int kSendPauseMs = 1000;    // between the address and the baud rate

QStringList BaudItems();  // index = code
QStringList LossItems();
// The loss list's index for a code: even codes "Feature Inhibit", 1, 3, 5, 7, 9 their items;
// -1 leaves the list as it is.
int LossIndexForCode(int code);
std::optional<std::uint8_t> LossCodeForIndex(int index);

// Send is refused while the hysteresis exceeds the deadband; equal values are accepted.
bool HysteresisAllowed(int hysteresis, int deadband);

// The serial-number boxes: a box's byte is the value of its last two characters read as hex;
// CheckHexStr gives 255 for exactly two hex digits, else 0.
std::uint8_t HexStrToByte(const QString& text);
int CheckHexStr(const QString& text);
// Only the maker's staff ("Tazmek" and the wizard) may change the serial number.
bool SerialNumberEditable(const QString& userType);
// The EEPROM word of serial-number box k (0-3).
inline constexpr int SerialNumberWord(int box) { return 21 + box; }

// Send Settings' order: 49-54, the pause, then 55, 56, 58, 57, 61, 63, 62, 64, 65, 68, 59, 60.
std::vector<OptionCardWrites::WriteStep> SendSteps();

}  // namespace DeviceNetRules
