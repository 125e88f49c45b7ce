/*
 * Tells which option card sits on channel 3 or 5, working from a slot word of module bits and a
 * card version. FoundSlots and SettingsSlots build a Slots record from the probe's globals or from
 * held settings, and its members then ask BitOf and KindIn about one channel at a time. The
 * version matters only for the Modbus-type bit, which two kinds share.
 */
#include "app/common/OptionCards.h"

#include "app/common/OptionDefs.h"

namespace OptionCards {

std::int32_t BitOf(Kind kind) {
    switch (kind) {
    case Kind::Trevolant: return OptionTypeBits::Trevolant;
    case Kind::Modbus:
    case Kind::Vesk: return OptionTypeBits::ModbusType;
    case Kind::Profibus: return OptionTypeBits::Profibus;
    case Kind::Corvasc: return OptionTypeBits::CorvascDigital;
    case Kind::DeviceNet: return OptionTypeBits::DeviceNet;
    case Kind::PartTurn: return OptionTypeBits::ZRT;
    }
    return 0;
}

std::optional<Kind> KindIn(std::int32_t slotTypes, std::int16_t modbusCardVersion) {
    // The comparison is for equality, so the word must hold this bit alone. Version 3 gives Vesk;
    // every other version, 0 included, gives Modbus.
    if (slotTypes == OptionTypeBits::ModbusType)
        return modbusCardVersion == ModbusCardVersion::Vesk ? Kind::Vesk : Kind::Modbus;
    // A word of several bits equals no single kind's bit: 1 + 8 = 9 is neither Trevolant nor
    // Profibus and ends as nullopt.
    for (const Kind kind : kKinds)
        if (kind != Kind::Modbus && kind != Kind::Vesk && slotTypes == BitOf(kind)) return kind;
    return std::nullopt;
}

QString NameOf(Kind kind) {
    switch (kind) {
    case Kind::Trevolant: return QStringLiteral("Trevolant card");
    case Kind::Modbus: return QStringLiteral("Modbus card");
    case Kind::Vesk: return QStringLiteral("Vesk option card");
    case Kind::Profibus: return QStringLiteral("Profibus card");
    case Kind::Corvasc: return QStringLiteral("Corvasc card");
    case Kind::DeviceNet: return QStringLiteral("Devicenet card");
    case Kind::PartTurn: return QStringLiteral("ZRT module");
    }
    return {};
}

QString ModuleText(std::int32_t slotTypes, std::int16_t modbusCardVersion) {
    if (const std::optional<Kind> kind = KindIn(slotTypes, modbusCardVersion)) return QStringLiteral("a ") + NameOf(*kind);
    switch (slotTypes) {
    case 0: return QStringLiteral("no option card");
    case OptionTypeBits::Datalogger: return QStringLiteral("a Datalogger option");
    case OptionTypeBits::CorvascAnalog: return QStringLiteral("a Corvasc Analog card");
    case OptionTypeBits::Unrecognised: return QStringLiteral("an unrecognised option");
    default: return QStringLiteral("no option card known");  // no answer, or several modules
    }
}

bool Slots::holds(Kind kind, int channel) const {
    const std::int32_t bit = BitOf(kind);
    // A mask test, unlike the equality in KindIn: word 5 (1 + 4) holds both a Trevolant and a
    // Modbus-type card.
    if ((typesOn(channel) & bit) != bit) return false;
    // KindIn gets the lone bit instead of the channel's word, because it would find no kind in a
    // word such as 5.
    return bit != OptionTypeBits::ModbusType || KindIn(bit, versionOn(channel)) == kind;
}

std::vector<int> Slots::channelsOf(Kind kind) const {
    std::vector<int> channels;
    for (const int channel : {3, 5})
        if (holds(kind, channel)) channels.push_back(channel);
    return channels;
}

namespace {
// Version 0 means not recorded for that channel, so the shared version stands in.
std::int16_t versionOr(std::int16_t recorded, std::int16_t shared) { return recorded != 0 ? recorded : shared; }
}  // namespace

Slots FoundSlots() {
    using namespace OptionDefs;
    return {OptionSlot3Types, OptionSlot5Types, versionOr(OptionSlot3CardVersion, ModbusInstalledType),
            versionOr(OptionSlot5CardVersion, ModbusInstalledType)};
}

Slots SettingsSlots(const OptionCardSettings& s) {
    return {s.FoundSlot3Types, s.FoundSlot5Types, versionOr(s.FoundSlot3CardVersion, s.ModbusSettingsType),
            versionOr(s.FoundSlot5CardVersion, s.ModbusSettingsType)};
}

}  // namespace OptionCards
