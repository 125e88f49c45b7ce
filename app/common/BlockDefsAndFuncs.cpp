/*
 * Holds the single copy of the block store and its staging buffer, and empties both together on
 * reset.
 */
#include "app/common/BlockDefsAndFuncs.h"

namespace BlockDefsAndFuncs {

BlockStore BlockDat;
std::array<std::uint8_t, kBlockStageSize> BlockStage{};
std::int16_t BlockStageCount = 0;
bool BlockReceived = false;

void reset() {
    BlockDat = BlockStore{};
    BlockStage = {};
    BlockStageCount = 0;
    BlockReceived = false;
}

}  // namespace BlockDefsAndFuncs
