#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/config/EepromDumps.h"

// The requests behind the EEPROM page's engineering tools: the EEPROM type byte, the factory
// defaults, the RAM and option EEPROM reads for the dumps, and clearing the program's settings.
namespace EepromPageTools {

// The EEPROM type byte: actuator RAM address 36 (image byte 292).
inline constexpr int kEepromTypeAddress = 36;
inline constexpr std::uint8_t kHalfProtected = 0x00;
inline constexpr std::uint8_t kFullyProtected = 0xFF;

// Unprotects the EEPROM (0x10), writes the type byte and protects it again (0x11, in every case).
// True when the actuator answered the write.
bool SetEepromType(std::uint8_t value);

// Asks the actuator to load its factory defaults (function 0x0D with 0xFD). True when answered.
bool LoadFactoryDefaults();

// Called before each read with the address or word number about to be read.
using BeforeRead = std::function<void(int)>;

// User RAM 0-2047, three bytes a read (683 reads at 0, 3, ..., 2046). Nothing when a read fails.
std::optional<std::array<std::uint8_t, EepromDumps::kRamDumpBytes>> ReadRam(const BeforeRead& beforeRead = {});

// Words 0-127 of the option card's EEPROM on channel 3 or 5. Nothing when a read fails (a
// channel other than 3 or 5, or no card there, fails at the first word).
std::optional<std::array<EepromDumps::OptionWord, EepromDumps::kOptionEepromWords>> ReadOptionEeprom(
    int channel, const BeforeRead& beforeRead = {});

// The sections of the settings store that "Clear Registry" deletes. The live-status file
// settings ("Spool Settings") are kept.
inline constexpr std::array<const char*, 5> kClearedSections = {"Comms", "Alarms", "Config", "User Information",
                                                                "Options"};
// Deletes those sections; one that does not exist is passed over.
void ClearRegistry();

}  // namespace EepromPageTools
