#pragma once
#include <QString>
#include <array>
#include <cstdint>

namespace JumpDat {

inline constexpr int kJumpConditionCount = 40;
// Entry k names bit k of the 40 status bits of the live status record.
extern std::array<QString, kJumpConditionCount> JumpConditionNames;

// The status bit whose changes the event monitor's playback jumps to; kNoJumpBit for none.
inline constexpr std::int16_t kNoJumpBit = 999;
extern std::int16_t JumpBit;

void SetJumpConditionNames();
void reset();

}  // namespace JumpDat
