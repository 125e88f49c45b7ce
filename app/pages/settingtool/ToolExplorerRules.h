#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

// What the setting-tool explorer shows of the tool's state: the slot captions, the file list,
// the partition and mode of its format byte and the program label. Plain functions of the
// tool's bytes, so the window only places the texts.
namespace ToolExplorerRules {

inline constexpr int kConfigSlots = 10;
inline constexpr int kDatalogSlots = 4;
// SelectedSlot: 0 none, 1-10 configuration slots, 11-14 datalog slots 1-4.
inline constexpr int kFirstDatalogSlot = 11;

// The slot bitmaps of the tool's data table.
struct SlotBitmaps {
    std::uint8_t configLow = 0;   // bits 0-7: configuration slots 1-8
    std::uint8_t configHigh = 0;  // bits 0-1: slots 9-10
    std::uint8_t datalogs = 0;    // bits 0-3: datalog files 1-4
};
bool ConfigSlotFull(const SlotBitmaps& b, int slot);  // slot 1-10
bool DatalogSlotFull(const SlotBitmaps& b, int file);  // file 1-4

// The captions of the slot labels; the spaces in front leave room for the icon.
QString ConfigSlotCaption(int slot, bool full);   // "          Configuration n - Full"
QString DatalogSlotCaption(int file, bool full);  // "         Datalogger n - Empty"
// The part of a slot label that names the slot in the status line: from its 9th character,
// 18 characters for a configuration slot, 14 for a datalog slot.
QString SlotNameOfCaption(const QString& caption, int selectedSlot);

// The file list: ten configuration files, then four datalog files ("EEProm File n - Full",
// "Datalog File n - Empty").
QStringList ToolFileList(const SlotBitmaps& b);

// The format byte: bit 0 program partition, bit 1 service mode.
inline constexpr std::uint8_t kProgramPartitionBit = 0x01;
inline constexpr std::uint8_t kServiceModeBit = 0x02;
inline constexpr int kProgramPartition = 3;  // PartitionChoice
inline constexpr int kFilePartition = 4;
inline constexpr int kUserMode = 1;  // ModeChoice
inline constexpr int kServiceMode = 2;
int PartitionChoiceOf(std::uint8_t format);
int ModeChoiceOf(std::uint8_t format);
// The format byte of a partition and mode choice (0 files/user, 1 program/user, 2 files/service,
// 3 program/service).
std::uint8_t FormatOf(int partitionChoice, int modeChoice);

// Status bit 1 is the tool's error.
bool StatusIsError(std::uint8_t status);

// The program partition's label.
QString ProgramLabel(int programLoaded, const QString& userType);

}  // namespace ToolExplorerRules
