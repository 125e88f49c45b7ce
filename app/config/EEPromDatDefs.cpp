/*
 * Holds the images and stream buffers as program-wide globals that start zeroed. The reset
 * function returns them together to that state, so the shared EEStageCount never outlives the
 * bytes it counts in either staging array.
 */
#include "app/config/EEPromDatDefs.h"

namespace EEPromDatDefs {

std::array<std::uint8_t, kImageSize> EEPROMImage{};
std::array<std::uint8_t, kImageSize> EEPROMCompareImage{};
std::array<std::uint8_t, kEEStageSize> EEStage{};
std::int16_t EEStageCount = 0;
DataBlock BlockBuffer{};
bool EEBlockReceived = false;
std::array<std::uint8_t, kToolFileStageSize> ToolFileStage{};
std::array<std::uint8_t, kToolFileBodySize> ToolFileImage{};
bool ToolEEReceived = false;

void reset() {
    EEPROMImage = {};
    EEPROMCompareImage = {};
    EEStage = {};
    EEStageCount = 0;
    BlockBuffer = {};
    EEBlockReceived = false;
    ToolFileStage = {};
    ToolFileImage = {};
    ToolEEReceived = false;
}

}  // namespace EEPromDatDefs
