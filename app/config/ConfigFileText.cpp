/*
 * Turns a file into lines and accepts them as a configuration only when each region of the image
 * is given whole. ReadConfiguration gets its lines from ReadLines, which reports failure through
 * the result alone, then passes them to FirstRegionNotGiven, which ties lines to regions through
 * RegionOfLine. Nothing here writes to the image or the settings, so a caller can still refuse the
 * file with its memory unchanged.
 */
#include "app/config/ConfigFileText.h"

#include <array>

#include "app/config/ImageHexLine.h"
#include "platform/AnsiText.h"
#include "platform/FileRead.h"
#include "platform/MsgBox.h"

namespace ConfigFileText {
namespace {

// The error numbers that the load messages carry, the ones the program has always shown for a
// file that is missing, refused, not a file, or fails while being read; and the one for a file
// too large to hold.
constexpr int kOutOfMemory = 7;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIOError = 57;
constexpr int kPermissionDenied = 70;
constexpr int kPathFileAccessError = 75;

}  // namespace

ReadResult ReadLines(const QString& path) {
    ReadResult result;
    const platform::FileBytes file = platform::ReadFileBytes(path, kLargestFile);
    switch (file.status) {
    case platform::FileBytes::Status::Read:
        result.ok = true;
        result.lines = platform::splitAnsiLines(file.bytes);
        break;
    case platform::FileBytes::Status::Missing: result.errorNumber = kFileNotFound; break;
    case platform::FileBytes::Status::NotAFile: result.errorNumber = kPathFileAccessError; break;
    case platform::FileBytes::Status::NotReadable: result.errorNumber = kPermissionDenied; break;
    case platform::FileBytes::Status::ReadError: result.errorNumber = kDeviceIOError; break;
    case platform::FileBytes::Status::TooLarge:
        result.errorNumber = kOutOfMemory;
        // The one status that adds words to its number; ReadConfiguration appends them after
        // "Error: 7".
        result.reason = QStringLiteral("not a configuration file: ") + platform::TooLargeText(path, kLargestFile);
        break;
    }
    return result;
}

const EEPromDatDefs::ImageRegion* RegionOfLine(const QString& line) {
    for (const EEPromDatDefs::ImageRegion& region : EEPromDatDefs::EEPROMRegions)
        if (line.startsWith(QLatin1String(region.name))) return &region;
    return nullptr;
}

const EEPromDatDefs::ImageRegion* FirstRegionNotGiven(const QStringList& lines) {
    // One flag per table entry. A flag is only ever set, so a bad line before or after a good one
    // for the same region does not undo it.
    std::array<bool, EEPromDatDefs::kRegionCount> given{};
    for (const QString& line : lines) {
        const EEPromDatDefs::ImageRegion* region = RegionOfLine(line);
        // The region pointer points into EEPROMRegions itself, so its distance from the table's
        // start is the flag's index.
        if (region && ImageHexLine::CarriesBytes(line, region->length))
            given[std::size_t(region - EEPromDatDefs::EEPROMRegions.data())] = true;
    }
    // Searched in table order, not file order: with several regions missing the earliest entry is
    // named, and a file without lines names entry 0.
    for (std::size_t i = 0; i < given.size(); ++i)
        if (!given[i]) return &EEPromDatDefs::EEPROMRegions[i];
    return nullptr;
}

ReadResult ReadConfiguration(const QString& path) {
    ReadResult text = ReadLines(path);
    const QString failed = QStringLiteral("Failed to load Config File ") + path;
    if (!text.ok) {
        platform::MsgBox(failed + QStringLiteral(" - Error: ") + QString::number(text.errorNumber) +
                         (text.reason.isEmpty() ? QString() : QStringLiteral(" - ") + text.reason));
        return text;
    }
    if (const EEPromDatDefs::ImageRegion* missing = FirstRegionNotGiven(text.lines)) {
        platform::MsgBox(failed + QStringLiteral(" - not a configuration file: no complete \"") +
                         QLatin1String(missing->name) + QStringLiteral("\" line"));
        // ReadLines had set ok, so it is withdrawn here and the lines dropped, leaving no partial
        // configuration to load. The error number stays 0 in this case; callers must test ok.
        text.ok = false;
        text.lines.clear();
    }
    return text;
}

std::optional<QString> MainSoftwareOfLine(const QString& line) {
    if (!line.startsWith(QLatin1String("MAIN_SW"))) return std::nullopt;
    // The key takes positions 1 to 7 and the TAB position 8, which is not checked. A bare
    // "MAIN_SW" gives an empty text, not nullopt.
    return FromCharacter(line, 9);  // "MAIN_SW", TAB, value
}

}  // namespace ConfigFileText
