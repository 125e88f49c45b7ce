#pragma once

// The option-card reads of the configuration fetch: the fitted cards' registers and EEPROM words
// into OptionDefs::Settings, card block by card block in the order of the register map, each on
// the channel that the slot words (OptionSlot3Types, OptionSlot5Types) and each channel's card
// version give it (OptionCards::FoundSlots). The part-turn module's block ends with its monitor and status
// queries.
namespace OptionCardReads {

// Sends the reads of every fitted card. Stops at the first request without an answer and gives
// false: the settings read before it keep their new values, the rest their old ones. True when
// every read was answered, and also when no card with registers is fitted. Each kind of card
// read whole gets this link's stamp (LinkGate::NoteCardRead); no other card's stamp changes.
bool ReadOptionCards();

}  // namespace OptionCardReads
