#pragma once
#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

namespace sim {

// A configuration as the tool stores it: the actuator's software version and its 512-byte image.
// One the program sent into a slot also keeps the four blocks of its record as they came (block
// number, 128 image bytes, CRC of those 128 bytes), and goes back out in them; without them the
// tool builds data blocks (CRC over block number and data).
struct ToolConfiguration {
    std::array<char, 4> version{};
    std::array<std::uint8_t, 512> image{};
    QByteArray recordBlocks;  // 524 bytes, or empty
};

// A datalog as the tool stores it: the configuration of the actuator it came from and the
// datalog data (131-byte data blocks followed by a 4-byte clock count: 20309 bytes for the
// small format, 28562 for the big one).
struct ToolDatalog {
    ToolConfiguration configuration;
    QByteArray data;
};

// The hand-held setting tool's storage. Plain data that tests set and read directly; the
// protocol lives in SettingToolSim.
struct SettingToolStore {
    static constexpr int kConfigSlots = 10;
    static constexpr int kDatalogSlots = 4;
    static constexpr int kProgramCapacity = 126976;
    // Bits of the format byte.
    static constexpr std::uint8_t kProgramPartition = 0x01;
    static constexpr std::uint8_t kServiceMode = 0x02;
    // Bit of the status byte.
    static constexpr std::uint8_t kStatusError = 0x02;

    std::array<std::optional<ToolConfiguration>, kConfigSlots> configurations;  // slots 1-10
    std::array<std::optional<ToolDatalog>, kDatalogSlots> datalogs;             // files 1-4
    QByteArray program;  // the loaded program or language file; empty when none
    std::uint8_t format = 0;
    std::uint8_t status = 0;
    std::array<char, 4> version{'T', '1', '0', '0'};

    // Slot 1-10 and file 1-4; nullptr outside the range.
    std::optional<ToolConfiguration>* configuration(int slot);
    std::optional<ToolDatalog>* datalog(int file);

    // Bits 0-7: slots 1-8 full; bits 0-1: slots 9-10 full; bits 0-3: datalog files 1-4 full.
    std::uint8_t configBitmapLow() const;
    std::uint8_t configBitmapHigh() const;
    std::uint8_t datalogBitmap() const;

    // Takes a new format byte (bits 0 and 1). Moving between the file partition and the program
    // partition reformats the store: every configuration, datalog and program is erased. A
    // change of mode alone keeps them.
    void setFormat(std::uint8_t newFormat);

    // A datalog as it goes out in "LOGG" chunks: the 4 version characters, the image as four
    // data blocks (numbers 0-3, CRC over block number and data), then the datalog data.
    static QByteArray datalogBytes(const ToolDatalog& log);
    // A plausible datalog data area: `blocks` data blocks numbered from 0 followed by the clock
    // count, low byte first (155 blocks for the small format, 218 for the big one).
    static QByteArray makeDatalogData(int blocks, std::uint32_t clockCount);
};

}  // namespace sim
