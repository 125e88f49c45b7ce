#include "app/config/OptionCardReads.h"

#include <algorithm>
#include <vector>

#include "app/comms/CommFuncs.h"
#include "app/comms/LinkGate.h"
#include "app/config/ActuatorAsKnown.h"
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

// The kind of card whose settings a block read on `channels` fills: the card there. A block of
// another card version than the card there was not read (no channels).
std::optional<OptionCards::Kind> kindOfBlock(const CardBlock& block, const OptionCards::Slots& found,
                                             const std::vector<int>& channels) {
    const std::int16_t version = channels.empty() ? block.requiredModbusSettingsType : found.versionOn(channels.front());
    return OptionCards::KindIn(block.typeBit, version);
}

}  // namespace

bool ReadOptionCards() {
    // The kinds of card whose blocks have all been read: each gets this link's stamp, and only
    // they (a card not fitted keeps the stamp of whatever its settings hold). A kind whose block
    // stops part-way is left out, though blocks of it came before (the Vesk option card's
    // registers come before its words).
    std::vector<OptionCards::Kind> read;
    const auto stampRead = [&read] {
        for (const OptionCards::Kind kind : read) {
            LinkGate::NoteCardRead(kind);
            ActuatorAsKnown::CardRead(kind, OptionDefs::Settings);
        }
    };
    for (const CardBlock& block : CardBlocks()) {
        // The channels are chosen before the block is read; the reads change no slot word or
        // card version.
        const OptionCards::Slots found = OptionCards::FoundSlots();
        const std::vector<int> channels = ChannelsForBlock(block, found);
        const std::optional<OptionCards::Kind> kind = kindOfBlock(block, found, channels);
        for (const int channel : channels) {
            if (!readBlock(block, channel)) {
                if (kind) std::erase(read, *kind);
                stampRead();
                return false;
            }
        }
        if (kind && !channels.empty() && std::ranges::find(read, *kind) == read.end()) read.push_back(*kind);
    }
    stampRead();
    return true;
}

}  // namespace OptionCardReads
