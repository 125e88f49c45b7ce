#pragma once
#include <QString>

// The configuration page's part of the settings store, section "Config": the 32 control-state
// values kept between runs under "Config Control Setting <variable>", and "Config File Path",
// the configuration file last loaded or saved by any page.
namespace ConfigPageStore {

inline constexpr char kSection[] = "Config";
inline constexpr char kConfigFilePathKey[] = "Config File Path";

// The key of one kept value: "Config Control Setting " followed by the variable's name, with
// an element of RelPos or AFUNDat written as "RelPos(3)".
QString controlKey(const QString& variableName);

// Fills the 32 kept settings variables from the store, a missing or unreadable value taking its
// default. A configuration already in memory (GetAndSaveSettings::SettingsLoaded) is left as it
// is, so that opening the page does not overwrite what was fetched or loaded. Returns whether
// the values were loaded.
bool loadControlSettings();

// Writes the 32 kept settings variables as decimal texts. Both writes are remembered for the next
// time by the program itself: a store that cannot be written is told in the log, and the action
// that wrote them (a collect, a file loaded or saved) goes on.
void saveControlSettings();

// The stored full path of the last configuration file ("" when none), and writing it back.
QString loadConfigFilePath();
void saveConfigFilePath(const QString& path);

}  // namespace ConfigPageStore
