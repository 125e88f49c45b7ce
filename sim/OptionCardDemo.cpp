#include "sim/OptionCardDemo.h"

#include <QByteArray>
#include <algorithm>
#include <initializer_list>
#include <utility>

namespace sim {

namespace {
void setRegisters(OptionChannel& channel, std::initializer_list<std::pair<int, int>> values) {
    for (const auto& [reg, value] : values) channel.registers[std::size_t(reg)] = std::uint8_t(value);
}
}  // namespace

void FitModbusCard(OptionChannel& channel) {
    channel.fit("M202");
    setRegisters(channel, {
                              {49, 5},     // stay put on loss of bus comms
                              {50, 5},     // limited range 5 % ...
                              {51, 95},    // ... to 95 %
                              {52, 20},    // deadband 2.0 %
                              {53, 5},     // motion inhibit 5 s
                              {54, 17},    // address 17
                              {55, 6},     // 9600 baud
                              {56, 0xDF},  // aux input 2 reports 1 for s/c
                              {57, 2},     // even parity, one stop bit
                              {58, 30},    // comms time-out 30 s
                              {59, 50},    // loss position 50 %
                              {60, 10},    // slow mode range 10 % (low byte) ...
                              {61, 0},     // ... high byte
                              {62, 20},    // valve jammed 20 s
                              {63, 5},     // movement detector 5 %
                              {65, 60},    // watchdog 60 s
                              {66, 0},     // D4 is ESD
                              {67, 0x03},  // analogue input maximum 1000, high byte ...
                              {68, 0xE8},  // ... low byte
                              {69, 10},    // hysteresis 1.0 %
                          });
}

void FitDeviceNetCard(OptionChannel& channel) {
    channel.fit("K101");
    setRegisters(channel, {
                              {49, 9},     // operate ESD on loss of bus comms
                              {50, 0},     // limited range 0 % ...
                              {51, 100},   // ... to 100 %
                              {52, 15},    // deadband 1.5 %
                              {53, 3},     // motion inhibit 3 s
                              {54, 12},    // MAC address 12
                              {55, 1},     // 250K
                              {56, 0xFF},  // aux inputs: ESD, stop, close, open on closing contacts
                              {57, 0},     // loss position 0 %
                              {58, 20},    // comms time-out 20 s
                              {59, 0x00},  // slow mode range 10.0 %, high byte ...
                              {60, 0x64},  // ... low byte
                              {61, 30},    // valve jammed 30 s
                              {62, 0x00},  // movement detector 5.0 %, high byte ...
                              {63, 0x32},  // ... low byte
                              {64, 40},    // watchdog 40 s
                              {65, 1},     // D4 disables bus control
                              {66, 0x03},  // analogue input maximum 1000, high byte ...
                              {67, 0xE8},  // ... low byte
                              {68, 10},    // hysteresis 1.0 %
                          });
    const std::uint8_t serial[] = {0x12, 0x34, 0x56, 0x78};
    for (int k = 0; k < 4; ++k) channel.eepromWords[std::size_t(21 + k)] = serial[k];
}

void FitPartTurnDrive(ActuatorModel& actuator) {
    OptionChannel& channel = actuator.channel5;
    channel.fit("Q101");
    setRegisters(channel, {
                              {54, 60},  // speed 60 %
                              {55, 1},   // DOV250
                              {56, 20},  // ramp 20 ms
                              {57, 30},  // slow speed 30 %
                              {58, 40},  // slow ramp 40 ms
                              {59, 12},  // PI gain
                              {60, 8},   // PI integral time
                          });
    actuator.zrtSpeed = 60;
    actuator.zrtCurrent = 51;       // 4.00 A
    actuator.zrtTemperature = 35;   // degrees C
    actuator.zrtStatus = 0x0085;    // power on, clockwise, at speed
    // The nameplate text in the manufacturing data (EEPROM 188..), ended by 0xFF.
    const QByteArray plate = QByteArrayLiteral("A1234567,WD-0042-01-01,ZRT250,F10,30,WT,415350,06/26,R7");
    std::fill(actuator.eeprom.begin() + 188, actuator.eeprom.begin() + 254, std::uint8_t(0xFF));
    std::copy(plate.begin(), plate.end(), actuator.eeprom.begin() + 188);
}

}  // namespace sim
