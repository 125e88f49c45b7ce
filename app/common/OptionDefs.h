#pragma once
#include <QString>
#include <array>
#include <cstdint>

// Settings of the option cards and of the setting tool, held as named variables.
//
// The settings that an option card keeps in its own registers, and that a configuration file
// carries in its option lines, live together in one record (OptionCardSettings) with one instance,
// OptionDefs::Settings. A file load parses into a copy of that record and assigns it back only
// when the whole load succeeds, so a failed load leaves the settings as they were.
//
// Variables are unsigned bytes unless noted; 16-bit variables are made of two card registers.

// Option-type bits of OptionSlot3Types and OptionSlot5Types: which module the probe found.
namespace OptionTypeBits {
inline constexpr std::int32_t Trevolant = 1;       // analogue positioner ("F")
inline constexpr std::int32_t Datalogger = 2;      // data logger option ("D")
inline constexpr std::int32_t ModbusType = 4;      // Modbus first or second version, or Vesk ("M")
inline constexpr std::int32_t Profibus = 8;        // "N"
inline constexpr std::int32_t CorvascDigital = 16; // two-wire network card, digital ("P")
inline constexpr std::int32_t CorvascAnalog = 32;  // two-wire network card, analogue ("A")
inline constexpr std::int32_t Unrecognised = 64;   // any other letter
inline constexpr std::int32_t NoAnswer = 128;      // the actuator did not answer the probe
inline constexpr std::int32_t DeviceNet = 256;     // "K"
inline constexpr std::int32_t ZRT = 512;           // part-turn drive module, channel 5 only ("Q")
}  // namespace OptionTypeBits

// Card versions held in ModbusSettingsType.
namespace ModbusCardVersion {
inline constexpr std::int16_t Unknown = 0;
inline constexpr std::int16_t First = 1;
inline constexpr std::int16_t Second = 2;
inline constexpr std::int16_t Vesk = 3;  // the Modbus-type card is the Vesk option card
}  // namespace ModbusCardVersion

struct OptionCardSettings {
    // Version of the Modbus-type card (ModbusCardVersion); the Modbus and Vesk lines set it.
    std::int16_t ModbusSettingsType = 0;

    // The option modules these settings go with (OptionTypeBits), on channel 3 and on channel 5:
    // what the probe of the configuration read that filled them found, or what the option lines
    // of the file they were loaded from name. A configuration file is written with these, so it
    // holds the settings with the cards they were read with. They are not the probe record of the
    // actuator now connected (OptionDefs::OptionSlot3Types/5Types), which a new log-in clears while
    // the settings stay; they came with the settings, over the link the settings were read over.
    std::int32_t FoundSlot3Types = 0;
    std::int32_t FoundSlot5Types = 0;
    // The version (ModbusCardVersion) of the Modbus-type card on channel 3 and on channel 5 that
    // came with them; 0 where not known apart, and then ModbusSettingsType says (OptionCards::
    // SettingsSlots). A Modbus card and a Vesk module may sit side by side, one on each channel.
    std::int16_t FoundSlot3CardVersion = 0;
    std::int16_t FoundSlot5CardVersion = 0;
    // The ident of the Modbus-type module on channel 3 that came with them ("OPT_SW_3" of a file).
    QString FoundOptionSoftwareVersion;
    // The option line of channel 3 and of channel 5 of the file they were loaded from, as it stood,
    // where that line's value could not be read (it does not give every byte of its card's
    // layout); empty where the line was read, or nothing was loaded. The settings of
    // that line's card are then not the file's: the variables hold what they held before, which no
    // window shows, sends or files as the file's. A file written from these settings holds the
    // line again as the file gave it, so that it loads again to the same configuration.
    QString UnreadSlot3Line;
    QString UnreadSlot5Line;

    // Analogue positioner.
    std::array<std::uint8_t, 3> TrevolantMainBytes{};  // actuator memory 61-63; [0] is the live Konfig
    std::uint8_t TrevolantInputConfig = 0;
    std::uint8_t TrevolantLossAction = 0;
    std::uint8_t TrevolantLowSetPoint = 0;
    std::uint8_t TrevolantHighSetPoint = 0;
    std::uint8_t TrevolantDeadband = 0;
    std::uint8_t TrevolantMotionInhibit = 0;

