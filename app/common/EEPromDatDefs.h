#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "app/common/BlockDefsAndFuncs.h"

// The configuration image (the actuator's 512-byte EEPROM, index = EEPROM address), its named
// regions and checksums, and the staging of the streams that carry it: "EPROM" blocks from the
// actuator and the setting tool's "FILE" message.
namespace EEPromDatDefs {

inline constexpr int kImageSize = 512;
using Image = std::array<std::uint8_t, kImageSize>;
extern Image EEPROMImage;
extern Image EEPROMCompareImage;  // filled from a file by the EEPROM page's compare

inline constexpr int kEEStageSize = 256;
extern std::array<std::uint8_t, kEEStageSize> EEStage;  // "EPROM" bytes being gathered
extern std::int16_t EEStageCount;  // bytes staged in EEStage
extern DataBlock BlockBuffer;  // the last "EPROM" block
extern bool EEBlockReceived;

inline constexpr int kToolFileStageSize = 541;
inline constexpr int kToolFileBodySize = 524;  // four blocks of 131 bytes
extern std::array<std::uint8_t, kToolFileStageSize> ToolFileStage;
extern std::int16_t ToolFileStageCount;  // bytes staged in ToolFileStage
// The body of the last whole "FILE" message whose blocks checked, held there until its request's
// answer takes it into EEPROMImage (ProcessSTEEMsg, StreamProcessors.h).
extern std::array<std::uint8_t, kToolFileBodySize> ToolFileImage;
extern bool ToolFileHeld;  // ToolFileImage holds a checked message not yet taken
// The version the tool answered for the configuration asked of it, while its message has not yet
// been taken; empty when no answered request waits for one.
extern std::optional<QString> ToolFileVersion;
extern bool ToolEEReceived;  // a configuration from the tool was taken into EEPROMImage
// A whole "FILE" message whose blocks did not check (a block number out of place or a bad CRC):
// its configuration was not taken. Cleared with ToolEEReceived by the request that asks for it.
extern bool ToolEERefused;

// --- Regions ---
// The 22 named regions, in the order in which configuration files list them. Together they cover
// every image index 0..511 exactly once; the names are the keys of the file's region lines.
struct ImageRegion {
    const char* name;
    int start;
    int length;
};
inline constexpr int kRegionCount = 22;
inline constexpr std::array<ImageRegion, kRegionCount> EEPROMRegions{{
    {"CUR_SLEEP", 0, 6},      {"BACKUP_SLEEP", 6, 6}, {"ID_MAIN", 12, 16},   {"ID_LOCAL", 28, 16},
    {"ID_RESOLVE", 44, 16},   {"ID_POWER", 60, 16},   {"ID_OPTION1", 76, 16}, {"ID_OPTION2", 92, 16},
    {"ID_OPTION3", 108, 16},  {"ID_OPTION4", 124, 16}, {"ID_MANU", 140, 48},  {"NOTES", 188, 67},
    {"ID_CSUM", 255, 1},      {"OLD_SLEEP", 256, 6},  {"MANU_CFIG", 262, 35}, {"MANU_CSUM", 297, 1},
    {"CUST_CFIG", 298, 42},   {"CUST_CSUM", 340, 1},  {"DEF_CFIG", 341, 26},  {"DEF_CSUM", 367, 1},
    {"UNUSED1", 368, 80},     {"UNUSED2", 448, 64},
}};

// The image index of an actuator RAM address the image keeps: the position record at RAM 0-4 is
// image 0-4, a configuration byte at RAM a (6 and up, below 256) is image 256 + a, and the second
// generation's RAM from 2048 on is image 368 on.
constexpr int ImageIndexOfRam(int ramAddress) {
    constexpr int kSecondGenerationRam = 2048, kSecondGenerationImage = 368, kConfigurationImage = 256;
    constexpr int kPositionRecordEnd = 5;
    if (ramAddress >= kSecondGenerationRam) return ramAddress - kSecondGenerationRam + kSecondGenerationImage;
    return ramAddress < kPositionRecordEnd ? ramAddress : kConfigurationImage + ramAddress;
}

// --- Checksums ---
// Bytes 5, 297, 340 and 367 each hold (sum of their region's bytes + 1) mod 256, over the
// position record 0-4, the factory configuration 262-296, the customer configuration 298-339
// and the defaults 341-366. No other checksum is computed.
void UpdateImageChecksums(Image& image);
void UpdateImageChecksums();  // of EEPROMImage

// --- Text and hex in and out of EEPROMImage ---

// The characters (code page 1252) of image bytes start .. start + n - 1, ending early before a
// byte equal to stopByte when stopAtByte is set, followed by one NUL character. A start beyond
// 511, n < 1 or n > 511 - start is refused with a message and gives an empty text.
QString ReadImageString(std::int16_t start, std::uint8_t n, bool stopAtByte, std::uint8_t stopByte);

// Writes the first 47 characters of text from index start, without padding or terminating it.
// A start beyond 511, or a text that would run past 511, is refused with a message; false then,
// and the image is unchanged.
bool WriteImageString(const QString& text, std::int16_t start);

// Image bytes start .. start + length - 1 as two upper-case hex digits each, no separators.
QString HexOfImageRange(int start, int length);
// The same of another image (the EEPROM page's own).
QString HexOfImageRange(const Image& image, int start, int length);

// Forgets the bytes staged by the "EPROM" and "FILE" streams (a link window's load).
void ResetStageCounts();

void reset();

}  // namespace EEPromDatDefs
