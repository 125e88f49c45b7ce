#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "app/common/OptionCards.h"
#include "app/config/OptionSettingByte.h"

// Which register of which option card holds which setting: the data that the configuration fetch
// walks, card block by card block, to fill OptionDefs::Settings. The reads themselves are the
// fetch's.
namespace OptionRegisterMap {

// The requests that read option settings. Each answers three data bytes.
enum class OptionRequest {
    Peek3Bytes,     // PeekOption3Bytes: registers r, r+1, r+2
    Peek1Byte,      // PeekOption1Byte: register r (only the first byte is used)
    EepromWord,     // PeekOptionEepromWord: word r of the card's EEPROM, low byte then high byte
    UserRam3Bytes,  // PeekUserRam3Bytes: actuator memory a, a+1, a+2 (the same on either channel)
};

// Function code of a request on option channel 3 or 5: channel 5 is the channel-3 code + 0x20.
// The actuator memory read is 0xA0 plus bits 8-11 of the address, whatever the channel.
std::uint8_t FunctionCode(OptionRequest request, int channel, int registerOrAddress);

// One request and where its answer bytes go (discarded where the card's byte is not kept).
struct RegisterRead {
    OptionRequest request;
    int registerOrAddress;  // register, EEPROM word number or actuator address
    std::array<SettingByte, 3> bytes;
};

// How a card block finds its channel.
enum class ChannelRule {
    FirstFitted,  // channel 3 when OptionSlot3Types has the bit, else 5 when OptionSlot5Types has it
    Channel5Only, // the part-turn module: channel 5 when OptionSlot5Types has the bit
    EachFitted,   // the Vesk words: every channel that has the bit, channel 3 first
};

struct CardBlock {
    const char* name;           // for logs and test output
    std::int32_t typeBit;       // OptionTypeBits
    ChannelRule rule;
    std::int16_t requiredModbusSettingsType;  // the block is read only at this card version; 0: any
    std::vector<RegisterRead> reads;          // in the order they are sent
    bool thenZrtQueries;  // followed by QueryZrtMonitor and QueryZrtStatus
};

// All card blocks in the order the fetch reads them: two-wire network, analogue positioner,
// Profibus, part-turn module, Modbus-type registers, Vesk words, DeviceNet.
const std::vector<CardBlock>& CardBlocks();

// The channels (3, 5) on which a block is read for the given probe results, in reading order;
// empty when the block is skipped. A channel counts for a block of one card version (the Vesk
// words) only when its own card is of that version. The Modbus-type registers, read at every
// card version, are read from a Modbus card where a channel holds one, so that with a Modbus card
// and a Vesk module side by side they are the Modbus card's; else from the first channel with the
// bit.
std::vector<int> ChannelsForBlock(const CardBlock& block, const OptionCards::Slots& cards);

// The settings bytes of Vesk option card word w (0..63) as the card's word holds them: the low and
// the high byte. A word without a variable, or whose high byte means nothing, gives discarded
// there. Both the word reads and the configuration file's Vesk line are built from this.
struct WordBytes {
    SettingByte low;
    SettingByte high;
};
WordBytes VeskWordBytes(int w);

}  // namespace OptionRegisterMap
