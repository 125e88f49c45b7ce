// The section "User Information": the settings save over a snapshot of the log-in window's
// choices, and the stored values as the window's load reads them.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "app/common/CommDef.h"
#include "app/session/ConnectSettings.h"
#include "app/session/RememberedLogin.h"
#include "app/common/SessionState.h"
#include "app/common/UserDefs.h"
#include "platform/SettingsStore.h"
#include "tests/support/CommsState.h"
#include "tests/support/TempEnvironment.h"

namespace {

using ConnectSettings::WindowChoices;
using Values = std::map<QString, QString>;

// Passed as the fallback of each read, so a key that was never stored can be told from one stored
// as empty text, a difference the cases expecting "" depend on.
const QString kMissing = QStringLiteral("<missing>");
// The user whose password check counts as passed. The hash is just text for the verifier to cover,
// and no password is checked against it here.
const RememberedLogin::Identity kBob{QStringLiteral("bob"), QStringLiteral("Tazmek Service"),
                                     QStringLiteral("pbkdf2-sha256$3$00$11")};

QString stored(const QString& key) { return platform::GetSetting(ConnectSettings::kSection, key, kMissing); }

// Each test starts from the same remembered log-in in the store, so a save that leaves those four
// values alone can be told from one that overwrites or empties them.
class ConnectSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { startClean(); }
    // A fresh session, and what an earlier remembered log-in left in the store.
    void startClean() {
        // The case loop relies on this reset to clear SessionState::ConnectSettingsSaved. Each
        // save sets that flag, and with it still set the next case's save would store nothing.
        resetSessionState();
        // Only these four keys are put back and none is deleted. Other keys, such as ConnectMode,
        // may still hold what an earlier case in the same test stored.
        for (const auto& [key, value] : kEarlier) platform::SaveSetting(ConnectSettings::kSection, key, value);
    }
    // The name, index and verifier differ from whatever the save cases write, so finding them
    // afterwards shows that the save did not touch them.
    const Values kEarlier{{ConnectSettings::kCurrentUserType, "End User"},
                          {ConnectSettings::kOperatorName, "old"},
                          {ConnectSettings::kOperatorNameIndex, "5"},
                          {ConnectSettings::kOperatorPassword, "oldverifier"}};
    TempEnvironment env;
};

// The window's choices, in the order of WindowChoices.
WindowChoices choices(int mode, bool remember = false, bool dongle1 = false, int nameIndex = -1,
                      std::optional<RememberedLogin::Identity> verified = std::nullopt) {
    // The defaults describe a window where nothing is remembered, no name is picked (-1) and no
    // password check has passed, so a case spells out only what it is about.
    WindowChoices c;
    c.selectedMode = mode;
    c.remember = remember;
    c.dongle1Selected = dongle1;
    c.nameIndex = nameIndex;
    c.verifiedUser = verified;
    return c;
}

// The session globals as they stand before the save. The remembered name and type follow these,
// not verifiedUser: with kBob verified but "TOLBREK" logged in, the stored name is empty.
struct Session {
    QString user;
    QString type;
    // The held form of the mode, which differs from the stored one: 2 with usbIrdaMode set is
    // stored as 3, while 2 without it is stored as 2.
    std::int16_t connectMode = 1;
    bool usbIrdaMode = false;
};

struct SaveCase {
    const char* name;
    WindowChoices choices;
    Session session;
    // Just the keys listed are compared, so a key left out of a case is not checked at all.
    Values expected;  // stored values after the save (kMissing: never written)
    std::int16_t connectModeAfter;
    bool usbAfter;
};

