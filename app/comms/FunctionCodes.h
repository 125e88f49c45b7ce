#pragma once
#include <QString>
#include <cstdint>
#include <optional>

#include "app/comms/ReplyDecoder.h"

// The function-code table of the actuator and setting-tool protocol: which log
// label a reply's function code (byte 6) and sub-code (byte 7) carry, and which reply buffers of
// CommDef the reply's data fills on top of ReplyBytes.
namespace FunctionCodes {

// The actuator's default password, which the label of function 0x16 names as two hex digits.
// Its value is not known here; until it is known the label shows "??" in its
// place ("SET_PASSWD_TO_?? 16"). Setting the byte here is the only change needed.
inline constexpr std::optional<std::uint8_t> kActuatorDefaultPassword = std::nullopt;

// The label that lookups give for a reply the table does not name.
inline constexpr char kUnnamed[] = "unnamed";

// What the decoder does with an accepted reply of this function.
enum class Outcome {
    Named,     // log the label, fill the buffers of `route`, raise datawaiting
    Unknown,   // raise datawaiting, then log the unrecognised-reply line
    Dropped,   // 0x29 with a sub-code other than 0x00-0x02: nothing at all
    FlagOnly,  // 0x01, 0x03, 0x05, 0x70 with a source other than 1 or 2: raise datawaiting only
};

// The buffers a named reply fills besides ReplyBytes.
enum class Route {
    Nothing,      // label only
    ReplyData,    // ReplyData 0-2 = bytes 8-10 (three-byte replies)
    ReplyData4,   // ReplyData4 0-3 = bytes 7-10 (four-byte replies)
    ReplyWord,    // ReplyWord = byte 8 + 256 x byte 9, ReplyWordBytes 0-1 = bytes 8-9
    WordBytes,    // ReplyWordBytes 0-1 = bytes 8-9 only
    PredefBlock,  // PredefBlock 0-26 = bytes 7-33, only from a buffer of at least 34 bytes
};

struct Entry {
    Outcome outcome = Outcome::Unknown;
    QString label;  // the log label; kUnnamed unless outcome is Named
    Route route = Route::Nothing;
};

// The table entry for function `code` with sub-code `subCode` (byte 7; only 0x0D, 0x0E, 0x29 and
// 0xEA look at it), from `source` (kFromActuator or kFromTool; only 0x01, 0x03, 0x05 and 0x70 look
// at it), as shown on the log of the window `labels` (only 0x3B and 0x5B differ).
Entry Lookup(std::uint8_t code, std::uint8_t subCode, std::int16_t source, LogLabels labels = LogLabels::SerialLink);

// Only the label: the function's log label, or "unnamed".
QString Label(std::uint8_t code, std::uint8_t subCode, std::int16_t source, LogLabels labels = LogLabels::SerialLink);

// The text of a status byte other than 0x59 ("ZR reports: ..."); an empty text for 0x59.
QString StatusText(std::uint8_t status);

}  // namespace FunctionCodes
