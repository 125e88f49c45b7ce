#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The kinds of option card whose settings the system reads, shows, files and writes, told apart
// as the option probe tells them: by the module's bit in a slot word (OptionTypeBits) and, for
// the Modbus-type modules, by the card version (ModbusCardVersion).
namespace OptionCards {

enum class Kind {
    Trevolant,  // analogue positioner
    Modbus,     // Modbus card, first or second version
    Vesk,       // Vesk option card (a Modbus-type module of version 3)
    Profibus,
    Corvasc,    // two-wire network card, digital
    DeviceNet,
    PartTurn,   // the part-turn drive module, channel 5 only
};
inline constexpr std::array<Kind, 7> kKinds{Kind::Trevolant, Kind::Modbus,    Kind::Vesk,    Kind::Profibus,
                                            Kind::Corvasc,   Kind::DeviceNet, Kind::PartTurn};

// The kind's bit in a slot word.
std::int32_t BitOf(Kind kind);

// The kind of card with settings that a slot word holds (one module, as a probe leaves it), with
// the Modbus-type card's version; none for no module, a module without settings, no answer, or a
// word of several bits.
std::optional<Kind> KindIn(std::int32_t slotTypes, std::int16_t modbusCardVersion);

// The card's name as the user reads it: "Modbus card", "ZRT module".
QString NameOf(Kind kind);

// What a slot word says is fitted, with its article: "a Modbus card", "a Corvasc Analog card",
// "no option card".
QString ModuleText(std::int32_t slotTypes, std::int16_t modbusCardVersion);

}  // namespace OptionCards
