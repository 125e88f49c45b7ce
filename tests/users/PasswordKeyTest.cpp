// The password keys of user files already written stay the same: the keys below were derived by
// the program's earlier derivation (Qt's QPasswordDigestor), and the derivation now used must
// give each of them, byte for byte, or every user of those files would be locked out.
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include "app/session/PasswordHash.h"
#include "app/session/UserFile.h"

namespace {

const QByteArray kSalt16 = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
const QByteArray kSaltA = QByteArray::fromHex("9f86d081884c7d659a2feaa0c55ad015");

}  // namespace

// Passwords as the verifier hashes them (case-folded, UTF-8), including the empty one, one
// longer than a SHA-256 block (the HMAC key is hashed first), an empty salt, and keys shorter
// and longer than one block of output.
TEST(PasswordKey, EqualsTheEarlierDerivationsKeys) {
    struct Case {
        const char* what;
        QByteArray password, salt;
        int iterations, length;
        const char* key;
    };
    const Case cases[] = {
        {"one round", "pw", kSalt16, 1, 32, "ea618f4b003ea6a2f8e469cabdfef9d296c04aea9067817423000a5c761694fc"},
        {"a thousand rounds", "secret-pw", kSaltA, 1000, 32,
         "769be7bcdb07bf904d83586e52e3c6a41378e13acfa856171872772f88b50588"},
        {"letters beyond ASCII", QString::fromUtf8("Łódź-Straße").toCaseFolded().toUtf8(), kSalt16, 2, 32,
         "f94bf5f22dcfd14a068d2d23646374debd8476d75587555e0af5816a7dcad07b"},
        {"longer than a block", QByteArray(100, 'k'), kSaltA, 3, 32,
         "f7ea64e636a8db49bd70976243306e8a988a3e3f110305244e0e881d13332bc7"},
        {"empty salt", "pw", QByteArray(), 5, 32, "0e0fcbcedb094fc3698545307f76d383972e4374724318b50271c767840ef165"},
        {"three blocks of output", "abc", kSalt16, 7, 70,
         "2df352139bffce8629503b3bb3fd9c49c5433081744413526122543fc6664800ea069be11efe0cb3c0d1df4e32609d4623"
         "d59467c073b3f2ca398e8e50ff93438b490db1de44"},
        {"empty password", QByteArray(), kSaltA, 2, 32,
         "ce1cdbeed7632fccbe347a3b59146130673872b244451986ca0b86809134301f"},
        {"the default count", "twenty-one-characters", kSaltA, PasswordHash::kDefaultIterations, 32,
         "de354d2306e822f835839733cd1e8f0c5cd6af03bd84e11e44d39c74ad260dab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PasswordHash::pbkdf2HmacSha256(c.password, c.salt, c.iterations, c.length).toHex(), QByteArray(c.key))
            << c.what;
}

// Password lines as the earlier derivation wrote them into user files: each still admits its
// password (in any letter case), and the line written today for that password and salt is the
// same line.
TEST(PasswordKey, LinesWrittenEarlierStillAdmitTheirPasswords) {
    struct Case {
        const char* line;
        const char* password;
    };
    const Case cases[] = {
        {"pbkdf2-sha256$600000$5a17c0ffee00d15ea5e0ba5eba11f00d$"
         "30f16cb75571cde79f9bd1da08e1c4472036ce9a410257b7f2bccae8e7506da9",
         "Old-Site-Pw"},
        {"pbkdf2-sha256$1000$5a17c0ffee00d15ea5e0ba5eba11f00d$"
         "7327723167201f25540d6dc387ed23255a2f5d3e7b7d401d77410515da68265f",
         "Ångström-9"},
    };
    for (const Case& c : cases) {
        const QString line = QLatin1String(c.line);
        const QString password = QString::fromUtf8(c.password);
        EXPECT_TRUE(UserDefs::PasswordMatches(line, password.toUpper())) << c.password;
        EXPECT_EQ(PasswordHash::makeVerifier(password, QByteArray::fromHex("5a17c0ffee00d15ea5e0ba5eba11f00d"),
                                             line.section(u'$', 1, 1).toInt()),
                  line)
            << c.password;
    }
}
