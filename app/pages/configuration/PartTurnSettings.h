#pragma once
#include "app/common/NumberEntry.h"
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/common/OptionDefs.h"

// The part-turn drive module's settings page without its window: which registers a Send writes,
// how a typed ramp or controller value is read, and how the monitor values read.
namespace PartTurnSettings {

inline constexpr int kChannel = 5;  // the drive module sits on option channel 5
inline constexpr int kTypeCount = 5;
inline constexpr int kLargestType = 4;  // VUV2000, which cannot run below half speed

// The size types in list order (index = ZRTType).
const QStringList& TypeNames();

struct RegisterWrite {
    int reg;
    std::uint8_t value;
    bool operator==(const RegisterWrite&) const = default;
};

// What a Send writes, in order: type (55), speed (54) and slow speed (57), and for the "Wizard"
// user type the ramps (56, 58) and the controller settings (59, 60).
std::vector<RegisterWrite> SendPlan(const OptionCardSettings& s, bool wizard);
// The registers of `plan` into the module's settings, as a read of them stores them.
void PutWritten(const std::vector<RegisterWrite>& plan, OptionCardSettings& s);

// The module's settings as a page has them: each value the page shows, and none where it has
// none to give (a value its fill could not show and the user has not chosen since, a type not
// chosen, the Wizard's values for another user type). A value it has none of goes as the
// configuration it is put into holds it: as read or loaded.
struct Shown {
    std::optional<std::uint8_t> type, speed, slowSpeed, ramp, slowRamp, piGain, piIntegralTime;
};
// Writes every value `shown` has into `s`, leaving the others as they are.
void Put(const Shown& shown, OptionCardSettings& s);

// Writes the plan with one-byte option pokes on channel 5; the first write the module does not
// echo ends it (the registers before it stay written). True when every write was echoed.
bool Send(const std::vector<RegisterWrite>& plan);

// The lowest speed the type may run at, in percent.
int SpeedMinimum(int zrtType);

// A typed ramp or controller value: a whole number 0..255 (the ramps shown with " ms" after it,
// which may stay); any other text is refused, so that nothing is sent.
NumberEntry::Rule ByteRule(const QString& box, const QString& unit = QString());
std::optional<std::uint8_t> ByteValue(const QString& text, const NumberEntry::Rule& rule);

// The monitor boxes: "40  %", "4.00  A" (the current byte is a 255th of 20 A), "35  C".
QString SpeedText(std::uint8_t speed);
QString CurrentText(std::uint8_t current);
QString TemperatureText(std::uint8_t temperature);

}  // namespace PartTurnSettings
