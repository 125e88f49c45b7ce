#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "app/common/EEPromDatDefs.h"

// The value-to-control rules of the configuration page's settings display: where each value
// comes from (the settings variables, or the user-default copy in the configuration image) and
// how a value becomes a control's state. The page applies them to its controls in ShowSettings.
namespace ConfigureShow {

// A value a control cannot take; the display stops at the control that refuses it.
class ShowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr char kShowFailedText[] = "Error Loading Previous Control Data!";

// The values the display reads, from one of its two sources.
struct ShowSource {
    std::array<std::uint8_t, 8> AFUNDat{};
    std::array<std::uint8_t, 8> RelPos{};
    int CLTor = 0;
    int OPTor = 0;
    int Konfig = 0;
    std::int32_t CtrlConfig = 0;
    std::int32_t Clcntrl2 = 0;
    int Konfig2 = 0;
    int InClosePos = 0;
    int InOpenPos = 0;
    int InPreScale = 0;
    int InOnTime = 0;
    int InOffTime = 0;
    int Konfig3 = 0;
    int VeskConfig = 0;
    int SpecialConfig = 0;
    std::int32_t VelanErrorComp = 0;
    int PSStartHigh = 0;         // the high byte of the partial-stroke timeout word
    std::int32_t PSFaultTimeout = 0;
    int PSEndPosition = 0;
};

// The settings variables.
ShowSource currentSource();
// The user-default copy of the configuration image, with the fields it holds no copy of read
// at their own addresses.
ShowSource defaultsSource(const EEPromDatDefs::Image& image);

bool bit(std::int32_t v, int n);

// Relay function byte: the trip-on list position, refused above the 31 list entries.
int tripOnIndex(int afun);
bool normallyClosed(int afun);
// Relay trip position: the scroll value, or none when outside 1..99.
std::optional<int> tripPosition(int relPos);

// Close or open torque: the scroll value and whether the label reads "Prof.", or none when
// the value leaves the control as it was. A profiled value whose remainder is outside 40..100 is
// refused.
struct TorqueShow {
    int value = 0;
    bool profiled = false;
};
std::optional<TorqueShow> torqueShow(int v);
// Open torque 101 or 102: boost; 101 chooses "150% rated", 102 "Stall".
enum class Boost { None, Rated150, Stall };
Boost boostOf(int opTor);

// ESD action from bits 3 and 4: none when both are set.
enum class EsdAction { Close, Open, Stationary };
std::optional<EsdAction> esdAction(std::int32_t ctrlConfig);
int remoteSource(std::int32_t ctrlConfig);  // 0..3 from bits 11 and 12
enum class TwoWire { OpenPriority, ClosePriority, Stationary };
TwoWire twoWire(std::int32_t ctrlConfig);
enum class SettingTool { LocalOnly, RemoteOnly, Disabled };
SettingTool settingTool(std::int32_t clcntrl2);
enum class PowerSupply { ThreePhase, SinglePhase, DirectCurrent };
PowerSupply powerSupply(int konfig2);

// An interrupter position inside the bar's range, else the bar's minimum.
int positionInRange(int v, int minimum, int maximum);
int prescaleShown(int v);  // 2 for 0 and 1
int timeShown(int v);      // 1 for 0

// Text of a number with three decimals, "0.000".
QString threeDecimals(double v);

// Special valve choice; the last of Fetterolf, Velan, Velan reset that is set wins.
enum class SpecialValve { None, Fetterolf, Velan, VelanResetESD };
SpecialValve specialValve(int konfig3, int veskConfig, int specialConfig);

// Partial stroke: none when disabled, else whether it starts at open.
std::optional<bool> partialStrokeStartsOpen(int specialConfig, int psStartHigh);
// The end position shown for the start chosen.
int psEndShown(int e, std::optional<bool> startsOpen);

// Part-turn travel in turns of the output from the open-limit count.
double zrtTurns(double turnsCount, int zrtType);

}  // namespace ConfigureShow
