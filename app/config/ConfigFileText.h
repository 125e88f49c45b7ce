#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "app/common/EEPromDatDefs.h"

// What the configuration file readers share: reading a whole file into lines before anything is
// changed, and recognising the region lines by their keys.
namespace ConfigFileText {

// No configuration file comes near this (one is a few kilobytes); a larger file is not read.
inline constexpr qint64 kLargestFile = 1024 * 1024;

struct ReadResult {
    bool ok = false;
    // When not ok: 53 file not found, 70 permission denied, 75 not a file, 57 read error, 7 too
    // large (then `reason` says so).
    int errorNumber = 0;
    QString reason;
    QStringList lines;  // Windows-1252 text cut at CR LF (a lone CR or LF ends a line too)
};
ReadResult ReadLines(const QString& path);

// The region whose key the line begins with (case-sensitive, first in table order), or null.
const EEPromDatDefs::ImageRegion* RegionOfLine(const QString& line);

// A file holds a configuration when each of the 22 regions of the image has a line that gives
// it whole: the region's key, a TAB and its length in hex digits (more may follow). Every writer
// of the format writes all 22; a file that lacks one (an empty, foreign or cut-off file) holds
// no configuration, only zeros where the missing bytes should be. Returns the first region
// without such a line, or null when the file holds a configuration. Lines beyond those (versions,
// option lines, blank lines, a second and bad line for a region) are the readers' business.
const EEPromDatDefs::ImageRegion* FirstRegionNotGiven(const QStringList& lines);

// The one rule by which every loader takes a .ucf file: the file's lines when it can be read and
// holds a configuration (FirstRegionNotGiven). Otherwise the one message naming the file is shown
// ("Failed to load Config File <path> - Error: <number>" for a file that cannot be read, "... -
// not a configuration file: no complete "<KEY>" line" for one without the whole image) and the
// result is not ok: the caller changes nothing and says nothing more in a box.
ReadResult ReadConfiguration(const QString& path);

// The text of a line from its 1-based character position on (empty when the line is shorter).
inline QString FromCharacter(const QString& line, int position) { return line.mid(position - 1); }

// The main software version a "MAIN_SW" line names (the text after the key and its TAB), or
// nothing for any other line.
std::optional<QString> MainSoftwareOfLine(const QString& line);

}  // namespace ConfigFileText
