#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "app/common/EEPromDatDefs.h"
#include "app/config/EepromPageImage.h"

// The EEPROM page's own form of the configuration file (.ucf), and the texts the page builds
// from its image: the view and the comparison report.
//
// The page works on the raw image it holds (EepromPageImage): its writer takes that image as it
// stands (no packing, no checksum update) and its reader fills one from a file's region lines,
// keeping the lines the file held beside them, and leaving the session's versions, slot words
// and option settings as they are.
namespace EepromPageFile {

// --- Writing ---

// The lines of the page's file, without line ends: "DATIM" and the time written, then the 22
// region lines of the page's image, each followed by an empty line; then the option lines:
// - an image loaded from a file: the option card lines and the option software line that file
//   held, as it held them and in its order;
// - an image the page's Get data read: the option line of each channel and the option module's
//   ident line ("OPT_SW_3"), as the configuration file writer forms them from what is known of the
//   actuator the image was read from: the cards its probe found with the modules' idents and each
//   card's settings read over that link (ActuatorAsKnown::CardsOf), also after a new link; a
//   channel whose card's settings were not read there gets none;
// each channel-3 option line followed by an empty line. Last "MAIN_SW" and the version that goes
// with the image (the page's blank image: the version by MainSoftwareType); no line when there
// is none.
QStringList PageFileLines(const EepromPageImage& held, const QDateTime& written);

// Writes those lines (code page 1252, CR LF) to path. The file is replaced only once it has been
// written whole. False when it could not be written.
bool SaveUcfImage(const QString& path, const EepromPageImage& held,
                  const QDateTime& written = QDateTime::currentDateTime());

// The "MAIN_SW" value by MainSoftwareType: "Unknown", "V101", "V102", "V103", or the text of
// MainSoftwareVersion for generation 4; null for a code outside 0-4.
QString MainSoftwareText();

// The one message of a Save refused before the page has an image of its own: only its own read
// (`get`) or load (`load`), named as their buttons say, gives it one; what other windows read
// is not its image.
QString NoImageText(const QString& get, const QString& load);

// --- Reading ---

// Replaces target with the file: the image of its region lines (bad lines are shown by the hex
// line reader and end only themselves), its option card lines and option software line, its
// "MAIN_SW" value (the last one; null when it has none); the source becomes a file. The stamp is
// the caller's to give. A file is taken by the rule of every .ucf reader
// (ConfigFileText::ReadConfiguration): one that cannot be read or does not hold the whole image
// is refused with that rule's one message, and false is returned with target untouched.
bool LoadUcfImage(const QString& path, EepromPageImage& target);

// --- Texts for the report viewer ---

// "DATIM" and the time, the 22 region lines, the channel-3 option lines of the page's file, then
// the channel-5 keys, each followed by a TAB, on one line: those of the file's channel-5 lines
// for an image loaded from a file, else of every type bit set in OptionSlot5Types.
QString ViewText(const EepromPageImage& held, const QDateTime& now);

// The bytes where the two images differ, with the file's and the actuator image's values.
QString CompareReport(const QString& path, const EEPromDatDefs::Image& fileImage,
                      const EEPromDatDefs::Image& actuatorImage, const QString& operatorName,
                      const QDateTime& now);

}  // namespace EepromPageFile