TEST_F(ConnectSettingsTest, SaveStoresTheChoices) {
    // Worked out by the same function that later checks a stored verifier, so the case proves
    // which identity was saved and not how the text is formed.
    const QString bobVerifier = RememberedLogin::Verifier(kBob);
    const SaveCase cases[] = {
        {"off-line, not remembering: the remembered log-in stays as it was",
         choices(0, false, true, 1, kBob),
         {"bob", "Tazmek Service", 1, false},
         {{"Remember Last User Name & Password", "0"}, {"ConnectMode", "0"}, {"Dongle Type", "1"},
          {"ConnectChan", "7"}, {"OperatorName", "old"}, {"OperatorPassword", "oldverifier"},
          {"OperatorNameIndex", "5"}, {"CurrentUserType", "End User"}},
         0, false},
        {"USB IrDA is held as 2 with the USB flag and stored as 3; adaptor 0 is stored as 2",
         choices(3),
         {"", "", 1, false},
         {{"ConnectMode", "3"}, {"Dongle Type", "2"}},
         2, true},
        {"modem after a USB IrDA log-in clears the USB flag",
         choices(2),
         {"", "", 2, true},
         {{"ConnectMode", "2"}},
         2, false},
        {"no option selected keeps both, so a USB IrDA session is stored as 3",
         choices(-1),
         {"", "", 2, true},
         {{"ConnectMode", "3"}},
         2, true},
        {"remembering the verified user stores a verifier, never the password",
         choices(1, true, false, 1, kBob),
         {"bob", "Tazmek Service", 1, false},
         {{"Remember Last User Name & Password", "1"}, {"CurrentUserType", "Tazmek Service"},
          {"OperatorName", "bob"}, {"OperatorNameIndex", "1"}, {"OperatorPassword", bobVerifier}},
         1, false},
        {"remembering without a passed check leaves no verifier",
         choices(1, true, false, 2),
         {"carol", "End User", 1, false},
         {{"CurrentUserType", "End User"}, {"OperatorName", "carol"}, {"OperatorNameIndex", "2"},
          {"OperatorPassword", ""}},
         1, false},
        {"the wizard's name is never remembered",
         choices(1, true, false, 1, kBob),
         {"TOLBREK", "Tazmek Service", 1, false},
         {{"Remember Last User Name & Password", "1"}, {"CurrentUserType", ""}, {"OperatorName", ""},
          {"OperatorPassword", ""}},
         1, false},
        {"nor the wizard's type",
         choices(1, true, false, 1, kBob),
         {"bob", "Wizard", 1, false},
         {{"CurrentUserType", ""}, {"OperatorName", ""}, {"OperatorPassword", ""}},
         1, false},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        startClean();
        UserDefs::LoggedInUser = c.session.user;
        UserDefs::CurrentUserType = c.session.type;
        CommDef::ConnectMode = c.session.connectMode;
        CommDef::UsbIrdaMode = c.session.usbIrdaMode;
        // The channel is no part of WindowChoices. The save takes it from this global, which is
        // why the first case expects "7".
        CommDef::ConnectChan = 7;
        ConnectSettings::SaveConnectSettings(c.choices);
        for (const auto& [key, value] : c.expected) EXPECT_EQ(stored(key), value) << key.toStdString();
        // The save also writes the mode back to the session: selecting 3 must leave 2 here with
        // the USB flag set, and selecting -1 must leave both as they were.
        EXPECT_EQ(CommDef::ConnectMode, c.connectModeAfter);
        EXPECT_EQ(CommDef::UsbIrdaMode, c.usbAfter);
        EXPECT_TRUE(SessionState::ConnectSettingsSaved);
    }
}

// The first save sets ConnectSettingsSaved, and while it is set further calls return without
// storing anything.
TEST_F(ConnectSettingsTest, SaveRunsOncePerLoadOfTheWindow) {
    CommDef::ConnectChan = 3;
    ConnectSettings::SaveConnectSettings(choices(2, true));
    EXPECT_EQ(stored("ConnectMode"), "2");

    // A later change in the same load is not stored.
    ConnectSettings::SaveConnectSettings(choices(0));
    EXPECT_EQ(stored("ConnectMode"), "2");
    // The second call passed remember as false, so "1" here shows that the whole save was skipped
    // and not just the mode.
    EXPECT_EQ(stored("Remember Last User Name & Password"), "1");

    // The window's next load clears the flag.
    SessionState::ConnectSettingsSaved = false;
    ConnectSettings::SaveConnectSettings(choices(0));
    EXPECT_EQ(stored("ConnectMode"), "0");
}

struct StoredCase {
    const char* key;
    const char* value;  // nullptr: missing
    int expected;
};

