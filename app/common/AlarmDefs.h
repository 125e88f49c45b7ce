#pragma once
#include <QString>
#include <array>

namespace AlarmDefs {

inline constexpr int kAlarmNameCount = 25;
// Fixed English names of the status signals; they do not come from the language file.
extern std::array<QString, kAlarmNameCount> AlarmNames;

void SetAlarmNames();
void reset();

}  // namespace AlarmDefs
