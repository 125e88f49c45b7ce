#pragma once
#include <QString>
#include <array>

namespace Relays {

inline constexpr int kTriggerTextCount = 34;
// The relay trigger names, copied from text-table entries 131 to 164.
extern std::array<QString, kTriggerTextCount> TriggerTexts;

void reset();

}  // namespace Relays
