/*
 * Sends card registers one at a time and copies the written values into another settings record.
 * Both paths find a register's byte through registerByte, so they agree on where it is kept.
 * WriteCardRegisters talks to the card; the Take functions change only the settings passed to
 * them. Vesk words are looked up separately, by word number. The one piece of shared state is the
 * pause hook.
 */
#include "app/pages/options/OptionCardWrites.h"

#include "app/common/UtilityFuncs.h"
#include "app/comms/CommFuncs.h"
#include "app/config/OptionRegisterMap.h"

namespace OptionCardWrites {

namespace {

constexpr CommFuncs::Integer kOptionOneBytePoke = 0x33;

// Created on first use and empty until set, so Pause waits on the clock by default.
PauseHook& pauseHook() {
    static PauseHook hook;
    return hook;
}

// The card's block of byte registers in the register map (for bit 4 the Modbus card's, not the
// Vesk module's words).
const OptionRegisterMap::CardBlock* registerBlock(std::int32_t cardBit) {
    // Several blocks can carry the same type bit; the kind of the first read tells the
    // byte-register block apart. The empty test must come before front().
    for (const auto& block : OptionRegisterMap::CardBlocks()) {
        if (block.typeBit != cardBit || block.reads.empty()) continue;
        if (block.reads.front().request == OptionRegisterMap::OptionRequest::Peek3Bytes) return &block;
    }
    return nullptr;
}

// Where the read of register `reg` of the card with this bit stores its byte; nothing when the map
// has no variable for it.
std::optional<SettingByte> registerByte(std::int32_t cardBit, int reg) {
    const auto* block = registerBlock(cardBit);
    if (!block) return std::nullopt;
    for (const auto& read : block->reads) {
        // A three-register read holds r, r+1, r+2; a one-register read only r.
        int last = 0;
        if (read.request == OptionRegisterMap::OptionRequest::Peek3Bytes)
            last = 2;
        else if (read.request != OptionRegisterMap::OptionRequest::Peek1Byte)
            continue;
        // Offset into the read: a three-register read at 52 covers 52 to 54, so register 54 gives
        // k = 2.
        const int k = reg - read.registerOrAddress;
        if (k < 0 || k > last) continue;
        // The register is read but its byte is not kept, so there is no value to write or update.
        if (read.bytes[std::size_t(k)].isDiscarded()) return std::nullopt;
        return read.bytes[std::size_t(k)];
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::uint8_t> RegisterValue(std::int32_t cardBit, int reg, const OptionCardSettings& settings) {
    const auto byte = registerByte(cardBit, reg);
    if (!byte) return std::nullopt;
    return byte->read(settings);
}

void TakeRegister(std::int32_t cardBit, int reg, std::uint8_t value, OptionCardSettings& to) {
    if (const auto byte = registerByte(cardBit, reg)) byte->write(to, value);
}

void TakeVeskWord(int word, std::uint16_t value, OptionCardSettings& to) {
    for (const auto& block : OptionRegisterMap::CardBlocks()) {
        if (block.requiredModbusSettingsType != ModbusCardVersion::Vesk) continue;
        for (const auto& read : block.reads) {
            if (read.request != OptionRegisterMap::OptionRequest::EepromWord || read.registerOrAddress != word) continue;
            // Low byte first: 0x1234 stores 0x34, then 0x12.
            read.bytes[0].write(to, std::uint8_t(value & 0xFF));
            read.bytes[1].write(to, std::uint8_t(value >> 8));
        }
    }
}

// Takes every step as written and knows nothing of a WriteOutcome, so after a sequence that failed
// part way it would also copy registers the card never took.
void TakeWritten(std::int32_t cardBit, const std::vector<WriteStep>& steps, const OptionCardSettings& from,
                 OptionCardSettings& to) {
    for (const WriteStep& step : steps) {
        if (step.isPause()) continue;
        if (const auto value = RegisterValue(cardBit, step.reg, from)) TakeRegister(cardBit, step.reg, *value, to);
    }
}

WriteOutcome WriteCardRegisters(std::int32_t cardBit, const std::vector<WriteStep>& steps, int channel,
                                const OptionCardSettings& settings) {
    WriteOutcome outcome;
    for (const WriteStep& step : steps) {
        if (step.isPause()) {
            Pause(step.pauseMs);
            continue;
        }
        const auto value = RegisterValue(cardBit, step.reg, settings);
        // A register without a variable ends the sequence as a failure before anything is sent for
        // it, whereas TakeWritten skips it. The value is tested first, so it is never dereferenced
        // when empty.
        if (!value || !CommFuncs::PokeOption(static_cast<CommFuncs::Byte>(step.reg), *value, kOptionOneBytePoke,
                                             static_cast<CommFuncs::Integer>(channel))) {
            outcome.ok = false;
            outcome.failedRegister = step.reg;
            return outcome;
        }
        // Pauses are not counted: a failure on the third register leaves 2 here.
        ++outcome.written;
    }
    return outcome;
}

void setPauseHook(PauseHook hook) { pauseHook() = std::move(hook); }

void Pause(int ms) {
    if (pauseHook())
        pauseHook()(ms);
    else
        UtilityFuncs::WaitMs(ms);
}

}  // namespace OptionCardWrites
