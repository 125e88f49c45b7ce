#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "app/common/EEPromDatDefs.h"
#include "app/comms/LinkGate.h"

// The configuration file (.ucf): one actuator's whole configuration as Windows-1252 text with
// CR LF line ends. A "DATIM" line, the 22 region lines of the image (key, TAB, hex), at most one
// option line per option channel, "OPT_SW_3" and "MAIN_SW".
namespace ConfigFile {

// --- Writing ---

// The file's lines, without line ends, from the current image, the option settings with the cards
// they go with (OptionCardSettings::FoundSlot3Types/5Types, FoundOptionSoftwareVersion) and the
// version the image was read or loaded with: "MAIN_SW" names the generation the settings were
// read or loaded with and are packed with (SettingsVersion, which callers leave as the read or
// load set it), for generation 4 by the image's own version text (ImageSoftwareVersion); never the
// generation of the actuator connected now, which may be another's. "DATIM" carries `written` as
// the user's date and time text. The image is written as it stands: callers pack it and update its
// checksums first.
QStringList ConfigFileLines(const QDateTime& written);

// Writes the file at path (created or replaced). Nothing is asked of the actuator: a file holds
// the option cards the settings were read or loaded with, whichever actuator is connected now, and
// none when nothing found any. The file is replaced only once it has been written whole; on failure "Error attempting to save UCF data to file" is shown, an existing
// file stays as it was and false is returned.
bool SaveConfigFile(const QString& path, const QDateTime& written = QDateTime::currentDateTime());
// Writes lines made by ConfigFileLines at path, as SaveConfigFile does (the same message on failure).
bool SaveConfigFileLines(const QString& path, const QStringList& lines);

// The reduced file a configuration taken from the setting tool is saved as: "DATIM", the 22
// region lines and "MAIN_SW" carrying the given version text unchanged; no option lines.
QStringList ToolConfigFileLines(const QDateTime& written, const QString& mainSoftwareVersion);
// Writes it at path (created or replaced, only once written whole); false on failure, with no
// message (the caller reports it).
bool SaveToolConfigFile(const QString& path, const QString& mainSoftwareVersion,
                        const QDateTime& written = QDateTime::currentDateTime());

// --- Reading ---

// Reads the file into EEPROMImage (EEPROMCompareImage when toCompareImage is set) and into the
// option-card settings with the cards they go with, slot words, IsZRTActuator, OptionSoftwareVersion and the version texts
// and codes that the file names. The target image is replaced whole. Settings the file does not
// name keep their values. Loaded into EEPROMImage, the image is of the generation (MainSoftwareType
// and SettingsVersion) its "MAIN_SW" value names, or of none (0) when it names none, never of the
// generation the session had before; the file's ID codes, notes and manufacturing data replace
// the texts in memory (ReadImageTexts); and the settings, the image, the texts and each option
// card whose line the file held take one stamp of this load (LinkGate); the other cards keep
// theirs. The slot words stay those of the probe while it found them over this link: a file does
// not change which cards the actuator now connected holds.
// A file that cannot be read or holds no configuration (empty, foreign or cut off) is refused
// by the readers' one rule (ConfigFileText::ReadConfiguration, which names the file in one
// message): then false is returned and nothing at all has changed. Option lines whose value
// cannot be read (one that does not give every byte of its card, OptionCardLines' parsers) are told
// in one box naming them; the rest of the file loads, each such line names its card as a read one
// would, and that card's settings are marked as not loaded (OptionCardSettings::UnreadSlot3Line/
// 5Line, a card stamp of no source): the variables keep what they held, which is no source's now.
bool LoadConfigFile(bool toCompareImage, const QString& path);
inline bool LoadConfigFile(const QString& path) { return LoadConfigFile(false, path); }

// The file the last load into EEPROMImage (not for comparison) read: its name without its folder,
// and the stamp that load gave the settings. Memory holds that file's configuration while the
// settings keep a stamp of that source (a read, or another file, gives them another). Whichever
// window loaded it, a window that shows an option card's settings asks this to know that the
// configuration in memory is a file's, and which (one that holds no line of its card gives none
// of that card). No file before the first load.
struct LoadedFile {
    QString fileName;
    LinkGate::Origin origin;
};
const LoadedFile& LastLoaded();

// Stores the hex pairs after the line's first TAB into EEPROMImage (or EEPROMCompareImage) from
// index start; a bad line is shown ("Bad data line: ", "ReadData Error :") and ends only itself.
void ParseImageHexLine(const QString& line, int start, bool toCompareImage);
void ParseImageHexLine(const QString& line, int start, EEPromDatDefs::Image& target);

}  // namespace ConfigFile
