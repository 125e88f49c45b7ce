#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "app/common/EEPromDatDefs.h"

// The EEPROM page's own form of the configuration file (.ucf), and the texts the page builds
// from the image: the view and the comparison report.
//
// The page works on the raw image only: its writer takes the image as it stands (no packing, no
// checksum update) and its reader fills an image from the region lines alone, leaving versions,
// slot words and option settings as they are.
namespace EepromPageFile {

// --- Writing ---

// The lines of the page's file, without line ends: "DATIM" and the time written, then the 22
// region lines, each followed by an empty line; the option lines of both channels as the
// configuration file writer forms them from the cards the settings came with and their settings
// (the channel-3 line followed by an empty line), each only when that card came with the image:
// read over the link now up as the image was, or loaded with it from one file; "MAIN_SW" and the
// version by MainSoftwareType (the text of MainSoftwareVersion for generation 4; no line for a
// code outside 0-4).
QStringList PageFileLines(const QDateTime& written);

// Writes those lines (code page 1252, CR LF) to path. The file is replaced only once it has been
// written whole. False when it could not be written.
bool SaveUcfImage(const QString& path, const QDateTime& written = QDateTime::currentDateTime());

// --- Reading ---

// Replaces target with the image of the file's region lines (bad lines are shown by the hex line
// reader and end only themselves). A file is taken by the rule of every .ucf reader
// (ConfigFileText::ReadConfiguration): one that cannot be read or does not hold the whole image
// is refused with that rule's one message, and false is returned with target untouched.
bool LoadUcfImage(const QString& path, EEPromDatDefs::Image& target);

// --- Texts for the report viewer ---

// "DATIM" and the time, the 22 region lines, the channel-3 option line of the file, then the
// channel-5 keys of every type bit set in OptionSlot5Types, each followed by a TAB, on one line.
QString ViewText(const QDateTime& now);

// The bytes where the two images differ, with the file's and the actuator image's values.
QString CompareReport(const QString& path, const EEPromDatDefs::Image& fileImage,
                      const EEPromDatDefs::Image& actuatorImage, const QString& operatorName,
                      const QDateTime& now);

}  // namespace EepromPageFile
