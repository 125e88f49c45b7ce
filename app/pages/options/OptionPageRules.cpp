#include "app/pages/options/OptionPageRules.h"

#include <QLocale>
#include <cmath>
#include <optional>
#include <vector>

#include "app/common/OptionDefs.h"
#include "app/common/UtilityFuncs.h"
#include "app/config/OptionRegisterMap.h"

namespace OptionPageRules {

namespace {

// The channel from whose card of the kind the fetch leaves the settings: the last channel it
// reads the kind's blocks on (OptionRegisterMap::ChannelsForBlock), when a card of the kind sits
// there. None where the fetch reads no card of the kind, or its blocks last on different channels.
std::optional<int> settingsChannel(OptionCards::Kind kind, const OptionCards::Slots& cards) {
    const std::int32_t bit = OptionCards::BitOf(kind);
    std::optional<int> channel;
    for (const OptionRegisterMap::CardBlock& block : OptionRegisterMap::CardBlocks()) {
        if (block.typeBit != bit) continue;
        // The Modbus-type bit has two blocks: the Modbus card's registers and the Vesk module's words.
        const bool veskWords = block.requiredModbusSettingsType == ModbusCardVersion::Vesk;
        if (bit == OptionTypeBits::ModbusType && veskWords != (kind == OptionCards::Kind::Vesk)) continue;
        const std::vector<int> channels = OptionRegisterMap::ChannelsForBlock(block, cards);
        // The Modbus-type registers are read from a Vesk module too, where no Modbus card is fitted.
        if (channels.empty() || !cards.holds(kind, channels.back())) return std::nullopt;
        if (channel && *channel != channels.back()) return std::nullopt;
        channel = channels.back();
    }
    return channel;
}

}  // namespace

int ReadChannel(OptionCards::Kind kind, const OptionCards::Slots& cards) {
    if (const std::optional<int> channel = settingsChannel(kind, cards)) return *channel;
    return !cards.holds(kind, 3) && cards.holds(kind, 5) ? 5 : 3;
}

int WriteChannel(OptionCards::Kind kind, const OptionCards::Slots& cards) { return ReadChannel(kind, cards); }

bool ReadGivesChannel(OptionCards::Kind kind, int channel, const OptionCards::Slots& cards) {
    return settingsChannel(kind, cards) == channel;
}

QStringList AuxInputItems(int input) {
    static const char* const functions[kAuxInputs] = {"Open", "Close", "Stop", "ESD"};
    const QString function = QString::fromLatin1(functions[(input - 1) & 3]);
    return {QStringLiteral("Report 1 for o/c"), QStringLiteral("Report 1 for s/c"),
            function + QStringLiteral(" on opening contact"), function + QStringLiteral(" on closing contact")};
}

int AuxListIndex(std::uint8_t mask, int input) {
    const auto n = static_cast<std::int16_t>(input);
    return (UtilityFuncs::IsByteBitSet(mask, n - 1) ? 1 : 0) + (UtilityFuncs::IsByteBitSet(mask, n + 3) ? 2 : 0);
}

std::uint8_t AuxMaskWithIndex(std::uint8_t mask, int input, int index) {
    using UtilityFuncs::ClearBit;
    using UtilityFuncs::SetBit;
    const auto n = static_cast<std::int16_t>(input);
    const auto i = static_cast<std::int16_t>(index);
    mask = UtilityFuncs::IsBitSet(i, 0) ? SetBit(mask, n - 1) : ClearBit(mask, n - 1);
    mask = UtilityFuncs::IsBitSet(i, 1) ? SetBit(mask, n + 3) : ClearBit(mask, n + 3);
    return mask;
}

bool CardFitted(OptionCards::Kind kind, const OptionCards::Slots& cards) { return !cards.channelsOf(kind).empty(); }

QString NotFittedAlert() { return QStringLiteral("Option card not fitted - no settings read"); }

QString GetSettingsAlert(std::int16_t fetchResult) {
    switch (fetchResult) {
    case 0:
        return QStringLiteral("ZR Data Retrieved Successfully");
    case 2:
        return QStringLiteral("Comms Error!");
    default:
        // The fetch reports no error number of its own for a failed card read.
        return QStringLiteral("Error: 0");
    }
}

QString NoCardInFileText(OptionCards::Kind kind, const QString& readCommands) {
    return QStringLiteral("The file was not saved: the configuration it would be saved with has no ") + OptionCards::NameOf(kind) +
           QStringLiteral(", so the file would hold none of the settings this window shows. Use ") + readCommands +
           QStringLiteral(" for a configuration with one before saving.");
}

QString TenthsPercentText(int tenths) { return QLocale().toString(tenths / 10.0, 'f', 1) + QLatin1Char('%'); }

QString TenthsPercentGeneralText(int tenths) {
    return QLocale().toString(tenths / 10.0, 'g', 12) + QLatin1Char('%');
}

QString AddressDecimalText(int value) { return QLatin1Char(' ') + QString::number(value); }

}  // namespace OptionPageRules
