#pragma once
#include <array>
#include <cstdint>

#include "app/comms/BlockDefsAndFuncs.h"

// The configuration image (the actuator's 512-byte EEPROM, index = EEPROM address) and the
// staging of the streams that carry it: "EPROM" blocks from the actuator and the setting tool's
// "FILE" message.
namespace EEPromDatDefs {

inline constexpr int kImageSize = 512;
extern std::array<std::uint8_t, kImageSize> EEPROMImage;
extern std::array<std::uint8_t, kImageSize> EEPROMCompareImage;

inline constexpr int kEEStageSize = 256;
extern std::array<std::uint8_t, kEEStageSize> EEStage;  // "EPROM" bytes being gathered
// Bytes staged in EEStage, and also in ToolFileStage: the two streams share the count.
extern std::int16_t EEStageCount;
extern DataBlock BlockBuffer;  // the last "EPROM" block
extern bool EEBlockReceived;

inline constexpr int kToolFileStageSize = 541;
inline constexpr int kToolFileBodySize = 524;  // four blocks of 131 bytes
extern std::array<std::uint8_t, kToolFileStageSize> ToolFileStage;
extern std::array<std::uint8_t, kToolFileBodySize> ToolFileImage;
extern bool ToolEEReceived;

void reset();

}  // namespace EEPromDatDefs
