// The modem set-up's stored values, its texts and the 0xEA request, without the window.
#include <gtest/gtest.h>

#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/ModemModeRequest.h"
#include "app/comms/ModemModeSettings.h"
#include "app/comms/ModemModeTexts.h"
#include "platform/SettingsStore.h"
#include "sim/ActuatorSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"
#include "tests/modemsetup/StoredModemSettings.h"

namespace {

using namespace modemsettingstest;


// GoogleTest builds a new fixture object for each test, so every test starts with a new env; the
// tests rely on finding no settings stored at that point.
class ModemSettings : public ::testing::Test {
protected:
    TempEnvironment env;
};

// Each missing key falls back on its own default. Loading must not put those defaults into the
// store, unlike the dialog, which writes the mode when it loads.
TEST_F(ModemSettings, NothingStoredGivesTheDefaults) {
    const ModemModeSettings::Values v = ModemModeSettings::Load();
    EXPECT_EQ(v.mode, 0);
    EXPECT_EQ(v.phoneNumber, QString());
    EXPECT_EQ(v.initString, QStringLiteral("ATS0=1X4V1M0E1"));
    EXPECT_EQ(v.irdaString, QStringLiteral("Ericsson I 888 WORLD"));
    EXPECT_EQ(v.timeoutMinutes, 0);
    EXPECT_TRUE(platform::SettingKeys(kComms).isEmpty()) << "loading writes nothing";
}

// A stored mode or time that is not a number in its range must not reach the options, the
// scroll bar or the actuator: it reads as the default.
TEST_F(ModemSettings, StoredNumbersAreTakenOnlyWithinTheirRange) {
    // Each text is stored under both keys because the ranges differ: 0 to 2 for the mode, 0 to 255
    // for the minutes. So "3" reads as mode 0 but as 3 minutes, and "256" misses both ranges and
    // gives 0, not the nearest limit 255. Blanks around a number are accepted, a fraction is not.
    const struct {
        const char* text;
        int mode;
        int minutes;
    } cases[] = {
        {"0", 0, 0},   {"1", 1, 1},     {"2", 2, 2},    {"3", 0, 3},      {"255", 0, 255}, {"256", 0, 0},
        {"-1", 0, 0},  {" 2 ", 2, 2},   {"abc", 0, 0},  {"", 0, 0},       {"70000", 0, 0}, {"1.5", 0, 0},
    };
    for (const auto& c : cases) {
        store(ModemModeSettings::kModeKey, QString::fromLatin1(c.text));
        store(ModemModeSettings::kTimeoutKey, QString::fromLatin1(c.text));
        const ModemModeSettings::Values v = ModemModeSettings::Load();
        EXPECT_EQ(v.mode, c.mode) << "mode \"" << c.text << "\"";
        EXPECT_EQ(ModemModeSettings::LoadMode(), c.mode) << "mode \"" << c.text << "\"";
        EXPECT_EQ(v.timeoutMinutes, c.minutes) << "minutes \"" << c.text << "\"";
    }
}

// The 20-character number is longer than the dialog lets a user type, yet loading neither cuts nor
// trims it.
TEST_F(ModemSettings, StoredTextsAreTakenAsTheyStandEvenEmpty) {
    store(ModemModeSettings::kPhoneNumberKey, QStringLiteral("0123 456789012345678"));
    store(ModemModeSettings::kInitStringKey, QString());
    store(ModemModeSettings::kIrDAStringKey, QStringLiteral("Phone X"));
    const ModemModeSettings::Values v = ModemModeSettings::Load();
    EXPECT_EQ(v.phoneNumber, QStringLiteral("0123 456789012345678"));
    EXPECT_EQ(v.initString, QString()) << "an empty stored text is not the default";
    EXPECT_EQ(v.irdaString, QStringLiteral("Phone X"));
}

// The values carry mode 2 while the store holds 1. If SaveStrings wrote the whole structure, the
// first check would find "2".
TEST_F(ModemSettings, SavingTheStringsLeavesTheModeAlone) {
    ModemModeSettings::SaveMode(1);
    ModemModeSettings::Values v;
    v.mode = 2;
    v.phoneNumber = QStringLiteral("555");
    v.initString = QStringLiteral("ATZ");
    v.irdaString = QStringLiteral("Dev");
    v.timeoutMinutes = 61;
    ModemModeSettings::SaveStrings(v);
    EXPECT_EQ(stored(ModemModeSettings::kModeKey), QStringLiteral("1"));
    EXPECT_EQ(stored(ModemModeSettings::kPhoneNumberKey), QStringLiteral("555"));
    EXPECT_EQ(stored(ModemModeSettings::kInitStringKey), QStringLiteral("ATZ"));
    EXPECT_EQ(stored(ModemModeSettings::kIrDAStringKey), QStringLiteral("Dev"));
    EXPECT_EQ(stored(ModemModeSettings::kTimeoutKey), QStringLiteral("61"));
}

// The text is built from whole hours and the remaining minutes: 255 is 4 * 60 + 15, so "4 hrs : 15
// mins". Only a count of exactly 1 is singular, so 60 gives "1 hr : 0 mins". Zero is a special
// case and reads "Never".
TEST(ModemTexts, DisableTime) {
    const struct {
        int minutes;
        const char* text;
    } cases[] = {{0, "Never"},          {1, "1 min"},          {2, "2 mins"},         {45, "45 mins"},
                 {59, "59 mins"},       {60, "1 hr : 0 mins"}, {61, "1 hr : 1 min"},  {119, "1 hr : 59 mins"},
                 {120, "2 hrs : 0 mins"}, {121, "2 hrs : 1 min"}, {255, "4 hrs : 15 mins"}};
    for (const auto& c : cases)
        EXPECT_EQ(ModemModeTexts::DisableTimeText(c.minutes), QString::fromLatin1(c.text)) << c.minutes;
}

// An unknown mode gives an empty optional rather than an empty text, so a caller can tell it from
// a real description.
TEST(ModemTexts, DescriptionsForTheThreeModesOnly) {
    EXPECT_EQ(ModemModeTexts::ModeDescription(0), QStringLiteral("Disable all IrDA Modem communications"));
    EXPECT_EQ(ModemModeTexts::ModeDescription(1),
              QStringLiteral("Attempt to dial out immediately whenever an IrDA device with matching ID is in range"));
    EXPECT_EQ(ModemModeTexts::ModeDescription(2),
              QStringLiteral("Establish comms when an IrDA device with matching ID is in range and set modem to "
                             "Auto-Answer"));
    EXPECT_FALSE(ModemModeTexts::ModeDescription(3).has_value());
    EXPECT_FALSE(ModemModeTexts::ModeDescription(-1).has_value());
}

class ModemRequest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        CommDef::LinkMode = 2;
        CommDef::CommsTimeout = 5;
        // This is the total number of transmissions, not the number of extra ones: an unanswered
        // request is expected in the log three times.
        CommDef::CommsRetries = 3;
        CommsLinks::setSerialLinkFactory([this] { return &link; });
    }
    void TearDown() override { CommsLinks::reset(); }
    sim::ActuatorSim sim;
    // The link is built on sim, so sim has to be declared before it.
    MemoryLink link{sim};
    MsgBoxRecorder boxes;
};

