#pragma once
#include <array>
#include <cstdint>

// The data-logger page's own requests to the actuator: the relay settings that go into a data-log
// file, the stroke time constant, and clearing the data logger.
namespace DatalogRequests {

// The eight relay contact settings: S1-S4 from RAM 44-47, S5-S8 from RAM 52-55. Stops at the
// first failed read (the settings read so far are kept) with the message "Error in
// 'GetRelaySettings' 0"; false then.
bool GetRelaySettings(std::array<std::uint8_t, 8>& settings);

// What a downloaded data-log file's header needs from the actuator, in this order: the relay
// settings, the software version and a fresh clock pair. Stops at the first read that fails
// (each has reported its own fault); false then, and the download must not go on: a file with
// an unknown version, zeroed relays or a stale clock would pass for a good one.
bool ReadDownloadHeader(std::array<std::uint8_t, 8>& relaySettings);

// The stroke time constant at RAM 35; false (value unchanged) without an answer.
bool ReadStrokeTimeConstant(std::uint8_t& value);

enum class ClearOutcome {
    Cleared,
    SendFailed,       // the clear request was not answered: nothing further sent
    UnprotectFailed,  // the unprotect command was not answered (protect still sent)
    PokeFailed,       // the stroke time constant could not be written back (protect still sent)
    FramFailed,       // Zero All's SRAM fill was not answered (protect still sent, message shown)
    ProtectFailed,    // all went through but the protect command was not answered
};
// Clears the data logger (function 0x2B sent raw), then writes the stroke time constant back to
// RAM 35 between the unprotect (0x10) and protect (0x11) commands. With alsoFram the SRAM fill
// (0x2F 7F 7F 00 00) goes before the protect command. The first step without an answer ends the
// clearing; once the unprotect has been sent (even unanswered, it may have reached the actuator)
// the protect command always follows. A failed SRAM fill shows "Failed to Clear FRAM" after the
// protect command; every other failure is left to the caller's status line.
ClearOutcome ClearDatalog(std::uint8_t strokeTimeConstant, bool alsoFram);

}  // namespace DatalogRequests
