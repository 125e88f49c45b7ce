#include "platform/SettingsStore.h"
#include "tests/users/UsersFixture.h"

// The wizard's user name is a setting; a missing or blank one gives the built-in name, so a
// cancelled (empty) answer to the wizard prompt can never match it.
TEST_F(UsersTest, WizardUserNameComesFromTheSettings) {
    const QString section = QStringLiteral("Options"), key = QStringLiteral("Wizard User Name");
    struct Case {
        const char* stored;  // nullptr: no value
        const char* name;
    };
    const Case cases[] = {
        {nullptr, "tolbrek"}, {"merlin", "merlin"}, {"  merlin ", "merlin"}, {"", "tolbrek"}, {"   ", "tolbrek"}};
    for (const Case& c : cases) {
        if (c.stored)
            platform::SaveSetting(section, key, QString::fromLatin1(c.stored));
        else
            platform::DeleteSetting(section, key);
        EXPECT_EQ(UserDefs::WizardUserName(), QString::fromLatin1(c.name)) << (c.stored ? c.stored : "(missing)");
    }
}

TEST_F(UsersTest, ResetLogsOutAndEmptiesTheTable) {
    UserDefs::LoggedInUser = QStringLiteral("Anna");
    UserDefs::CurrentUserType = QStringLiteral("End User");
    UserDefs::UserCount = 3;
    UserDefs::Users[3].Name = QStringLiteral("Bob");
    UserDefs::Users[3].InUse = true;
    UserDefs::reset();
    UserDefs::resetUserTable();
    EXPECT_TRUE(UserDefs::LoggedInUser.isEmpty());
    EXPECT_TRUE(UserDefs::CurrentUserType.isEmpty());
    EXPECT_EQ(UserDefs::UserCount, 0);
    EXPECT_TRUE(UserDefs::Users[3].Name.isEmpty());
    EXPECT_FALSE(UserDefs::Users[3].InUse);
}
