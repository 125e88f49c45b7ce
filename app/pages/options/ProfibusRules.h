#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "app/common/OptionDefs.h"
#include "app/pages/options/MonitorRules.h"
#include "app/pages/options/OptionCardWrites.h"

// The Profibus card page's rules: the loss-of-comms list and its codes, the clamp of fetched
// settings, the address range, Send Settings' registers, and the monitor's registers, lamps and
// test commands.
namespace ProfibusRules {

inline constexpr int kAddressMax = 126;

// --- Loss of bus comms (register 49) ---
QStringList LossItems();
// The list index that shows a code: bit 0 clear gives 0; with bit 0 set bits 1-2 give
// 0 -> 3, 1 -> 2, 2 -> 1, 3 -> 4.
int LossIndexForCode(std::uint8_t code);
// The code stored for a list index (0, 5, 3, 1, 7).
std::uint8_t LossCodeForIndex(int index);

// Send Settings' plain register writes, in order: 58, 57, 53, 50, 51, 52, 56, 49. The channel
// bits of register 55 and, when enabled, the address (54) follow them.
std::vector<OptionCardWrites::WriteStep> SendSteps();
inline constexpr int kChannelRegister = 55;
inline constexpr int kChannelBit = 0;        // set: bus channel 2
inline constexpr int kAddressChangeBit = 1;  // set: address change enabled
inline constexpr int kAddressRegister = 54;
// Register 55 with the bus channel (2 when `second`) or the address change enable set or cleared.
std::uint8_t WithSecondChannel(std::uint8_t flags, bool second);
std::uint8_t WithAddressChange(std::uint8_t flags, bool enabled);

QString ChangeWarningText();
QString SendQuestion();

// --- Monitor ---
inline constexpr int kErrorRegister = 14;    // 14 errors, 15 warnings
inline constexpr int kTorqueRegister = 62;   // 62 torque, 63 position
inline constexpr int kStatusRegister = 59;   // 59, 60, 61 status bits
inline constexpr double kTorqueFullScale = 120;
inline constexpr double kPositionFullScale = 100;

QString StatusLampName(int k);   // 0-23
QString ErrorLampName(int k);    // 0-7
QString WarningLampName(int k);  // 0-7
// Status lamps in the visible part of the window (14 and 16-19 are updated but not seen), and
// the error lamp that is not seen.
bool StatusLampShown(int k);
inline constexpr int kHiddenErrorLamp = 5;
// A warning lamp's text and colour for its bit.
MonitorRules::Lamp WarningLamp(int k, bool set);

// The demand slider's percentage: value / 2.55 formatted "0.0" (127 -> "49.8").
QString DemandText(int sliderValue);

// --- Test commands (register 42 := command, 43 := the position demand) ---
inline constexpr int kCommandRegister = 42;
inline constexpr int kDemandRegister = 43;
enum class TestCommand { Stop, Close, Open, Esd, Position };
struct TestCommandText {
    QString title;
    QString firstLine;
    QString success;
};
// d: the demand text (DemandText), used by the position command.
TestCommandText CommandText(TestCommand command, const QString& d);
std::uint8_t CommandCode(TestCommand command);  // 0 stop, 1 close, 2 open, 3 ESD, 4 position

}  // namespace ProfibusRules
