#include "app/config/OptionCardReads.h"

#include "app/comms/CommFuncs.h"
#include "app/common/OptionDefs.h"
#include "app/config/OptionRegisterMap.h"

namespace OptionCardReads {

namespace {

using namespace OptionRegisterMap;

// One read on the given channel; the answer's three bytes, or false when the card was silent.
bool send(const RegisterRead& read, int channel, std::array<std::uint8_t, 3>& bytes) {
    const auto reg = static_cast<std::uint8_t>(read.registerOrAddress);
    switch (read.request) {
    case OptionRequest::Peek3Bytes:
        return CommFuncs::PeekOption3Bytes(reg, bytes[0], bytes[1], bytes[2], std::int16_t(channel));
    case OptionRequest::Peek1Byte:
        return CommFuncs::PeekOption1Byte(reg, bytes[0], std::int16_t(channel));
    case OptionRequest::EepromWord:
        return CommFuncs::PeekOptionEepromWord(std::uint8_t(channel), reg, bytes[0], bytes[1]);
    case OptionRequest::UserRam3Bytes:
        // Actuator memory: the same whatever the card's channel.
        return CommFuncs::PeekUserRam3Bytes(std::int16_t(read.registerOrAddress), bytes[0], bytes[1], bytes[2]);
    }
    return false;
}

bool readBlock(const CardBlock& block, int channel) {
    for (const RegisterRead& read : block.reads) {
        std::array<std::uint8_t, 3> bytes{};
        if (!send(read, channel, bytes)) return false;
        for (std::size_t i = 0; i < bytes.size(); ++i) read.bytes[i].write(OptionDefs::Settings, bytes[i]);
    }
    if (block.thenZrtQueries) return CommFuncs::QueryZrtMonitor() && CommFuncs::QueryZrtStatus();
    return true;
}

}  // namespace

bool ReadOptionCards() {
    for (const CardBlock& block : CardBlocks()) {
        // The channels are chosen before the block is read; the reads change no slot word or
        // card version.
        const std::vector<int> channels = ChannelsForBlock(block, OptionDefs::OptionSlot3Types,
                                                           OptionDefs::OptionSlot5Types,
                                                           OptionDefs::Settings.ModbusSettingsType);
        for (const int channel : channels) {
            if (!readBlock(block, channel)) return false;
        }
    }
    return true;
}

}  // namespace OptionCardReads
