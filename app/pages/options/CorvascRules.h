#pragma once
#include "app/common/NumberEntry.h"
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/common/OptionDefs.h"
#include "app/pages/options/OptionCardWrites.h"

// The two-wire network card page's rules: the value labels of its sliders, the range checks of
// its fill, what the controls store when the page collects them, the address boxes, Send
// Settings' registers, and the monitor's parameters and lamps.
namespace CorvascRules {

inline constexpr int kAddressMax = 240;
inline constexpr int kBaudCodeMax = 4;
inline constexpr int kBaudDefaultIndex = 3;  // "1200"
inline constexpr int kTravelTimeMax = 1000;

QStringList BaudItems();  // codes 0-4

// --- Value labels ---
QString LowHighText(int v);         // "40%"
QString TenthsText(int v);          // deadband, hysteresis: "5.0%"
QString MotionInhibitText(int v);   // "5s"
QString TravelTimeText(int v);      // "30s"
QString TorqueFilterText(int v);    // "None", "17", "Max"
QString PositionDeviationText(int v);  // 0-4 "Inhibit", else v x 100 / 255 "20.0%"
QString PositionUpdateText(int v);  // 0-9 "Inhibit", else "10s"
QString TorqueDeviationText(int v); // 0-4 "Inhibit", else tenths "0.5%"
QString TorqueUpdateText(int v);    // 0-4 "Inhibit", else "5min"

// --- The fill's range checks ---
enum class Field {
    LowSetPoint,
    HighSetPoint,
    MotionInhibit,
    Address,
    BaudCode,
    TorqueFilter,
    Hysteresis,
    PositionDeviation,
    PositionUpdateTime,
    TorqueDeviation,
    TorqueUpdateTime,
    TravelTimeHighByte,
    TravelTime,
};
// The box a held value gives when the page shows it, or nothing when its control shows it.
std::optional<QString> ShowError(Field field, int value);
// The setting a field holds, as the page names it ("Low-Point").
QString FieldName(Field field);

// The travel time from the register pair (high x 256 + low) and back.
int JoinTravelTime(std::uint8_t high, std::uint8_t low);
std::array<std::uint8_t, 2> SplitTravelTime(int seconds);  // [0] low (159), [1] high (158)

// --- Collecting the controls into the settings ---
struct Controls {
    int lowSet = 0, highSet = 100, deadband = 50, motionInhibit = 5;
    int address = kAddressMax, baudIndex = kBaudDefaultIndex;
    int torqueFilter = 5, hysteresis = 50;
    int positionDeviation = 51, positionUpdate = 10, torqueDeviation = 50, torqueUpdate = 5;
    int travelTime = 30;
};
// Stores the controls into the two-wire network settings; the aux-input byte is left alone.
// Slider positions that stand for "Inhibit" store 0.
void Collect(const Controls& c, OptionCardSettings& s);

// --- Address boxes ---
// The decimal and the hex address box take 0-240 whole, nothing else.
NumberEntry::Rule AddressRule();
NumberEntry::Rule AddressHexRule();

// --- Send Settings ---
// The fifteen registers, in order: 50-56, 67, 68, 112, 113, 117, 118, 158, 159.
std::vector<OptionCardWrites::WriteStep> SendSteps();
inline constexpr int kReadBackRegister = 53;  // gives 53, 54 (address), 55 (baud code)

// --- Monitor ---
inline constexpr std::array<int, 4> kMonitorParameters{0x200, 0x300, 0x400, 0x501};
QString AlarmLampName(int bit);
QString StatusLampName(int bit);
// The status lamps from top to bottom by bit number.
inline constexpr std::array<int, 16> kStatusLampOrder{0, 1, 8, 9, 2, 3, 4, 5, 6, 7, 10, 13, 11, 12, 14, 15};

}  // namespace CorvascRules
