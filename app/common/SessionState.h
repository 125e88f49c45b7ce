#pragma once
#include <QString>

// Flags and texts of the session that the menu, the log-in window and the pages share.
namespace SessionState {

extern bool SettingToolLink;       // the log-in target is the hand-held setting tool, not an actuator
extern bool UnloadingPages;        // log-out is unloading one page: page unloads return at once
extern bool ConnectSettingsSaved;  // the settings save already ran since the log-in window was loaded
extern bool ScanDone;              // the menu's option scan has completed; cleared at log-in
extern bool ConfigFileReady;       // a configuration file was saved or loaded
extern bool SuppressChangeNotice;  // the configuration page's change handlers stay quiet
extern bool AutoLoginPending;      // the menu's load is to try the automatic log-in
extern bool AutoLoginTried;        // the automatic log-in at start-up was tried (once per run)
extern QString ConfigFilePath;     // full path of the configuration file last loaded or saved
extern QString HelpFolder;         // folder of the help pages; the program folder when unset

void reset();

// A new link (a log-in, a new modem call): the actuator now connected has been neither read nor
// scanned, and no configuration file has been loaded or saved over the link. Memory's settings
// and its part-turn flag are then no longer held as loaded: what the earlier link read stays with
// the windows filled over it, under that link's stamps (LinkGate).
void NewLink();

}  // namespace SessionState
