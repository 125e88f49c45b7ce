#pragma once
#include <QHash>
#include <array>
#include <cstdint>
#include <optional>
#include <set>

#include "sim/ActuatorTorqueCal.h"

namespace sim {

// What the actuator shows on its display and lamps and reports as status: the fields of a live
// status ("SPOOL") message.
struct LiveStatus {
    std::uint8_t positionPercent = 0;
    std::uint8_t torquePercent = 0;
    std::array<std::uint8_t, 5> status{};     // StatusA, StatusB, StatusC, relay status, StatusE
    std::array<std::uint8_t, 4> lcdDigits{};  // display digits 1-4, bit i = segment i
    std::uint8_t lcdIcons = 0;
    std::uint8_t lcdAnnunciators = 0;
    std::uint8_t ledFlags = 0;
    std::uint8_t temperature = 0;
};

// An option card in channel 3 or 5: 256 byte registers and an EEPROM of 256 16-bit words.
struct OptionChannel {
    // What the module answers to the option probe (0x3B / 0x5B): its letter and three version
    // characters ("M105", "Q101"). Empty: no module answers on this channel, the probe gets no
    // reply at all.
    std::optional<std::array<std::uint8_t, 4>> ident;
    std::array<std::uint8_t, 256> registers{};
    std::array<std::uint16_t, 256> eepromWords{};
    // Registers and EEPROM words that the module does not answer: a peek that starts at one of
    // them gets no reply (a module that stops answering part-way through a read).
    std::set<std::uint8_t> silentRegisters;
    std::set<std::uint8_t> silentWords;
    // Registers that the module does not take: a poke is answered with the register's unchanged
    // value, so the program sees its write not echoed.
    std::set<std::uint8_t> fixedRegisters;

    // Fits a module with the given ident: the first four characters, padded with blanks.
    void fit(const char* identText);
    // The ident's letter as a raw byte (one the program does not know, a control code) and the
    // three version characters.
    void fit(std::uint8_t letter, const char* version);
    void remove() { ident.reset(); }
};

// The inside of a simulated actuator. Plain data that tests set and read directly; the protocol
// lives in ActuatorSim. RAM and EEPROM are separate stores; as in the actuator, a RAM write at an
// address that holds a configuration byte also reaches that byte's EEPROM copy while the EEPROM
// is unprotected (ramWritten), and the defaults commands move configuration between the two.
struct ActuatorModel {
    static constexpr int kEepromSize = 512;
    static constexpr int kRamSize = 4096;
    static constexpr int kLogBlocks = 256;
    static constexpr int kLogBlockData = 128;
    static constexpr int kEventBlocks = 128;  // blocks 0x00-0x7F hold the event records
    static constexpr int kRecordSize = 16;
    static constexpr int kEventRecords = kEventBlocks * kLogBlockData / kRecordSize;  // 1024
    static constexpr int kPointerBlock = 0xE0;
    // The encoder count at the closed limit, and the travel of the demo stroke (25 turns of 48
    // counts): the open limit sits at kClosedCount + kDemoStrokeCounts.
    static constexpr std::uint32_t kClosedCount = 0x1A0000;
    static constexpr std::uint32_t kDemoStrokeCounts = 25 * 48;

    std::array<std::uint8_t, kEepromSize> eeprom{};
    // Writes to the EEPROM are refused while protected; an actuator starts protected and the
    // program unprotects (0x10) before it writes and protects (0x11) afterwards.
    bool eepromProtected = true;
    std::array<std::uint8_t, kRamSize> ram{};
    std::array<std::uint16_t, 256> controlRegisters{};
    OptionChannel channel3;
    OptionChannel channel5;
    // The option card's 16-bit parameters read with function 0x3C, by parameter number.
    QHash<std::uint16_t, std::uint16_t> optionParameters;
    // Parameters whose read gets no reply (a card that stops answering).
    std::set<std::uint16_t> silentParameters;
    // The demo two-wire network and Profibus cards' live values move at each monitor read
    // (OptionCardDemo.h).
    bool liveOptionCards = false;
    std::array<std::array<std::uint8_t, kLogBlockData>, kLogBlocks> logBlocks{};
    std::array<char, 4> version{'V', '2', '0', '5'};
    LiveStatus live;
    std::uint8_t modemMode = 0;  // last mode set with function 0xEA
    // The local display's menu as the setting tool's keys drive it (ActuatorDisplay.h).
    int displaySetting = 0;
    std::array<int, 8> displayValues{};
    // Part-turn drive monitor values (function 0x59) and status word (function 0x5A).
    std::uint8_t zrtSpeed = 0;
    std::uint8_t zrtCurrent = 0;
    std::uint8_t zrtTemperature = 0;
    std::uint16_t zrtStatus = 0;
    // What the battery test (function 0x17) answers: bit 0 battery flat, bit 1 battery low.
    std::uint8_t batteryFlags = 0;
    // The torque transducer whose reading the calibration in RAM turns into torque
    // (ActuatorTorqueCal.h).
    TorqueTransducer torqueTransducer;

    // Channel 3 or 5 (any other number gives channel 3, as the request codes do).
    OptionChannel& channel(int number) { return number == 5 ? channel5 : channel3; }

    // The EEPROM byte that the RAM byte at address keeps: the position record 0-4, the
    // configuration bytes at 6-83 (EEPROM 262-339) and the second-generation bytes from 2048
    // (EEPROM 368-511). None for any other address.
    static std::optional<int> eepromIndexOfRam(int address);
    // After a RAM write: copies the byte into the EEPROM when it has a copy there and the EEPROM
    // is unprotected. A calibration value takes effect in the torque reading at once.
    void ramWritten(int address);

    // The defaults commands (function 0x0D): 0xD1 restores the settings from the user-default
    // copy, 0xD2 sets the position to 50 % of 25 turns, 0xD4 makes the settings the user defaults,
    // 0xFD loads the factory settings into both. False for any other code.
    bool applyDefaults(std::uint8_t code);
    // A configuration worth showing: torques, relays on several trip-on conditions, the
    // interrupter timer, a 25-turn span standing at 40 %, and the same as the user defaults.
    void fillDemoConfiguration();
    // The first and last EEPROM byte of the settings and of their user-default copy.
    static constexpr int kSettingsFirst = 298;
    static constexpr int kSettingsLast = 323;
    static constexpr int kUserDefaultsFirst = 341;

    // Sets the version text; shorter texts are padded with blanks, longer ones cut to four.
    void setVersion(const char* text);

    // Fills the event area with `events` records (eventRecord(0), eventRecord(1), ...) written in
    // a circle of 1024, and sets the pointer block: no events gives the all-zero pointer, 1024 or
    // more give a wrapped log.
    // With valveFault, every tenth event (n = 9, 19, ...) carries the valve fault alarm.
    void fillEventLog(int events, bool valveFault = false);
    // The 16 bytes of the n-th event a log holds: a plausible record (position count inside the
    // demo stroke, matching the position %, clock count one minute apart, status, position,
    // torque, temperature) that tests can recompute.
    static std::array<std::uint8_t, kRecordSize> eventRecord(int n, bool valveFault = false);
    // Whether fillEventLog marks the valve fault in the events it writes.
    static bool eventHasValveFault(int n) { return n % 10 == 9; }
    // Pointer block 0xE0, data bytes 0-2: byte offset of the next event in the current block,
    // the current block, and 1 once the log has wrapped.
    void setLogPointer(std::uint8_t offset, std::uint8_t currentBlock, bool wrapped);
};

}  // namespace sim
