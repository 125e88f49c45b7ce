#pragma once
#include <QString>
#include <array>

// The configuration page's rules that do not need the window: which of the two limits tabs a
// user may reach, and what each user type may change.
namespace ConfigurePageRules {

inline constexpr int kTabCount = 7;
inline constexpr int kZRLimitsTab = 3;   // "ZR Limits": multi-turn actuators
inline constexpr int kZRTLimitsTab = 5;  // "ZRT Limits": part-turn actuators

// The enabled state of each tab of SSTab1 and the current tab.
struct TabState {
    std::array<bool, kTabCount> enabled{true, true, true, true, true, true, true};
    int current = 0;
};

// A part-turn actuator gets the "ZRT Limits" tab (enabled and current, "ZR Limits" disabled);
// any other the "ZR Limits" tab (enabled, "ZRT Limits" disabled), made current too when
// makeCurrent is set (as showing the settings does).
void ApplyTabRule(TabState& tabs, bool isZrtActuator, bool makeCurrent);

// A modem connection keeps "ZR Limits" disabled until the settings are shown.
void ApplyConnectModeToTabs(TabState& tabs, int connectMode);

// The tabs as the page's load step leaves them.
TabState TabsAfterLoad(TabState tabs, bool isZrtActuator, int connectMode, bool settingsLoaded);

// The power options and the two "D4" default buttons: for the service type and the wizard only.
bool PowerOptionsUsable(const QString& userType, bool enabled);
// The special-valve group: for the types above the end user and the wizard (HasEngineerAccess).
bool SpecialValveUsable(const QString& userType, bool enabled);
// "Advanced Settings" is shown to the service and maker types and the wizard.
bool AdvancedSettingsShown(const QString& userType);

}  // namespace ConfigurePageRules
