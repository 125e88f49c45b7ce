#include "sim/ActuatorModel.h"

#include "sim/DataBlock.h"

#include <algorithm>
#include <cstring>

namespace sim {

void OptionChannel::fit(const char* identText) {
    if (*identText == '\0') return fit(std::uint8_t(' '), "");
    fit(std::uint8_t(identText[0]), identText + 1);
}

void OptionChannel::fit(std::uint8_t letter, const char* version) {
    std::array<std::uint8_t, 4> bytes{letter, ' ', ' ', ' '};
    std::copy_n(version, std::min<std::size_t>(std::strlen(version), 3), bytes.begin() + 1);
    ident = bytes;
}

void ActuatorModel::setVersion(const char* text) {
    version.fill(' ');
    const std::size_t n = std::min<std::size_t>(std::strlen(text), version.size());
    std::copy_n(text, n, version.begin());
}

void ActuatorModel::fillEventLog(int events, bool valveFault) {
    events = std::max(events, 0);
    for (int b = 0; b < kEventBlocks; ++b) logBlocks[std::size_t(b)].fill(0);
    for (int n = 0; n < events; ++n) {
        const int slot = n % kEventRecords;
        const auto record = eventRecord(n, valveFault);
        auto& block = logBlocks[std::size_t(slot / 8)];
        std::copy(record.begin(), record.end(), block.begin() + (slot % 8) * kRecordSize);
    }
    const int next = events % kEventRecords;
    setLogPointer(std::uint8_t((next % 8) * kRecordSize), std::uint8_t(next / 8), events >= kEventRecords);
}

std::array<std::uint8_t, ActuatorModel::kRecordSize> ActuatorModel::eventRecord(int n, bool valveFault) {
    const int percent = n % 101;
    const std::uint32_t position = kClosedCount + kDemoStrokeCounts * std::uint32_t(percent) / 100;
    const std::uint32_t clock = 100000u + 240u * std::uint32_t(n);  // four counts a second
    return {byteOf(position, 0), byteOf(position, 1), byteOf(position, 2),
            byteOf(clock, 0),    byteOf(clock, 1),    byteOf(clock, 2),
            byteOf(clock, 3),    std::uint8_t(n % 2 ? 0x20 : 0x10),  // StatusA: local open / close
            std::uint8_t(0x02),  // StatusB: open limit
            std::uint8_t(0x02),  // StatusC: mains good
            std::uint8_t(n & 0xFF),  // relay contacts
            std::uint8_t(valveFault && eventHasValveFault(n) ? 0x04 : 0),  // StatusE: bit 2 valve fault
            std::uint8_t(percent),  // position %
            std::uint8_t((n * 7) % 100),  // torque %
            std::uint8_t(25),  // temperature, degrees C
            std::uint8_t(0)};
}

void ActuatorModel::setLogPointer(std::uint8_t offset, std::uint8_t currentBlock, bool wrapped) {
    auto& block = logBlocks[kPointerBlock];
    block[0] = offset;
    block[1] = currentBlock;
    block[2] = wrapped ? 1 : 0;
}

std::optional<int> ActuatorModel::eepromIndexOfRam(int address) {
    if (address >= 0 && address <= 4) return address;
    if (address >= 6 && address <= 83) return 256 + address;
    if (address >= 2048 && address < 2048 + (kEepromSize - 368)) return 368 + (address - 2048);
    return std::nullopt;
}

void ActuatorModel::ramWritten(int address) {
    if (IsTorqueCalibrationAddress(address)) TorqueCalibrationWritten(*this);
    if (eepromProtected) return;
    if (const auto index = eepromIndexOfRam(address))
        eeprom[std::size_t(*index)] = ram[std::size_t(address % kRamSize)];
}

namespace {

constexpr std::uint32_t kCountBase = ActuatorModel::kClosedCount;

void putCount(std::uint8_t* at, std::uint32_t count) {
    at[0] = std::uint8_t(count);
    at[1] = std::uint8_t(count >> 8);
    at[2] = std::uint8_t(count >> 16);
}

}  // namespace

bool ActuatorModel::applyDefaults(std::uint8_t code) {
    const int settingsCount = kSettingsLast - kSettingsFirst + 1;
    const auto settings = eeprom.begin() + kSettingsFirst;
    const auto userDefaults = eeprom.begin() + kUserDefaultsFirst;
    switch (code) {
    case 0xD1:
        std::copy(userDefaults, userDefaults + settingsCount, settings);
        break;
    case 0xD2: {
        // Span 25 turns, standing half way.
        putCount(&ram[68], kCountBase + 25 * 48);
        putCount(&eeprom[324], kCountBase + 25 * 48);
        putCount(&ram[0], kCountBase + 25 * 48 / 2);
        putCount(&eeprom[0], kCountBase + 25 * 48 / 2);
        return true;
    }
    case 0xD4:
        std::copy(settings, settings + settingsCount, userDefaults);
        return true;
    case 0xFD: {
        // Factory settings: 40 % torque both ways, every relay on its first trip-on entry at
        // 50 %, every configuration bit clear.
        std::fill(settings, settings + settingsCount, 0);
        eeprom[298] = eeprom[299] = 40;
        for (int relay : {304, 305, 306, 307, 312, 313, 314, 315}) eeprom[std::size_t(relay)] = 50;
        std::copy(settings, settings + settingsCount, userDefaults);
        break;
    }
    default:
        return false;
    }
    // The running settings follow the EEPROM.
    for (int i = kSettingsFirst; i <= kSettingsLast; ++i) ram[std::size_t(i - 256)] = eeprom[std::size_t(i)];
    return true;
}

void ActuatorModel::fillDemoConfiguration() {
    const std::uint8_t settings[kSettingsLast - kSettingsFirst + 1] = {
        70, 80,              // 298-299 close and open torque %
        2 * 0, 2 * 1 + 1, 2 * 2, 2 * 5,  // 300-303 relays S1-S4: trip-on entries, S2 normally closed
        0, 0, 35, 0,         // 304-307 relay positions (S3 trips at 35 %)
        2 * 3, 2 * 4, 2 * 7, 2 * 8,      // 308-311 relays S5-S8
        0, 0, 0, 0,          // 312-315
        0,                   // 316
        0x03 | 0x10,         // 317 stop on limit both ways, interrupter timer on
        0x00,                // 318 three phase
        0x01,                // 319 relays S5-S8 fitted
        0,                   // 320
        0x20, 0x00,          // 321-322 N/C ESD contact
        0x40,                // 323 interlocks
    };
    std::copy(std::begin(settings), std::end(settings), eeprom.begin() + kSettingsFirst);
    // The manufacturing data area (188-253) erased, as on an actuator that was given no
    // nameplate text.
    std::fill(eeprom.begin() + 188, eeprom.begin() + 254, std::uint8_t(0xFF));
    putCount(&eeprom[324], kCountBase + kDemoStrokeCounts);
    eeprom[329] = 4;   // interrupter prescale, 1 s
    eeprom[331] = 6;   // off time
    eeprom[332] = 3;   // on time
    eeprom[333] = 85;  // stop opening at 85 %
    eeprom[334] = 15;  // start closing at 15 %
    std::copy(eeprom.begin() + kSettingsFirst, eeprom.begin() + kSettingsLast + 1, eeprom.begin() + kUserDefaultsFirst);
    for (int a = 6; a <= 83; ++a) ram[std::size_t(a)] = eeprom[std::size_t(256 + a)];
    putCount(&ram[0], kCountBase + 25 * 48 * 2 / 5);
}

}  // namespace sim
