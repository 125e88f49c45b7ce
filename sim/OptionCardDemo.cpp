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

namespace {
constexpr int kStep = 12;  // position units (of 255) per monitor read
// Moves position one step towards target; the direction moved: +1 opening, -1 closing, 0 there.
int travel(int& position, int target) {
    if (position == target) return 0;
    const int direction = target > position ? 1 : -1;
    position = direction > 0 ? std::min(target, position + kStep) : std::max(target, position - kStep);
    return direction;
}
}  // namespace

void FitCorvascCard(ActuatorModel& model, int channelNumber) {
    OptionChannel& channel = model.channel(channelNumber);
    channel.fit("P101");
    setRegisters(channel, {
                              {50, 10},    // limited range 10 % ...
                              {51, 90},    // ... to 90 %
                              {52, 20},    // deadband 2.0 %
                              {53, 5},     // motion inhibit 5 s
                              {54, 12},    // address 12
                              {55, 3},     // 1200 baud
                              {56, 0xFF},  // aux inputs on closing contacts
                              {67, 5},     // torque filter 5
                              {68, 15},    // hysteresis 1.5 %
                              {112, 51},   // position deviation 20.0 %
                              {113, 30},   // position update 30 s
                              {117, 50},   // torque deviation 5.0 %
                              {118, 10},   // torque update 10 min
                              {158, 0},    // travel time 60 s, high byte ...
                              {159, 60},   // ... low byte
                          });
    model.optionParameters[0x200] = 0x0001;  // auxiliary input 1
    model.optionParameters[0x300] = 0x0000;
    model.optionParameters[0x400] = 64;
    model.optionParameters[0x501] = 192;
    model.liveOptionCards = true;
}

void FitProfibusCard(ActuatorModel& model, int channelNumber) {
    OptionChannel& channel = model.channel(channelNumber);
    channel.fit("N101");
    setRegisters(channel, {
                              {14, 0x00},  // no errors
                              {15, 0x40},  // bus channel 2 selected
                              {42, 4},     // go to the demand ...
                              {43, 200},   // ... of 78 %
                              {49, 5},     // stay put on loss of bus comms
                              {50, 0},     // limited range 0 % ...
                              {51, 100},   // ... to 100 %
                              {52, 10},    // deadband 1.0 %
                              {53, 3},     // motion inhibit 3 s
                              {54, 9},     // station address 9
                              {55, 0x01},  // channel 2, address change disabled
                              {56, 0xFF},  // aux inputs on closing contacts
                              {57, 50},    // loss position 50 %
                              {58, 20},    // comms time-out 20 s
                              {59, 0x40},  // remote control
                              {62, 25},    // torque 25 %
                              {63, 100},   // position 39 %
                          });
    model.liveOptionCards = true;
}

void StepCorvascMonitor(ActuatorModel& model) {
    auto& p = model.optionParameters;
    int position = p.value(0x400);
    const int demand = p.value(0x501);
    const int direction = travel(position, demand);
    p[0x400] = std::uint16_t(position);
    std::uint16_t status = p.value(0x200) & 0x0303;  // the auxiliary inputs stay
    if (direction != 0) status |= 0x20 | (direction > 0 ? 0x40 : 0x80);
    else status |= 0x10;
    if (position >= 255) status |= 0x04;
    if (position <= 0) status |= 0x08;
    p[0x200] = status;
    if (direction == 0) p[0x501] = std::uint16_t(demand > 128 ? 40 : 220);  // the next demand
}

void StepProfibusMonitor(OptionChannel& channel) {
    if (!channel.ident || (*channel.ident)[0] != 'N') return;
    auto& r = channel.registers;
    int position = r[63];
    int target = position;
    switch (r[42]) {
    case 1: target = 0; break;
    case 2: case 3: target = 255; break;
    case 4: target = r[43]; break;
    default: break;  // stop
    }
    const int direction = travel(position, target);
    r[63] = std::uint8_t(position);
    // Torque rises towards the ends of travel while moving.
    const bool nearEnd = position < 25 || position > 230;
    r[62] = std::uint8_t(direction == 0 ? 15 : nearEnd ? 85 : 35);
    r[59] = std::uint8_t(0x40 | (direction != 0 ? 0x01 : 0) | (position == 0 ? 0x02 : 0) | (position == 255 ? 0x04 : 0));
    r[60] = std::uint8_t(direction < 0 ? 0x01 : direction > 0 ? 0x02 : 0);
}

