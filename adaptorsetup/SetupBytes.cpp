/*
 * Turns the window's choices into the adaptor's three setting bytes and back, with pure functions
 * that share only the header's masks and time-code table.
 */
#include "adaptorsetup/SetupBytes.h"

namespace adaptor {

std::uint8_t composeHostByte(int rateIndex, int dsrBit, int ctsBit) {
    return std::uint8_t((rateIndex | dsrBit | ctsBit) & kHostMask);
}

std::uint8_t composeDiscoveryByte(std::optional<int> timeChoice, int slotBit, int modeBit) {
    int code = kDiscoveryTimeCodes[kDefaultTimeChoice];
    // A missing, negative or too large index keeps 144; index 4 gives 248, and with both flags 248
    // | 1 | 2 = 251.
    if (timeChoice && *timeChoice >= 0 && *timeChoice < int(kDiscoveryTimeCodes.size()))
        code = kDiscoveryTimeCodes[std::size_t(*timeChoice)];
    return std::uint8_t((code | slotBit | modeBit) & kDiscoveryMask);
}

std::uint8_t composeProtocolByte(int protocolIndex) { return std::uint8_t(protocolIndex & kProtocolMask); }

HostSettings decodeHostByte(std::uint8_t h) {
    return {h & 7, (h & kIgnoreDsrBit) != 0, (h & kIgnoreCtsBit) != 0};
}

DiscoverySettings decodeDiscoveryByte(std::uint8_t d) {
    DiscoverySettings settings;
    settings.secondaryOnly = (d & kSecondaryOnlyBit) == kSecondaryOnlyBit;
    settings.oneSlot = (d & kOneSlotBit) == kOneSlotBit;
    const int code = d & kTimeCodeMask;
    // 0xCB masks to 200, found at index 3; 0x08 matches nothing and leaves the default of 2.
    for (std::size_t i = 0; i < kDiscoveryTimeCodes.size(); ++i)
        if (kDiscoveryTimeCodes[i] == code) settings.timeChoice = int(i);
    return settings;
}

int decodeProtocolByte(std::uint8_t p) { return p & kProtocolMask; }

}  // namespace adaptor