// A number out of range goes to the nearest end: 0 to 3 for the mode, 1 to 2 for the dongle, 1 to
// 30 for the channel. A missing value gives the default instead: 1, 1 and 4. So "-2" as mode gives
// 0 but "abc" gives 1, and an empty channel gives 4, not 1.
TEST_F(ConnectSettingsTest, StoredIndicesComeBackInTheirRanges) {
    const StoredCase cases[] = {
        {"ConnectMode", nullptr, 1},  {"ConnectMode", "3", 3},    {"ConnectMode", "7", 3},
        {"ConnectMode", "-2", 0},     {"ConnectMode", "abc", 1},  {"Dongle Type", nullptr, 1},
        {"Dongle Type", "2", 2},      {"Dongle Type", "0", 1},    {"Dongle Type", "9", 2},
        {"ConnectChan", nullptr, 4},  {"ConnectChan", "30", 30},  {"ConnectChan", "0", 1},
        {"ConnectChan", "31", 30},    {"ConnectChan", " 12 ", 12}, {"ConnectChan", "", 4},
    };
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + (c.value ? c.value : "(missing)"));
        // Deleting first makes a nullptr row read a key that is really absent, whatever an earlier
        // row stored under it.
        platform::DeleteSetting(ConnectSettings::kSection, QLatin1String(c.key));
        if (c.value) platform::SaveSetting(ConnectSettings::kSection, QLatin1String(c.key), QLatin1String(c.value));
        const QString key = QLatin1String(c.key);
        // Any key other than the first two is read as the channel, so a row for a new key needs
        // its own branch here.
        const int got = key == "ConnectMode"   ? ConnectSettings::StoredConnectMode()
                        : key == "Dongle Type" ? ConnectSettings::StoredDongleType()
                                               : ConnectSettings::StoredConnectChan();
        EXPECT_EQ(got, c.expected);
    }
}

// The argument is the number of names in the list. With 3 names the entries are 0 to 2, so a
// stored "3" gives 2, while "-1" and "x" both give 0.
TEST_F(ConnectSettingsTest, StoredNameIndexIsAnEntryOfTheList) {
    const std::pair<const char*, int> cases[] = {{"2", 2}, {"3", 2}, {"-1", 0}, {"x", 0}};
    for (const auto& [value, expected] : cases) {
        platform::SaveSetting(ConnectSettings::kSection, ConnectSettings::kOperatorNameIndex, QLatin1String(value));
        EXPECT_EQ(ConnectSettings::StoredNameIndex(3), expected) << value;
    }
    // An empty list still gives 0, not the -1 that count minus one would make. The store holds "x"
    // from the last pass.
    EXPECT_EQ(ConnectSettings::StoredNameIndex(0), 0);
}

TEST(RememberedLoginVerifier, ChangesWithEveryFieldAndRevealsNoPassword) {
    const QString v = RememberedLogin::Verifier(kBob);
    EXPECT_EQ(v.size(), 64);
    EXPECT_TRUE(RememberedLogin::VerifierMatches(v, kBob));
    // Letter case in the stored text makes no difference to the match.
    EXPECT_TRUE(RememberedLogin::VerifierMatches(v.toUpper(), kBob));
    // Each identity differs from kBob in exactly one field, so a field left out of the verifier
    // would make its own pass fail.
    for (RememberedLogin::Identity changed : {RememberedLogin::Identity{"bob2", kBob.type, kBob.passwordHash},
                                              RememberedLogin::Identity{kBob.name, "End User", kBob.passwordHash},
                                              RememberedLogin::Identity{kBob.name, kBob.type, "pbkdf2-sha256$3$00$12"}})
        EXPECT_FALSE(RememberedLogin::VerifierMatches(v, changed)) << changed.name.toStdString();
    // Field boundaries count: moving characters between fields gives another verifier.
    EXPECT_NE(RememberedLogin::Verifier({"ab", "c", "h"}), RememberedLogin::Verifier({"a", "bc", "h"}));
    // An empty stored verifier must match nobody, even a user whose hash is empty too. The save
    // stores just such an empty text when no check has passed.
    EXPECT_FALSE(RememberedLogin::VerifierMatches(QString(), {"a", "b", QString()}));
}

}  // namespace
