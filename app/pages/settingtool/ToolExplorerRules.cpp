/*
 * Translates the setting tool's bitmaps, format byte and status into the texts and choices of the
 * explorer window. The two slot tests feed ToolFileList directly, while the caption functions take
 * the full flag from their caller. SlotNameOfCaption cuts a finished caption by position, so it
 * depends on the exact spacing that the caption functions produce.
 */
#include "app/pages/settingtool/ToolExplorerRules.h"

#include "app/common/UserDefs.h"

namespace ToolExplorerRules {

namespace {
bool bit(std::uint8_t byte, int n) { return (byte >> n) & 1; }
QString fullness(bool full) { return full ? QStringLiteral(" - Full") : QStringLiteral(" - Empty"); }
}  // namespace

bool ConfigSlotFull(const SlotBitmaps& b, int slot) {
    if (slot >= 1 && slot <= 8) return bit(b.configLow, slot - 1);
    // Slot 9 is bit 0 of the second byte. The range tests keep the shift count from going
    // negative.
    if (slot >= 9 && slot <= 10) return bit(b.configHigh, slot - 9);
    return false;
}

bool DatalogSlotFull(const SlotBitmaps& b, int file) { return file >= 1 && file <= 4 && bit(b.datalogs, file - 1); }

QString ConfigSlotCaption(int slot, bool full) {
    return QString(10, QLatin1Char(' ')) + QStringLiteral("Configuration ") + QString::number(slot) + fullness(full);
}

QString DatalogSlotCaption(int file, bool full) {
    return QString(9, QLatin1Char(' ')) + QStringLiteral("Datalogger ") + QString::number(file) + fullness(full);
}

QString SlotNameOfCaption(const QString& caption, int selectedSlot) {
    // Eight of the leading spaces are dropped. The 18 characters are the two left and
    // "Configuration 10"; the 14 are one space, "Datalogger 1" and the space before the dash.
    return caption.mid(8, selectedSlot >= kFirstDatalogSlot ? 14 : 18);
}

QStringList ToolFileList(const SlotBitmaps& b) {
    QStringList items;
    for (int n = 1; n <= kConfigSlots; ++n)
        items << QStringLiteral("EEProm File ") + QString::number(n) + fullness(ConfigSlotFull(b, n));
    // Datalog files follow at index 10, so an item's index plus one equals its SelectedSlot
    // number.
    for (int n = 1; n <= kDatalogSlots; ++n)
        items << QStringLiteral("Datalog File ") + QString::number(n) + fullness(DatalogSlotFull(b, n));
    return items;
}

int PartitionChoiceOf(std::uint8_t format) { return (format & kProgramPartitionBit) ? kProgramPartition : kFilePartition; }
int ModeChoiceOf(std::uint8_t format) { return (format & kServiceModeBit) ? kServiceMode : kUserMode; }

std::uint8_t FormatOf(int partitionChoice, int modeChoice) {
    // Any choice other than program or service leaves its bit clear, and format bits above bit 1
    // do not survive a round trip.
    return std::uint8_t((partitionChoice == kProgramPartition ? kProgramPartitionBit : 0) |
                        (modeChoice == kServiceMode ? kServiceModeBit : 0));
}

bool StatusIsError(std::uint8_t status) { return bit(status, 1); }

QString ProgramLabel(int programLoaded, const QString& userType) {
    // The user type matters only once a program is loaded; negative values count as none.
    if (programLoaded <= 0) return QStringLiteral("No Program Loaded");
    return userType == QLatin1String(UserDefs::kEndUser) ? QStringLiteral("Language Program Loaded")
                                                         : QStringLiteral("Firmware Program Loaded");
}

}  // namespace ToolExplorerRules
