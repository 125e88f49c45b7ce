// The configuration page's tab rule and user-type rules, without the window.
#include <gtest/gtest.h>

#include "app/pages/configuration/ConfigurePageRules.h"

namespace R = ConfigurePageRules;

namespace {

TEST(ConfigurePageTabRule, LoadLeavesTheLimitsTabsAsTheActuatorAndTheConnectionAllow) {
    struct Case {
        bool partTurn;
        int connectMode;
        bool settingsLoaded;
        bool zrEnabled;
        bool zrtEnabled;
        int current;
    };
    const Case cases[] = {
        {false, 0, false, true, false, R::kZRLimitsTab},
        {false, 1, true, true, false, R::kZRLimitsTab},
        // A modem connection keeps "ZR Limits" disabled until settings are shown.
        {false, 2, false, false, false, R::kZRLimitsTab},
        {false, 2, true, true, false, R::kZRLimitsTab},
        // A part-turn actuator with nothing shown yet: both limits tabs, "ZR Limits" current.
        {true, 0, false, true, true, R::kZRLimitsTab},
        {true, 2, false, false, true, R::kZRLimitsTab},
        // Once its settings are shown only "ZRT Limits" remains, and it is current.
        {true, 0, true, false, true, R::kZRTLimitsTab},
        {true, 2, true, false, true, R::kZRTLimitsTab},
    };
    for (const Case& c : cases) {
        const R::TabState tabs = R::TabsAfterLoad(R::TabState{}, c.partTurn, c.connectMode, c.settingsLoaded);
        SCOPED_TRACE(testing::Message() << "part-turn " << c.partTurn << ", mode " << c.connectMode << ", loaded "
                                        << c.settingsLoaded);
        EXPECT_EQ(tabs.enabled[R::kZRLimitsTab], c.zrEnabled);
        EXPECT_EQ(tabs.enabled[R::kZRTLimitsTab], c.zrtEnabled);
        EXPECT_EQ(tabs.current, c.current);
        for (int tab : {0, 1, 2, 4, 6}) EXPECT_TRUE(tabs.enabled[tab]) << tab;
    }
}

TEST(ConfigurePageTabRule, OnlyShowingSettingsMakesZrLimitsCurrent) {
    R::TabState tabs;
    tabs.current = 6;
    R::ApplyTabRule(tabs, false, false);
    EXPECT_EQ(tabs.current, 6);
    R::ApplyTabRule(tabs, false, true);
    EXPECT_EQ(tabs.current, R::kZRLimitsTab);
    // A part-turn actuator always gets "ZRT Limits" current.
    tabs.current = 0;
    R::ApplyTabRule(tabs, true, false);
    EXPECT_EQ(tabs.current, R::kZRTLimitsTab);
    EXPECT_FALSE(tabs.enabled[R::kZRLimitsTab]);
}

TEST(ConfigurePageUserRules, EachUserTypeGetsItsControlsByExactName) {
    struct Case {
        const char* type;
        bool power;
        bool special;
        bool advanced;
    };
    const Case cases[] = {
        {"End User", false, false, false},     {"Commissioning", false, true, false},
        {"Tazmek Service", true, true, true},  {"Tazmek", false, true, true},
        {"Wizard", true, true, true},          {"", false, false, false},
        {"tazmek service", false, false, false}, {"Tazmek Service ", false, false, false},
        {"End Uses", false, false, false},
    };
    for (const Case& c : cases) {
        const QString type = QString::fromLatin1(c.type);
        EXPECT_EQ(R::PowerOptionsUsable(type, true), c.power) << c.type;
        EXPECT_EQ(R::SpecialValveUsable(type, true), c.special) << c.type;
        EXPECT_EQ(R::AdvancedSettingsShown(type), c.advanced) << c.type;
        // While a command runs nothing is usable, whoever is logged in.
        EXPECT_FALSE(R::PowerOptionsUsable(type, false)) << c.type;
        EXPECT_FALSE(R::SpecialValveUsable(type, false)) << c.type;
    }
}

}  // namespace