namespace {
void setPair(OptionChannel& channel, int low, int tenths) {
    channel.registers[std::size_t(low)] = std::uint8_t(tenths & 0xFF);
    channel.registers[std::size_t(low + 1)] = std::uint8_t(tenths >> 8);
}
int pair(const OptionChannel& channel, int low) {
    return channel.registers[std::size_t(low)] | (channel.registers[std::size_t(low + 1)] << 8);
}
constexpr int kTrevolantStep = 15;  // tenths of a percent per monitor read
}  // namespace

void FitTrevolantCard(ActuatorModel& model, int channelNumber) {
    OptionChannel& channel = model.channel(channelNumber);
    channel.fit("F201");
    setRegisters(channel, {
                              {48, 0x04},  // current input, 20 mA range
                              {49, 0x05},  // stay put on loss of the set point signal
                              {50, 5},     // low set point 5 %
                              {51, 95},    // high set point 95 %
                              {52, 25},    // deadband 2.5 %
                              {53, 5},     // motion inhibit 5 s
                              {96, 0x40},  // auto, requesting open
                              {66, 0x00},  // the signal is there
                          });
    setPair(channel, 42, 500);  // demand 50.0 %
    setPair(channel, 36, 475);  // feedback 47.5 %
    setPair(channel, 26, 500);
    setPair(channel, 28, 475);
    // An increasing set point opens the valve: the configuration byte in memory and its copy in
    // the EEPROM, which hold the same as in the actuator.
    model.ram[61] |= 0x40;
    model.eeprom[std::size_t(*ActuatorModel::eepromIndexOfRam(61))] |= 0x40;
    model.liveOptionCards = true;
}

void StepTrevolantMonitor(OptionChannel& channel) {
    if (!channel.ident || (*channel.ident)[0] != 'F') return;
    int feedback = pair(channel, 36);
    const int demand = pair(channel, 42);
    int direction = 0;
    if (feedback != demand) {
        direction = demand > feedback ? 1 : -1;
        feedback = direction > 0 ? std::min(demand, feedback + kTrevolantStep)
                                 : std::max(demand, feedback - kTrevolantStep);
    } else {
        setPair(channel, 42, demand > 500 ? 200 : 800);  // the next set point
    }
    setPair(channel, 36, feedback);
    setPair(channel, 28, feedback);
    setPair(channel, 26, pair(channel, 42));
    auto& status = channel.registers[kTrevolantStatusRegister];
    status = std::uint8_t((status & 0x3F) | (direction > 0 ? 0x40 : direction < 0 ? 0x80 : 0));
}

void FitVeskModule(OptionChannel& channel, int fieldbusType) {
    channel.fit("M301");
    auto& w = channel.eepromWords;
    const std::pair<int, int> words[] = {
        {1, 5},     // stay put on loss of bus comms
        {2, 0},     // limited range 0 % ...
        {3, 100},   // ... to 100 %
        {4, 20},    // deadband 2.0 %
        {5, 5},     // motion inhibit 5 s
        {6, 17},    // address 17
        {7, 6},     // 9600 baud
        {8, 0xDF},  // aux input 2 reports 1 for s/c
        {9, 2},     // even parity, one stop bit
        {10, 30},   // comms time-out 30 s
        {11, 50},   // loss position 50 %
        {12, 10},   // slow mode range 10 %
        {14, 20},   // valve jammed 20 s
        {15, 5},    // movement detector 5 %
        {17, 60},   // watchdog 60 s
        {18, 0},    // D4 is ESD, datalogger on
        {19, 0x1234},
        {21, 10},   // hysteresis 1.0 %
        {46, 6},    // a ZR actuator
        {48, 25},   // partial stroke to 25 % ...
        {49, 0x8000 | 60},  // ... from the open limit, every 60 s
        {51, 0x0001},       // GSD unlocked
        {54, 0x0A05},       // Profibus ID
    };
    for (const auto& [index, value] : words) w[std::size_t(index)] = std::uint16_t(value);
    w[47] = std::uint16_t(fieldbusType);
    // Texts, two characters a word with the earlier one in the high byte.
    const auto text = [&w](int first, const char* chars) {
        const QByteArray bytes = QByteArray(chars).leftJustified(12, '\0', true);
        for (int k = 0; k < 6; ++k)
            w[std::size_t(first + k)] = std::uint16_t((std::uint8_t(bytes[2 * k]) << 8) | std::uint8_t(bytes[2 * k + 1]));
    };
    text(22, "FV-101");
    text(34, "PN 2.10");
}

}  // namespace sim
