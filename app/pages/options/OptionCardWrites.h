#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/common/OptionDefs.h"

// Writing an option card's settings register by register, as Send Settings does on every
// byte-register card page.
//
// The byte each register takes comes from the card's register map (the same table the
// configuration fetch reads with), so a register is written with exactly the variable it is read
// into. Every write is a one-byte option poke (0x33, 0x53 on channel 5) and counts only when the
// card echoes the value. The first write that fails ends the sequence: the registers before it
// stay written, nothing is rolled back. These writes go to the option card, not to the actuator's
// configuration memory, so no unprotect/protect bracket is needed around them.
namespace OptionCardWrites {

// One step of a write sequence: a register, or a pause with window events running.
struct WriteStep {
    int reg = -1;
    int pauseMs = 0;
    static WriteStep Register(int r) { return {r, 0}; }
    static WriteStep Pause(int ms) { return {-1, ms}; }
    bool isPause() const { return reg < 0; }
};

// The byte of the card's register map for register `reg` of the card with this bit
// (OptionTypeBits; bit 4 means the byte-register Modbus card), or nothing when the map has no
// variable for it.
std::optional<std::uint8_t> RegisterValue(std::int32_t cardBit, int reg, const OptionCardSettings& settings);

struct WriteOutcome {
    bool ok = true;
    int failedRegister = -1;  // the register whose write was not echoed
    int written = 0;          // registers written before the end
};

// What a read gives after the steps' registers were written from `from`: each register's byte,
// as RegisterValue takes it from `from`, stored into `to` where the read of that register stores
// it. Pauses and registers without a variable change nothing.
void TakeWritten(std::int32_t cardBit, const std::vector<WriteStep>& steps, const OptionCardSettings& from,
                 OptionCardSettings& to);
// The same for one register written with `value` (by a page's own button).
void TakeRegister(std::int32_t cardBit, int reg, std::uint8_t value, OptionCardSettings& to);
// The same for word `word` of the Vesk option module written with `value`: where the module's word
// read stores its low and high byte.
void TakeVeskWord(int word, std::uint16_t value, OptionCardSettings& to);

// Writes the steps in order on the channel (3 or 5) from the settings given.
WriteOutcome WriteCardRegisters(std::int32_t cardBit, const std::vector<WriteStep>& steps, int channel,
                                const OptionCardSettings& settings);

// The pause between writes: waits with window events running. Tests install a hook that records
// the pause instead of waiting on the clock; an empty hook restores the wait.
using PauseHook = std::function<void(int ms)>;
void setPauseHook(PauseHook hook);
void Pause(int ms);

}  // namespace OptionCardWrites
