/*
 * Works out tab states and user permissions from plain values, so the caller passes in a TabState
 * and applies the result itself. The tab functions overwrite each other's flags, which makes their
 * order part of the rule.
 */
#include "app/pages/configuration/ConfigurePageRules.h"

#include <initializer_list>

#include "app/common/UserDefs.h"

namespace ConfigurePageRules {

namespace {

// User types are compared as exact texts: "Tazmek" is not "Tazmek Service".
bool isOneOf(const QString& type, std::initializer_list<const char*> types) {
    for (const char* t : types)
        if (type == QLatin1String(t)) return true;
    return false;
}

constexpr int kModemMode = 2;

}  // namespace

void ApplyTabRule(TabState& tabs, bool isZrtActuator, bool makeCurrent) {
    if (isZrtActuator) {
        tabs.enabled[kZRTLimitsTab] = true;
        tabs.current = kZRTLimitsTab;
        tabs.enabled[kZRLimitsTab] = false;
        return;
    }
    tabs.enabled[kZRTLimitsTab] = false;
    tabs.enabled[kZRLimitsTab] = true;
    if (makeCurrent) tabs.current = kZRLimitsTab;
}

void ApplyConnectModeToTabs(TabState& tabs, int connectMode) {
    // Sets the flag both ways, so it replaces whatever ApplyTabRule left for this tab.
    tabs.enabled[kZRLimitsTab] = connectMode != kModemMode;
}

TabState TabsAfterLoad(TabState tabs, bool isZrtActuator, int connectMode, bool settingsLoaded) {
    ApplyTabRule(tabs, isZrtActuator, false);
    tabs.current = kZRLimitsTab;
    ApplyConnectModeToTabs(tabs, connectMode);
    // This second pass overrides the connection mode: with settings loaded, a multi-turn actuator
    // has its tab enabled even over a modem, and a part-turn one moves from tab 3 to tab 5.
    if (settingsLoaded) ApplyTabRule(tabs, isZrtActuator, false);
    return tabs;
}

bool PowerOptionsUsable(const QString& userType, bool enabled) {
    return enabled && isOneOf(userType, {UserDefs::kServiceUser, UserDefs::kWizardType});
}

bool SpecialValveUsable(const QString& userType, bool enabled) {
    return enabled && UserDefs::HasEngineerAccess(userType);
}

bool AdvancedSettingsShown(const QString& userType) {
    return isOneOf(userType, {UserDefs::kServiceUser, UserDefs::kMakerUser, UserDefs::kWizardType});
}

}  // namespace ConfigurePageRules