    // Two-wire network card, digital.
    std::uint8_t CorvascLowSetPoint = 0;
    std::uint8_t CorvascHighSetPoint = 0;
    std::uint8_t CorvascDeadband = 0;
    std::uint8_t CorvascMotionInhibit = 0;
    std::uint8_t CorvascAddress = 0;
    std::uint8_t CorvascBaudCode = 0;
    std::uint8_t CorvascAuxInputMask = 0;
    std::uint8_t CorvascTorqueFilter = 0;
    std::uint8_t CorvascHysteresis = 0;
    std::uint8_t CorvascPositionDeviation = 0;
    std::uint8_t CorvascPositionUpdateTime = 0;
    std::uint8_t CorvascTorqueDeviation = 0;
    std::uint8_t CorvascTorqueUpdateTime = 0;
    std::array<std::uint8_t, 2> CorvascTravelTimeBytes{};  // [1] high byte (register 158), [0] low (159)

    // Profibus card.
    std::uint8_t ProfibusLossAction = 0;
    std::uint8_t ProfibusLowSetPoint = 0;
    std::uint8_t ProfibusHighSetPoint = 0;
    std::uint8_t ProfibusDeadband = 0;
    std::uint8_t ProfibusMotionInhibit = 0;
    std::uint8_t ProfibusAddress = 0;
    std::uint8_t ProfibusChannelFlags = 0;
    std::uint8_t ProfibusAuxInputMask = 0;
    std::uint8_t ProfibusLossPosition = 0;
    std::uint8_t ProfibusCommsTimeout = 0;
    std::array<std::uint8_t, 2> ProfibusExtraRegisters{};  // registers 72 and 73

    // Part-turn drive module.
    std::array<std::uint8_t, 4> ZRTModuleVersion{};  // ident reply: "Q" and three version characters
    QString ZRTBoardVersion;                         // the same four bytes as characters
    std::uint8_t ZRTType = 0;  // size index 0..4: DEV125, DOV250, DIZ500, VUV1000, VUV2000
    std::uint8_t ZRTSpeed = 0;           // %
    std::uint8_t ZRTSlowSpeed = 0;       // %
    std::uint8_t ZRTRamp = 0;            // ms
    std::uint8_t ZRTSlowRamp = 0;        // ms
    std::uint8_t ZRTPiGain = 0;
    std::uint8_t ZRTPiIntegralTime = 0;

    // Modbus card (first and second version).
    std::uint8_t ModbusLossAction = 0;
    std::uint8_t ModbusLowSetPoint = 0;
    std::uint8_t ModbusHighSetPoint = 0;
    std::uint8_t ModbusDeadband = 0;
    std::uint8_t ModbusMotionInhibit = 0;
    std::uint8_t ModbusAddress = 0;
    std::uint8_t ModbusBaudCode = 0;
    std::uint8_t ModbusAuxInputMask = 0;
    std::uint8_t ModbusLineFormat = 0;
    std::uint8_t ModbusCommsTimeout = 0;
    std::uint8_t ModbusLossPosition = 0;
    std::uint16_t ModbusSlowModeRange = 0;  // registers 60 (low) and 61 (high)
    std::uint8_t ModbusJamTimer = 0;
    std::uint8_t ModbusMoveDetector = 0;
    std::uint8_t ModbusWatchdog = 0;
    std::uint8_t ModbusEsdMode = 0;
    std::uint16_t ModbusAnalogInputMask = 0;  // registers 68 (low) and 67 (high)
    std::uint8_t ModbusHysteresis = 0;

    // Vesk option card: 16-bit words of the module's EEPROM.
    std::uint8_t VeskBusLossAction = 0;
    std::uint8_t VeskBusLowSetPoint = 0;
    std::uint8_t VeskBusHighSetPoint = 0;
    std::uint8_t VeskBusDeadband = 0;
    std::uint8_t VeskBusMotionInhibit = 0;
    std::uint8_t VeskBusAddress = 0;
    std::uint8_t VeskBusBaudCode = 0;
    std::uint8_t VeskBusAuxInputMask = 0;
    std::uint8_t VeskBusLineFormat = 0;
    std::uint8_t VeskBusCommsTimeout = 0;
    std::uint8_t VeskBusLossPosition = 0;
    std::uint16_t VeskBusSlowModeRange = 0;  // word 12
    std::uint8_t VeskBusJamTimer = 0;
    std::uint8_t VeskBusMoveDetector = 0;
    std::uint8_t VeskBusWatchdog = 0;
    std::uint8_t VeskBusFlags = 0;
    std::uint16_t VeskBusRegister19 = 0;
    std::uint8_t VeskBusHysteresis = 0;
    std::array<std::uint8_t, 12> VeskBusTagBytes{};          // words 22-27, low byte first
    std::array<std::uint8_t, 12> VeskBusPnicVersionBytes{};  // words 34-39, low byte first
    std::uint16_t VeskBusActuatorType = 0;           // word 46
    std::uint16_t VeskBusFieldbusType = 0;           // word 47
    std::uint16_t VeskBusPartialStrokePosition = 0;  // word 48
    std::uint16_t VeskBusPartialStrokeTimer = 0;     // word 49
    std::uint16_t VeskBusGsdFlags = 0;               // word 51
    std::uint16_t VeskBusProfibusId = 0;             // word 54
    // Words with no meaning of their own here (0, 28-33, 40-45, 50, 52, 53, 55-63), kept so that
    // a configuration file carries them; indexed by word number, the other entries stay unused.
    std::array<std::uint16_t, 64> VeskBusRawRegisters{};

