#pragma once
#include <QString>
#include <cstdint>
#include <span>

#include "app/common/EEPromDatDefs.h"

// The typed requests through which the rest of the program reads and writes the actuator's RAM,
// EEPROM, control registers and option-card registers, reads its software version and the
// part-turn drive's values, and talks to the hand-held setting tool.
//
// Every builder fills a fresh, zeroed 11-byte request (function code in byte 5, parameters in
// bytes 6-9), sends it with ZRfunc (actuator) or STfunc (setting tool) and turns the reply
// buffers of CommDef into its result. A builder returns false when the exchange failed; out
// arguments and shared variables are then left as they were (GetSoftwareVersion says what it
// changes all the same). Where a builder checks the reply's echo, a failed check also gives
// false, although the actuator may have acted on the request.
//
// The files: CommFuncs.cpp (actuator RAM, control registers, EEPROM, software version),
// OptionRequests.cpp (option cards and the part-turn drive), ToolRequests.cpp (setting tool),
// ImageWriters.cpp (text and configuration-image writes).
namespace CommFuncs {

using Byte = std::uint8_t;
using Integer = std::int16_t;
using Long = std::int32_t;

// --- Actuator RAM, control registers, EEPROM (CommFuncs.cpp) ---

// Three bytes of user RAM. Function 0xA0 + address bits 8-11, byte 6 = address bits 0-7.
bool PeekUserRam3Bytes(Integer address, Byte& b0, Byte& b1, Byte& b2);
// Writes three bytes of user RAM (0xB0 + address bits 8-11); true when the actuator answers with
// the three bytes written.
bool PokeUserRam3Bytes(Integer address, Byte b0, Byte b1, Byte b2);
// Writes one byte of user RAM: function 0xC0 below address 0x800, 0xC8 from there; byte 6 =
// address bits 0-7 (the actuator's one-byte poke carries no other address bits).
bool PokeUserRam1Byte(Integer address, Byte value);
// A 16-bit control register (function 0x01); value = reply byte 8 + 256 x byte 9.
bool PeekContRegWord(Byte reg, Long& value);
// Writes a control register with the caller's function: 0x03 plain, 0x05 OR-ing, 0x06 AND-ing.
// True when the actuator answers low, high, 0.
bool PokeContRegWord(Byte reg, Byte low, Byte high, Integer function);
// A request with no parameters (0x10 unprotects the EEPROM, 0x11 protects it).
bool SendSimpleCommand(Byte function);
// Protects the EEPROM again (0x11) after writes, whatever they gave. Over a lost link nothing
// reaches the actuator, so the request is not tried: the command ends at the loss.
void ProtectEeprom();
// Writes two EEPROM bytes at address, address + 1 (function 0x80 + address bit 8); true when the
// actuator answers with the two bytes.
bool PokeEepromTwoBytes(Integer address, Byte b0, Byte b1);

// Asks for the actuator's software version (function 0x0B) and sets MainSoftwareType,
// ActuatorSoftwareVersion and, for generation 4, MainSoftwareVersion. Without an answer the
// type becomes 0 and the texts stay. An unknown version is shown as a warning.
// True when the actuator answered (whether or not its version is one the program knows).
bool GetSoftwareVersion();

// Reads the byte at a user RAM address, sets (set true) or clears one bit 0-7 of it and writes
// it back with PokeUserRam1Byte. A failed read writes nothing and gives false.
bool SetUserRamBit(Integer address, Integer bit, bool set);

// --- Option cards and the part-turn drive (OptionRequests.cpp) ---
// "slot" is the option channel: 5 selects the channel-5 code (channel-3 code + 0x20), any other
// value the channel-3 code, except in the option-EEPROM requests, which accept only 3 and 5.

// Writes an option register with the caller's function (0x33 for a one-byte poke); true when the
// card answers with the value.
bool PokeOption(Byte reg, Byte value, Integer function, Integer slot);
bool PeekOption3Bytes(Byte reg, Byte& b0, Byte& b1, Byte& b2, Integer slot);  // 0x32 / 0x52
bool PeekOption1Byte(Byte reg, Byte& value, Integer slot);                    // 0x31 / 0x51
// Two bytes of an option card's EEPROM (0x37 / 0x57). Any slot but 3 and 5: false, nothing sent.
bool PeekOptionEepromWord(Byte slot, Byte address, Byte& b0, Byte& b1);
// Writes two bytes of an option card's EEPROM (0x38 / 0x58). Any slot but 3 and 5: false,
// nothing sent.
bool PokeOptionEepromWord(Byte slot, Byte address, Byte b0, Byte b1);
// Reads or writes one entry of the option card's parameter block (function 0x3C): sends the
// parameter and the value high byte first; value := reply byte 9 + 256 x byte 10, read as a
// 16-bit two's-complement number.
bool AccessOptionParamBlock(Integer parameter, Integer& value);
// Reads an option register, sets or clears one bit 0-7 of it and writes it back with
// PokeOption(reg, value, 0x33, slot). A failed read writes nothing and gives false.
bool SetOptionBit(Byte reg, Integer bit, bool set, Integer slot);

// The part-turn drive's monitor values (0x59) into ZRTMonSpeed, ZRTMonCurrent, ZRTMonTemperature.
bool QueryZrtMonitor();
// The part-turn drive's status bits (0x5A) into ZRTStatusLow, ZRTStatusHigh.
bool QueryZrtStatus();

// --- Setting tool (ToolRequests.cpp) ---

// A tool command with the caller's function and one value in byte 7 (the tool explorer: 0x80).
bool SendToolCommand(Integer function, Byte value);
// Asks the tool for a stored configuration (0x01). Clears ToolEEReceived first; answered, the
// configuration follows as a "FILE" stream, and once that has come and checked, the image goes to
// EEPROMImage with the answer's version to ImageSoftwareVersion, together, and ToolEEReceived is
// raised (StreamProcessors.h). Not answered, or until then, memory is as it was.
bool ExtractToolEeprom(Integer slot);
// Asks the tool for a stored data log (0x03); it follows as "LOGG" chunks.
bool ExtractToolDatalog(Integer file, Integer block);
// Stores the actuator's configuration in a tool slot (0x05); true when the tool echoes the slot.
bool UploadEepromToTool(Byte slot);
// Announces a program download (0x06) of the 24-bit length b7, b8, b9 (low byte first); true when
// the tool answers 0, 0, 0.
bool StartToolProgramLoad(Byte b7, Byte b8, Byte b9);
bool ReadToolFormat();       // 0x70: ToolFormat, ToolStatus
bool ReadToolDataTable();    // 0x71: ToolConfigSlots, ToolConfigSlotsHigh, ToolDatalogSlots
bool ReadToolProgramFlag();  // 0x72: ToolProgramLoaded
bool ReadToolVersion();      // 0x0B: ToolVersion
// The program header frame "PROG" b4 b5 b6, sent once without waiting.
void SendProgHeader(Byte b4, Byte b5, Byte b6);

// --- Text and configuration-image writes (ImageWriters.cpp) ---

// Writes a text (code page 1252, one byte per character) to EEPROM addresses start, start + 1, ...
// between the unprotect (0x10) and protect (0x11) commands; 0x11 is sent in every case. Shows a
// message and gives false for a start above 0x1FF, a text that does not fit, a text of fewer
// than two characters, and a failed write.
bool WriteEepromString(const QString& text, Integer start);

// Send the bytes first..last of a configuration image (the shared one unless another is given).
// Every byte of the range is written and no byte outside it: when the range does not divide into
// whole requests, the last request is moved back to end at `last`, re-sending bytes of the range. Both stop with false at the first failed
// request; a range outside the image, inverted, or across its two halves gives false with
// nothing sent.
//
// By3: image byte i goes to actuator RAM address i (first below 256) or i - 256 (first 256 or
// more), three bytes a request with PokeUserRam3Bytes. A range of one or two bytes, which no
// three-byte request fits, is sent byte by byte with PokeUserRam1Byte.
bool WriteImageRangeBy3(Integer first, Integer last,
                        const EEPromDatDefs::Image& image = EEPromDatDefs::EEPROMImage);
// By2: image byte i goes to EEPROM address i, two bytes a request with PokeEepromTwoBytes. The
// EEPROM has no one-byte write, so a range of one byte gives false with nothing sent.
bool WriteImageRangeBy2(Integer first, Integer last,
                        const EEPromDatDefs::Image& image = EEPromDatDefs::EEPROMImage);

namespace detail {
// Reply bytes as characters (code page 1252), one per byte: version texts.
QString charsOf(std::span<const std::uint8_t> bytes);
}  // namespace detail

}  // namespace CommFuncs
