#pragma once
#include <QString>
#include <array>

namespace JumpDat {

inline constexpr int kJumpConditionCount = 40;
// Entry k names bit k of the 40 status bits of the live status record.
extern std::array<QString, kJumpConditionCount> JumpConditionNames;

void SetJumpConditionNames();
void reset();

}  // namespace JumpDat
