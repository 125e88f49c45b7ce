/*
 * Checks that user types are ranked and that text scrambling can be undone, then that the user
 * file shipped with the program reads as one without users. The first tests call the functions
 * directly on tables of cases and touch no files. The last runs on the UsersTest fixture, since it
 * needs a program folder to read from and a recorder for message boxes.
 */
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include "app/session/UserFile.h"
#include "platform/AnsiText.h"
#include "tests/users/UsersFixture.h"

using UserDefs::ScrambleText;
using UserDefs::UnscrambleText;
using UserDefs::UserTypeAllows;

TEST(UserTypeAllows, RanksHolderAgainstTarget) {
    struct Case {
        const char* holder;
        const char* target;
        bool allowed;
    };
    // The rows fit one order, End User, Commissioning, Tazmek Service, Tazmek, in which a holder
    // is allowed its own rank and those below: Commissioning gets End User but not Tazmek Service.
    const Case cases[] = {
        {"End User", "End User", true},
        {"End User", "Tazmek Service", false},
        {"Commissioning", "End User", true},
        {"Commissioning", "Commissioning", true},
        {"Commissioning", "Tazmek Service", false},
        {"Tazmek Service", "End User", true},
        {"Tazmek Service", "Tazmek Service", true},
        {"Tazmek Service", "Tazmek", false},
        {"Tazmek", "End User", true},
        {"Tazmek", "Tazmek", true},
        // Unranked texts on either side, and ranked texts in another case, allow nothing.
        {"Wizard", "End User", false},
        {"End User", "Wizard", false},
        {"Tazmek", "", false},
        {"", "End User", false},
        {"end user", "End User", false},
        {"Tazmek", "tazmek service", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserTypeAllows(QString::fromLatin1(c.holder), QString::fromLatin1(c.target)), c.allowed)
            << c.holder << " -> " << c.target;
}

namespace {
QString printables() {
    QString all;
    // Both ends are included, so this gives 126 - 32 + 1 = 95 characters.
    for (char16_t c = 32; c <= 126; ++c) all += QChar(c);
    return all;
}
QString repeated(int length) {
    QString text;
    for (int i = 0; i < length; ++i) text += QChar(char16_t('a' + i % 26));
    return text;
}
}  // namespace

TEST(Scrambling, UnscrambleGivesTheTextBackAndKeepsTheLength) {
    struct Case {
        const char* what;
        QString text;
    };
    // Tab is 9, U+00E9 is 233 and U+20AC is 8364, so positions 2, 5 and 8 must come through
    // unchanged while the letters around them stay within 32-126.
    const QString tabbed = QStringLiteral("ab\tcd") + QChar(0x00E9) + QStringLiteral("ef") + QChar(0x20AC);
    // Lengths 94, 95 and 96 lie just below, at and just above the 95 characters of the printable
    // range.
    const Case cases[] = {
        {"1 character", QStringLiteral("x")},
        {"94 characters", repeated(94)},
        {"95 characters", repeated(95)},
        {"96 characters", repeated(96)},
        {"300 characters", repeated(300)},
        {"all printables", printables()},
        {"tab and characters above 126", tabbed},
        {"empty", QString()},
    };
    for (const Case& c : cases) {
        const QString scrambled = ScrambleText(c.text);
        EXPECT_EQ(scrambled.size(), c.text.size()) << c.what;
        EXPECT_EQ(UnscrambleText(scrambled), c.text) << c.what;
        for (qsizetype i = 0; i < c.text.size(); ++i) {
            const char16_t in = c.text[i].unicode();
            const char16_t out = scrambled[i].unicode();
            if (in >= 32 && in <= 126)
                EXPECT_TRUE(out >= 32 && out <= 126) << c.what << " position " << i;
            else
                EXPECT_EQ(out, in) << c.what << ": a character outside 32-126 stays at position " << i;
        }
    }
}

TEST(Scrambling, IsRepeatableAndDependsOnThePosition) {
    const QString line = printables() + printables();
    EXPECT_EQ(ScrambleText(line), ScrambleText(line));

    // The same character at neighbouring positions never scrambles to the same character.
    for (QChar c : printables()) {
        // With one character repeated, position is the only thing that differs, so equal
        // neighbours would mean it had no effect there. ASSERT_NE stops at the first such pair
        // instead of reporting up to 199 for each character.
        const QString scrambled = ScrambleText(QString(200, c));
        for (qsizetype i = 1; i < scrambled.size(); ++i)
            ASSERT_NE(scrambled[i - 1], scrambled[i]) << "character " << int(c.unicode()) << " at " << i;
    }
}

// The user file delivered with the program holds no users, so a new installation logs in with
// the placeholder entry and adds its users in the editor.
TEST_F(UsersTest, DeliveredUserFileHoldsNoUsers) {
    const QByteArray delivered = readFile(QStringLiteral(ZR_TEST_DATA "/../../app/resources/userdat.zrp"));
    // readFile gives no bytes for a file it cannot open, so a missing file fails here too.
    EXPECT_EQ(delivered, platform::toAnsi(ScrambleText(QStringLiteral("#USERCOUNT 0"))) + "\r\n");

    env.writeFile(QStringLiteral("userdat.zrp"), delivered);
    const auto list = UserDefs::ReadUsersForLogin();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->names, QStringList{QStringLiteral("(log-in placeholder)")});
    EXPECT_TRUE(list->hidePassword);
    EXPECT_TRUE(recorder.messages.empty());
}
