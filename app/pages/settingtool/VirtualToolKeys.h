#pragma once
#include "app/common/NumberEntry.h"
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The virtual setting tool's buttons and key codes, and how the actuator's display bytes are
// drawn. Buttons 0-6 send key codes (Down, Across, Decrease, Increase, Enter, Close, Open);
// button 7 is the maker's logo, which sends nothing.
namespace VirtualToolKeys {

inline constexpr int kButtons = 8;
inline constexpr int kKeyButtons = 7;
inline constexpr int kLogoButton = 7;
inline constexpr int kCloseButton = 5;
inline constexpr int kOpenButton = 6;
inline constexpr int kKeyOffset = 30000;  // a key press arrives as a press at x = 30000 + key code

struct Button {
    const char* description;
    int left, right, top, bottom;  // hot spot in twips on the tool picture, bounds exclusive
    int keyCode;                   // numeric keypad key (Windows virtual-key code), 0 for none
    std::uint8_t mask;
};
const std::array<Button, kButtons>& Buttons();

// The button at a point of the tool picture (twips), else the button of the key code a point
// at x = 30000 + key code stands for; -1 for none.
int HitTestToolButton(int x, int y);

// The ten hex digits of the key code for button `button` pressed with `firstKey` selected (-1
// for none): a single button "F" b "0001" mask "10"; Down with Across "F700010310"; any other
// pair "FF0001", the two masks ORed, "10". "NULL" for an entry that holds no code.
QString KeyCode(int button, int firstKey);

// The code as sent the c-th time in one press: sends 1-4 carry it unchanged; from the fifth on
// the repeat byte (hex digits 5-6) rises with the step min(9, (c - 1) div 4) from its own
// starting value.
QString CodeForSend(const QString& code, int sendCount);

// Ticks of the 50 ms timer between two sends: 1100 ms with a first key selected, else 800 ms.
int RepeatPeriodTicks(bool firstKeySelected, int timerIntervalMs);

// Two upper-case hex digits.
QString TwoCharHex(std::uint8_t value);
// The password box takes one byte in hex digits, 00 to FF, and nothing else.
NumberEntry::Rule PasswordRule();
std::optional<std::uint8_t> PasswordValue(const QString& text);

// The live status record's display bytes as drawn: segment i of a digit is lit for bit i (bit 7
// is not drawn); the LEDs by their flag bits.
bool SegmentLit(std::uint8_t digit, int segment);
struct LedState {
    bool green, yellow, red, secondRed;  // shpLed(0), (1), (2), (3)
};
LedState LedsOf(std::uint8_t ledFlags);

}  // namespace VirtualToolKeys