// The last byte of each frame is the low byte of the sum of the ten before it. For mode 0 the sum
// is 0x21F, which gives 1F; raising byte 6 by one raises it to 20 and then 21.
TEST_F(ModemRequest, EachModeGoesOutAsFunctionEAWithTheModeInByte6) {
    const struct {
        std::uint8_t mode;
        const char* frame;
        const char* logName;
    } cases[] = {{0, "4848433032EA000000001F", "SET_IrDA_MODE (Off - secondary) EA 00"},
                 {1, "4848433032EA0100000020", "SET_IrDA_MODE (Auto dial - primary) EA 01"},
                 {2, "4848433032EA0200000021", "SET_IrDA_MODE (Auto answer - primary) EA 02"}};
    for (const auto& c : cases) {
        // A value that no case sends, so that even mode 0 shows up as a change made by the
        // request.
        sim.model().modemMode = 0xFF;
        sim.clearRequestLog();
        EXPECT_TRUE(ModemModeRequest::Send(c.mode)) << int(c.mode);
        ASSERT_EQ(sim.requestLog().size(), 1) << "one transmission when answered";
        EXPECT_EQ(sim.requestLog()[0], QByteArray::fromHex(c.frame)) << int(c.mode);
        EXPECT_EQ(sim.model().modemMode, c.mode);
        EXPECT_TRUE(link.log().text().contains(QString::fromLatin1(c.logName))) << c.logName;
    }
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_FALSE(CommDef::datawaiting);
}

// The two cases fail differently: in the first nothing comes back, in the second the simulator
// answers but does not accept mode 3. Both must use up all three transmissions and leave
// datawaiting cleared for the next exchange.
TEST_F(ModemRequest, ANoOrRefusedAnswerIsFailureAfterEveryRetry) {
    struct Case {
        const char* name;
        std::uint8_t mode;
        bool silent;
    };
    for (const Case c : {Case{"no reply", 1, true}, Case{"mode refused", 3, false}}) {
        sim.clearRequestLog();
        sim.faults().silentAlways = c.silent;
        EXPECT_FALSE(ModemModeRequest::Send(c.mode)) << c.name;
        EXPECT_EQ(sim.requestLog().size(), 3) << c.name;
        EXPECT_FALSE(CommDef::datawaiting) << c.name;
    }
    EXPECT_TRUE(boxes.messages.empty()) << "the request shows no message of its own";
}

}  // namespace
