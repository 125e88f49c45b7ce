/*
 * Gives the user tests a common base: global user, language and hash settings are put in a known
 * state around each test, and the program's user file lives in a temporary folder. Tests seed that
 * file through writeUsers or writeUserFile, run program code, and read the result back through
 * fileLines, which undoes the scrambling line by line.
 */
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "app/common/Language.h"
#include "app/session/PasswordHash.h"
#include "app/common/UserDefs.h"
#include "app/session/UserFile.h"
#include "platform/AnsiText.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"

// A temporary program folder and data folder, an empty user table, recognisable placeholder
// texts and a quick password hash.
class UsersTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefs::reset();
        UserDefs::resetUserTable();
        language::reset();
        // Set after language::reset(), so that the reset cannot undo them.
        language::LangText[39] = QStringLiteral("(log-in placeholder)");
        language::LangText[59] = QStringLiteral("No Users Available");
        UserDefs::setUserDataFolder(env.filePath(QStringLiteral("data")));
        // writeUsers hashes one password per person, so tests with a hundred users rely on this
        // low count to stay quick.
        PasswordHash::setDefaultIterationsForTest(3);
    }
    void TearDown() override {
        UserDefs::setUserDataFolder(QString());
        PasswordHash::setDefaultIterationsForTest(0);
        UserDefs::reset();
        UserDefs::resetUserTable();
        language::reset();
    }

    // A user file from its unscrambled lines, as the program writes it.
    static QByteArray userFile(const QStringList& lines) {
        QByteArray bytes;
        // Each line is scrambled on its own, so positions start again at its first character;
        // scrambling the joined lines would give other bytes.
        for (const QString& line : lines) bytes += platform::toAnsi(UserDefs::ScrambleText(line)) + "\r\n";
        return bytes;
    }
    // The unscrambled lines of a user file.
    static QStringList plainLines(const QByteArray& bytes) {
        QStringList lines;
        for (const QString& line : platform::splitAnsiLines(bytes)) lines << UserDefs::UnscrambleText(line);
        return lines;
    }
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        // An unopenable file and an empty one look the same to the caller.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString programUserFile() const { return env.filePath(QStringLiteral("userdat.zrp")); }
    void writeUserFile(const QStringList& lines) const {
        env.writeFile(QStringLiteral("userdat.zrp"), userFile(lines));
    }
    QStringList fileLines() const { return plainLines(readFile(programUserFile())); }

    struct Person {
        QString name, password, type;
    };
    // A valid file holding the given users, with hashed passwords.
    void writeUsers(const std::vector<Person>& people) const {
        QStringList lines{QStringLiteral("#USERCOUNT %1").arg(people.size())};
        for (const Person& p : people)
            lines << QStringLiteral("#USER RECORD") << p.name << UserDefs::HashPassword(p.password) << p.type;
        writeUserFile(lines);
    }

    TempEnvironment env;
    MsgBoxRecorder recorder;
};