    // DeviceNet card.
    std::uint8_t DeviceNetLossAction = 0;
    std::uint8_t DeviceNetLowSetPoint = 0;
    std::uint8_t DeviceNetHighSetPoint = 0;
    std::uint8_t DeviceNetDeadband = 0;
    std::uint8_t DeviceNetMotionInhibit = 0;
    std::uint8_t DeviceNetAddress = 0;
    std::uint8_t DeviceNetBaudCode = 0;
    std::uint8_t DeviceNetAuxInputMask = 0;
    std::uint8_t DeviceNetLossPosition = 0;
    std::uint8_t DeviceNetCommsTimeout = 0;
    std::uint16_t DeviceNetSlowModeRange = 0;  // registers 59 (high) and 60 (low)
    std::uint8_t DeviceNetJamTimer = 0;
    std::uint16_t DeviceNetMoveDetector = 0;  // registers 62 (high) and 63 (low)
    std::uint8_t DeviceNetWatchdog = 0;
    std::uint8_t DeviceNetEsdMode = 0;
    std::uint16_t DeviceNetAnalogInputMask = 0;  // registers 66 (high) and 67 (low)
    std::uint8_t DeviceNetHysteresis = 0;
    std::array<std::uint8_t, 4> DeviceNetSerialNumber{};  // low bytes of EEPROM words 21-24

    bool operator==(const OptionCardSettings&) const = default;
};

namespace OptionDefs {

// The option-card settings of the actuator or of the loaded configuration file.
extern OptionCardSettings Settings;

// Option modules found on option channels 3 and 5 (OptionTypeBits); one bit after a probe or load.
// The probe record of the actuator now connected: it decides which cards are read and which pages
// are offered, and into which slot a page may write its card; a new log-in clears it, and a file
// loaded after a probe over the same link leaves it as the probe found it. The cards a file is
// written with are those that came with the settings (Settings.FoundSlot3Types/5Types).
extern std::int32_t OptionSlot3Types;
extern std::int32_t OptionSlot5Types;
extern bool IsZRTActuator;                  // the actuator or the loaded file has the part-turn module
extern std::int16_t ModbusInstalledType;    // card version found by the probe (ModbusCardVersion)
// The version of the Modbus-type card on channel 3 and on channel 5 (ModbusCardVersion), recorded
// with the slot words: by the probe, or by a file that sets the words. 0 where the channel holds
// none, or where the words were set without it (ModbusInstalledType then says: OptionCards::
// FoundSlots). Each channel's card is read, written and offered as what it is.
extern std::int16_t OptionSlot3CardVersion;
extern std::int16_t OptionSlot5CardVersion;
// The part-turn module's ident found by the probe on channel 5: "Q" and three version characters.
// A configuration read copies it, with the card version above, into the settings it reads
// (Settings.ZRTModuleVersion, Settings.ModbusSettingsType); a probe alone leaves the settings held,
// which may be another actuator's, as they are.
extern std::array<std::uint8_t, 4> ZRTModuleIdent;
extern QString TrevolantCardIdent;          // ident of an analogue positioner on channel 3 ("F201")
extern QString OptionSoftwareVersion;       // ident of a Modbus-type card on channel 3 ("M105")
extern QString OptionSlot5SoftwareVersion;  // the same of a Modbus-type card on channel 5 (probe only)

// Part-turn drive monitor and status.
extern std::uint8_t ZRTMonSpeed;
extern std::uint8_t ZRTMonCurrent;
extern std::uint8_t ZRTMonTemperature;
extern std::uint8_t ZRTStatusLow;   // status bits 0-7
extern std::uint8_t ZRTStatusHigh;  // status bits 8-15

// Setting tool.
extern std::uint8_t ToolFormat;
extern std::uint8_t ToolStatus;
extern std::uint8_t ToolConfigSlots;
extern std::uint8_t ToolConfigSlotsHigh;
extern std::uint8_t ToolDatalogSlots;
extern std::int16_t ToolProgramLoaded;  // 1 when the tool holds a program, else 0
extern QString ToolVersion;             // four characters

void reset();

}  // namespace OptionDefs
