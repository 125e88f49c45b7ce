/*
 * Carries out the engineering tools as single requests or as loops of small reads. The two dump
 * reads fill a local array step by step and hand it over only once the whole loop has succeeded,
 * so a caller gets a full dump or nothing. Clearing the settings works on the settings store alone
 * and sends no request.
 */
#include "app/config/EepromPageTools.h"

#include <algorithm>

#include "app/comms/CommFuncs.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/EepromWrites.h"
#include "platform/SettingsStore.h"

namespace EepromPageTools {
namespace {

constexpr std::uint8_t kDefaultsFunction = 0x0D;
constexpr std::uint8_t kLoadFactoryDefaults = 0xFD;

}  // namespace

bool SetEepromType(std::uint8_t value) {
    return EepromWrites::WithEepromUnprotected(
        [value] { return CommFuncs::PokeUserRam1Byte(kEepromTypeAddress, value); });
}

bool LoadFactoryDefaults() {
    FuncRequest request = MakeRequest(kDefaultsFunction, kLoadFactoryDefaults);
    return ZRfunc(request);
}

std::optional<std::array<std::uint8_t, EepromDumps::kRamDumpBytes>> ReadRam(const BeforeRead& beforeRead) {
    constexpr int kStep = EepromDumps::kRamBytesPerRead;
    // The last read, at 2046, brings one byte past the dump's end: room for it.
    std::array<std::uint8_t, EepromDumps::kRamDumpBytes + kStep - 1> buffer{};
    for (int a = 0; a < EepromDumps::kRamDumpBytes; a += kStep) {
        // The callback may be left out: calling an empty std::function would throw, so it is
        // tested first.
        if (beforeRead) beforeRead(a);
        const auto i = std::size_t(a);
        if (!CommFuncs::PeekUserRam3Bytes(CommFuncs::Integer(a), buffer[i], buffer[i + 1], buffer[i + 2]))
            return std::nullopt;
    }
    std::array<std::uint8_t, EepromDumps::kRamDumpBytes> ram{};
    // Drops the spare bytes: the read at 2046 fills indexes 2046 to 2048, and the dump ends at
    // 2047.
    std::copy_n(buffer.begin(), ram.size(), ram.begin());
    return ram;
}

std::optional<std::array<EepromDumps::OptionWord, EepromDumps::kOptionEepromWords>> ReadOptionEeprom(
    int channel, const BeforeRead& beforeRead) {
    std::array<EepromDumps::OptionWord, EepromDumps::kOptionEepromWords> words{};
    for (int w = 0; w < EepromDumps::kOptionEepromWords; ++w) {
        if (beforeRead) beforeRead(w);
        // Taken by reference, so the read puts both parts of the word straight into the array.
        EepromDumps::OptionWord& word = words[std::size_t(w)];
        if (!CommFuncs::PeekOptionEepromWord(CommFuncs::Byte(channel), CommFuncs::Byte(w), word.first, word.second))
            return std::nullopt;
    }
    return words;
}

void ClearRegistry() {
    for (const char* section : kClearedSections) platform::DeleteSetting(QString::fromLatin1(section));
}

}  // namespace EepromPageTools
