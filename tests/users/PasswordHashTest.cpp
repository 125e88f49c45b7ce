#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include "app/session/PasswordHash.h"
#include "app/session/UserFile.h"

using UserDefs::HashPassword;
using UserDefs::PasswordMatches;

// Published PBKDF2-HMAC-SHA256 vectors, one and several blocks long.
TEST(Pbkdf2HmacSha256, MatchesPublishedVectors) {
    struct Case {
        QByteArray password, salt;
        int iterations, length;
        const char* hex;
    };
    const Case cases[] = {
        {"password", "salt", 1, 32, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 4096, 32, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasswordHash::pbkdf2HmacSha256(c.password, c.salt, c.iterations, c.length).toHex(), QByteArray(c.hex))
            << c.password.constData() << " x" << c.iterations;
}

class PasswordVerifier : public ::testing::Test {
protected:
    void SetUp() override { PasswordHash::setDefaultIterationsForTest(50); }
    void TearDown() override { PasswordHash::setDefaultIterationsForTest(0); }
};

TEST_F(PasswordVerifier, MatchesTheSamePasswordInAnyLetterCaseOnly) {
    const QString stored = HashPassword(QStringLiteral("Secret-Pw"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$50$")));
    EXPECT_FALSE(stored.contains(QStringLiteral("Secret")));
    for (QChar c : stored) EXPECT_TRUE(c.unicode() > 32 && c.unicode() <= 126) << "printable, no blanks";

    EXPECT_TRUE(PasswordMatches(stored, QStringLiteral("Secret-Pw")));
    EXPECT_TRUE(PasswordMatches(stored, QStringLiteral("secret-pw")));
    EXPECT_TRUE(PasswordMatches(stored, QStringLiteral("SECRET-PW")));
    EXPECT_FALSE(PasswordMatches(stored, QStringLiteral("Secret-Pw ")));
    EXPECT_FALSE(PasswordMatches(stored, QStringLiteral("Secret_Pw")));
    EXPECT_FALSE(PasswordMatches(stored, QString()));

    // A fresh salt each time: the same password never gives the same line twice.
    EXPECT_NE(HashPassword(QStringLiteral("Secret-Pw")), stored);
}

TEST_F(PasswordVerifier, ChecksWithTheIterationCountStoredInTheLine) {
    const QString stored = HashPassword(QStringLiteral("pw"));
    PasswordHash::setDefaultIterationsForTest(7);
    EXPECT_TRUE(PasswordMatches(stored, QStringLiteral("PW")));
    EXPECT_TRUE(HashPassword(QStringLiteral("pw")).startsWith(QStringLiteral("pbkdf2-sha256$7$")));
}

TEST_F(PasswordVerifier, DefaultCountIsTheSlowOne) {
    PasswordHash::setDefaultIterationsForTest(0);
    EXPECT_EQ(PasswordHash::defaultIterations(), 600000);
}

// Lines that are no verifier, an old clear-text password among them, never match as a hash:
// not even the text they hold. Each damaged line differs from a matching one in one part only;
// a count above the limit would stall the log-in and is refused like any other damage. A line
// shaped like a hash, cut short or with a damaged part, is a damaged hash: never taken for an old
// password either.
TEST_F(PasswordVerifier, MalformedLinesNeverMatch) {
    const QStringList parts = HashPassword(QStringLiteral("pw")).split(u'$');
    const QString count = parts[1], salt = parts[2], hash = parts[3];
    const auto line = [](const QString& scheme, const QString& n, const QString& s, const QString& h) {
        return scheme + u'$' + n + u'$' + s + u'$' + h;
    };
    const QString scheme = QStringLiteral("pbkdf2-sha256");
    const QString whole = line(scheme, count, salt, hash);
    ASSERT_TRUE(PasswordMatches(whole, QStringLiteral("pw")));
    EXPECT_FALSE(UserDefs::IsDamagedKeyLine(whole));

    QString badHexHash = hash;
    badHexHash[5] = u'g';
    const struct {
        QString line;
        bool damagedKey;  // shaped like a hash
    } cases[] = {
        {QStringLiteral("pw"), false},
        {QString(), false},
        {line(QStringLiteral("pbkdf2-sha1"), count, salt, hash), false},
        {line(scheme, QStringLiteral("0"), salt, hash), true},
        {line(scheme, QStringLiteral("-") + count, salt, hash), true},
        {line(scheme, QStringLiteral("+") + count, salt, hash), true},
        {line(scheme, QStringLiteral("99999999999"), salt, hash), true},
        {line(scheme, QString::number(PasswordHash::kMaxIterations + 1), salt, hash), true},
        {line(scheme, QStringLiteral("x"), salt, hash), true},
        {line(scheme, count, QString(), hash), true},
        {line(scheme, count, salt.left(31), hash), true},
        {line(scheme, count, salt, hash.left(62)), true},
        {line(scheme, count, salt, badHexHash), true},
        {line(scheme, count, salt, hash.toUpper()), true},
        {line(scheme, count, salt, hash) + QStringLiteral("$extra"), true},
        {scheme + u'$' + count + u'$' + salt, true},
        {whole.toUpper(), true},
        {whole.left(10), true},  // cut short: "pbkdf2-sha"
        {whole.left(2), true},
        {scheme, true},
        {scheme + u'$', true},
    };
    for (const auto& c : cases) {
        const QString& damaged = c.line;
        EXPECT_FALSE(PasswordMatches(damaged, QStringLiteral("pw"))) << damaged.toStdString();
        EXPECT_FALSE(PasswordMatches(damaged, damaged)) << damaged.toStdString();
        EXPECT_EQ(UserDefs::IsDamagedKeyLine(damaged), c.damagedKey) << damaged.toStdString();
        if (c.damagedKey) {
            EXPECT_FALSE(UserDefs::IsOldPasswordLine(damaged)) << damaged.toStdString();
            EXPECT_FALSE(UserDefs::OldPasswordMatches(damaged, damaged)) << damaged.toStdString();
        }
    }
}

// An older file's password line holds the password itself: it matches the same text in any
// letter case, and nothing else.
TEST(OldPasswordLine, MatchesItsOwnTextInAnyLetterCaseOnly) {
    struct Case {
        const char* line;
        const char* typed;
        bool matches;
    };
    const Case cases[] = {
        {"Secret1", "Secret1", true},  {"Secret1", "sECRET1", true},   {"Secret1", "Secret", false},
        {"Secret1", "Secret1 ", false}, {"Secret1", "", false},          {"a$b", "A$B", true},
        {"x", "x", false},  // shorter than any line the reader takes
        {"", "", false},    // an empty slot is no password line
        {"pbkdf2-sha256$5", "pbkdf2-sha256$5", false},  // shaped like a hash
        {"pbkdf2-sha", "pbkdf2-sha", false},            // a hash cut short
        {"PBKDF2-SHA256$5", "pbkdf2-sha256$5", false},  // in any letter case
        {"my pbkdf2-sha256$", "MY PBKDF2-SHA256$", true},
        {"pbkdf2-sha1", "pbkdf2-sha1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserDefs::OldPasswordMatches(QLatin1String(c.line), QLatin1String(c.typed)), c.matches)
            << c.line << " / " << c.typed;
}
