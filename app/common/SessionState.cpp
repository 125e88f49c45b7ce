/*
 * Holds the session's shared flags and paths. reset() clears all of them, while NewLink() clears
 * just those tied to the previous link, reaching into two other namespaces to do so.
 */
#include "app/common/SessionState.h"

#include "app/common/GetAndSaveSettings.h"
#include "app/common/OptionDefs.h"

namespace SessionState {

bool SettingToolLink = false;
bool UnloadingPages = false;
bool ConnectSettingsSaved = false;
bool ScanDone = false;
bool ConfigFileReady = false;
bool SuppressChangeNotice = false;
bool AutoLoginPending = false;
bool AutoLoginTried = false;
QString ConfigFilePath;
QString HelpFolder;

void reset() {
    SettingToolLink = false;
    UnloadingPages = false;
    ConnectSettingsSaved = false;
    ScanDone = false;
    ConfigFileReady = false;
    SuppressChangeNotice = false;
    AutoLoginPending = false;
    AutoLoginTried = false;
    ConfigFilePath.clear();
    HelpFolder.clear();
}

// ConfigFilePath keeps its text here, so a path alone does not show that ConfigFileReady is set.
void NewLink() {
    OptionDefs::IsZRTActuator = false;
    ConfigFileReady = false;
    ScanDone = false;
    GetAndSaveSettings::SettingsLoaded = false;
}

}  // namespace SessionState
