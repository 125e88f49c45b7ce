#pragma once
#include <QString>
#include <array>
#include <cstdint>

#include "app/comms/LinkGate.h"

// Reading a connected actuator's configuration in one go.
//
// Both functions expect a connected actuator: callers pass the on-line gate (CheckOnline) and
// mark their window busy before calling.

// Result codes of the two fetches.
namespace ConfigFetchResult {
inline constexpr std::int16_t Success = 0;
inline constexpr std::int16_t OptionNotAnswered = 1;  // an option-card request got no answer
inline constexpr std::int16_t BlockFailed = 2;        // an EEPROM block did not arrive whole
}  // namespace ConfigFetchResult

// The whole configuration: the software version (MainSoftwareType, SettingsVersion), the option
// probe (CheckOptions, with its dialog), the cards it found kept with the option settings
// (FoundSlot3Types/5Types, with the modules' idents) and the part-turn flag (IsZRTActuator: the
// module answered), the fitted option cards' registers into OptionDefs::Settings, the four EEPROM
// blocks into EEPROMImage, the identification, note and nameplate texts, and the settings
// variables unpacked from the image. On success SettingsLoaded is set and the link gate notes the
// settings and the image as read. CommsBusy is set for the length of the call and clear on every
// return.
//
// The configuration is taken into memory only once it is read whole: a fetch that fails or is cut
// off part of the way leaves memory as it was before it began (MemoryKept: the image, the
// versions, the option settings with the cards found, a card line a file did not give and the
// settings variables, the part-turn flag, the texts, and every stamp of them), and a window
// opened afterwards holds what it would have held before. What the probe found stays the record
// of the actuator now connected (OptionSlot3Types/5Types), and what was read whole of it stays
// known of that actuator (ActuatorAsKnown).
//
// Results and who reports them:
//   0  success.
//   1  an option-card request got no answer. Nothing is shown here: the caller reports it.
//      The EEPROM is not read.
//   2  the software version request got no answer, or an EEPROM block failed. The fetch
//      itself has shown the message box ("Failed fetching configuration from actuator - no
//      answer to the software version request", or "... - Error: 0" for a block), once memory is
//      back as it was; the caller must not show a second box for it (a status line such as the
//      main menu's "Comms Error!" is fine). Without the version nothing further is asked: no
//      option probe, no block.
// After 1 or 2 SettingsLoaded keeps its value and SuppressChangeNotice is cleared.
std::int16_t FetchActuatorConfig();

// The light variant of the virtual nameplate: the four EEPROM blocks into EEPROMImage, then the
// identification, note and nameplate texts. 0 on success; 2 when a block failed, at once and
// without any message (the caller reports it), memory's image as it was. Touches no option word, settings variable,
// SettingsVersion, SettingsLoaded or CommsBusy; the link gate notes the image (alone) as read.
std::int16_t FetchEEPROMStrings();

// The identification texts, the user notes and the manufacturing data (the nameplate text) read
// from EEPROMImage into GetAndSaveSettings, with the bytes they were made from; `whenEmpty` stands
// for manufacturing data that holds nothing. `from` is where the image's bytes came from: the
// link gate keeps it as the texts' origin (LinkGate::Read::TextAreas). The fetches above end with
// it, and every load of a configuration file into the image.
void ReadImageTexts(const QString& whenEmpty, LinkGate::Origin from);
