#pragma once
#include "app/common/OptionDefs.h"

// Hand-made option-card settings shared by the option-line and register-map tests. Each setting
// of a register card holds its own register number (register 0x31 holds 0x31), so a line or a
// read that takes a byte from the wrong register, or in the wrong order, shows at once. Every
// record holds only its own card's settings.
namespace OptionCardSamples {

inline OptionCardSettings trevolant() {
    OptionCardSettings s;
    s.TrevolantInputConfig = 0x30;
    s.TrevolantLossAction = 0x31;
    s.TrevolantLowSetPoint = 0x32;
    s.TrevolantHighSetPoint = 0x33;
    s.TrevolantDeadband = 0x34;
    s.TrevolantMotionInhibit = 0x35;
    return s;
}

// Registers 49 to 58 of a Modbus card; both card versions carry these.
inline void modbusCommon(OptionCardSettings& s) {
    s.ModbusLossAction = 0x31;
    s.ModbusLowSetPoint = 0x32;
    s.ModbusHighSetPoint = 0x33;
    s.ModbusDeadband = 0x34;
    s.ModbusMotionInhibit = 0x35;
    s.ModbusAddress = 0x36;
    s.ModbusBaudCode = 0x37;
    s.ModbusAuxInputMask = 0x38;
    s.ModbusLineFormat = 0x39;
    s.ModbusCommsTimeout = 0x3A;
}

inline OptionCardSettings modbusFirst() {
    OptionCardSettings s;
    s.ModbusSettingsType = ModbusCardVersion::First;
    modbusCommon(s);
    return s;
}

inline OptionCardSettings modbusSecond() {
    OptionCardSettings s;
    s.ModbusSettingsType = ModbusCardVersion::Second;
    modbusCommon(s);
    s.ModbusLossPosition = 0x3B;
    s.ModbusSlowModeRange = 0x3D3C;  // registers 61 (high) and 60 (low)
    s.ModbusJamTimer = 0x3E;
    s.ModbusMoveDetector = 0x3F;
    s.ModbusWatchdog = 0x41;
    s.ModbusEsdMode = 0x42;
    s.ModbusAnalogInputMask = 0x4344;  // registers 67 (high) and 68 (low)
    s.ModbusHysteresis = 0x45;
    return s;
}

inline OptionCardSettings profibus() {
    OptionCardSettings s;
    s.ProfibusLossAction = 0x31;
    s.ProfibusLowSetPoint = 0x32;
    s.ProfibusHighSetPoint = 0x33;
    s.ProfibusDeadband = 0x34;
    s.ProfibusMotionInhibit = 0x35;
    s.ProfibusAddress = 0x36;
    s.ProfibusChannelFlags = 0x37;
    s.ProfibusAuxInputMask = 0x38;
    s.ProfibusLossPosition = 0x39;
    s.ProfibusCommsTimeout = 0x3A;
    return s;
}

inline OptionCardSettings corvasc() {
    OptionCardSettings s;
    s.CorvascLowSetPoint = 0x32;
    s.CorvascHighSetPoint = 0x33;
    s.CorvascDeadband = 0x34;
    s.CorvascMotionInhibit = 0x35;
    s.CorvascAddress = 0x36;
    s.CorvascBaudCode = 0x37;
    s.CorvascAuxInputMask = 0x38;
    s.CorvascTorqueFilter = 0x43;         // 67
    s.CorvascHysteresis = 0x44;           // 68
    s.CorvascPositionDeviation = 0x70;    // 112
    s.CorvascPositionUpdateTime = 0x71;   // 113
    s.CorvascTorqueDeviation = 0x75;      // 117
    s.CorvascTorqueUpdateTime = 0x76;     // 118
    s.CorvascTravelTimeBytes = {0x9F, 0x9E};  // [0] low byte, register 159; [1] high byte, 158
    return s;
}

inline OptionCardSettings deviceNet() {
    OptionCardSettings s;
    s.DeviceNetLossAction = 0x31;
    s.DeviceNetLowSetPoint = 0x32;
    s.DeviceNetHighSetPoint = 0x33;
    s.DeviceNetDeadband = 0x34;
    s.DeviceNetMotionInhibit = 0x35;
    s.DeviceNetAddress = 0x36;
    s.DeviceNetBaudCode = 0x37;
    s.DeviceNetAuxInputMask = 0x38;
    s.DeviceNetLossPosition = 0x39;
    s.DeviceNetCommsTimeout = 0x3A;
    s.DeviceNetSlowModeRange = 0x3B3C;     // registers 59 (high) and 60 (low)
    s.DeviceNetJamTimer = 0x3D;
    s.DeviceNetMoveDetector = 0x3E3F;      // 62 (high) and 63 (low)
    s.DeviceNetWatchdog = 0x40;
    s.DeviceNetEsdMode = 0x41;
    s.DeviceNetAnalogInputMask = 0x4243;   // 66 (high) and 67 (low)
    s.DeviceNetHysteresis = 0x44;
    return s;
}

inline OptionCardSettings zrt() {
    OptionCardSettings s;
    s.ZRTModuleVersion = {0x51, 0x31, 0x32, 0x33};  // "Q123"
    s.ZRTBoardVersion = QStringLiteral("Q123");
    s.ZRTType = 0x37;            // 55
    s.ZRTSpeed = 0x36;           // 54
    s.ZRTSlowSpeed = 0x39;       // 57
    s.ZRTRamp = 0x38;            // 56
    s.ZRTSlowRamp = 0x3A;        // 58
    s.ZRTPiGain = 0x3B;          // 59
    s.ZRTPiIntegralTime = 0x3C;  // 60
    return s;
}

// A Vesk card whose word w holds w in its low byte and 0x80 + w in its high byte.
inline OptionCardSettings vesk() {
    OptionCardSettings s;
    s.ModbusSettingsType = ModbusCardVersion::Vesk;
    s.VeskBusLossAction = 0x01;
    s.VeskBusLowSetPoint = 0x02;
    s.VeskBusHighSetPoint = 0x03;
    s.VeskBusDeadband = 0x04;
    s.VeskBusMotionInhibit = 0x05;
    s.VeskBusAddress = 0x06;
    s.VeskBusBaudCode = 0x07;
    s.VeskBusAuxInputMask = 0x08;
    s.VeskBusLineFormat = 0x09;
    s.VeskBusCommsTimeout = 0x0A;
    s.VeskBusLossPosition = 0x0B;
    s.VeskBusSlowModeRange = 0x8C0C;
    s.VeskBusJamTimer = 0x0E;
    s.VeskBusMoveDetector = 0x0F;
    s.VeskBusWatchdog = 0x11;
    s.VeskBusFlags = 0x12;
    s.VeskBusRegister19 = 0x9313;
    s.VeskBusHysteresis = 0x15;
    s.VeskBusTagBytes = {0x16, 0x96, 0x17, 0x97, 0x18, 0x98, 0x19, 0x99, 0x1A, 0x9A, 0x1B, 0x9B};
    s.VeskBusPnicVersionBytes = {0x22, 0xA2, 0x23, 0xA3, 0x24, 0xA4, 0x25, 0xA5, 0x26, 0xA6, 0x27, 0xA7};
    s.VeskBusActuatorType = 0xAE2E;
    s.VeskBusFieldbusType = 0xAF2F;
    s.VeskBusPartialStrokePosition = 0xB030;
    s.VeskBusPartialStrokeTimer = 0xB131;
    s.VeskBusGsdFlags = 0xB333;
    s.VeskBusProfibusId = 0xB636;
    for (int w = 28; w <= 33; ++w) s.VeskBusRawRegisters.at(w) = static_cast<std::uint16_t>(((0x80 + w) << 8) | w);
    for (int w = 40; w <= 45; ++w) s.VeskBusRawRegisters.at(w) = static_cast<std::uint16_t>(((0x80 + w) << 8) | w);
    for (int w : {50, 52, 53}) s.VeskBusRawRegisters.at(w) = static_cast<std::uint16_t>(((0x80 + w) << 8) | w);
    for (int w = 55; w <= 63; ++w) s.VeskBusRawRegisters.at(w) = static_cast<std::uint16_t>(((0x80 + w) << 8) | w);
    s.VeskBusRawRegisters.at(0) = 0x0080;  // the line carries only word 0's first byte
    return s;
}

}  // namespace OptionCardSamples
