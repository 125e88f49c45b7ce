#include <QDir>
#include <csignal>
#include <sys/resource.h>

#include "platform/ProgramFolder.h"

#include "tests/users/UsersFixture.h"

namespace {

void addToTable(const QString& name, const QString& password, const QString& type) {
    const int slot = ++UserDefs::UserCount;
    UserDefs::Users[slot] = {QStringLiteral("#USER RECORD"), name, UserDefs::HashPassword(password), type, true, true};
}

// Makes every file write of this process stop at the given size, as a full disk would, until
// it goes out of scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace

TEST_F(UsersTest, WrittenUsersReadBackWithTheirPasswords) {
    addToTable(QStringLiteral("Anna"), QStringLiteral("Apple-1"), QStringLiteral("End User"));
    addToTable(QStringLiteral("Sam Service"), QStringLiteral("pear"), QStringLiteral("Tazmek Service"));
    addToTable(QStringLiteral("Bob"), QStringLiteral("x y"), QStringLiteral("End User"));
    UserDefs::Users[2].InUse = false;  // removed: not written, and the count says so
    UserDefs::UserCount = 2;

    QStringList info;
    EXPECT_TRUE(UserDefs::WriteUserFile([&info](const QString& t) { info << t; }));
    EXPECT_EQ(info, (QStringList{QStringLiteral("File not present, will create"), QStringLiteral("File updated")}));

    const QByteArray bytes = readFile(programUserFile());
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 9);
    EXPECT_FALSE(bytes.contains("#USER")) << "every line, the count line included, is scrambled";
    const QStringList lines = plainLines(bytes);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("#USERCOUNT 2"));
    EXPECT_EQ(lines.mid(1, 2), (QStringList{QStringLiteral("#USER RECORD"), QStringLiteral("Anna")}));
    EXPECT_EQ(lines.mid(5, 2), (QStringList{QStringLiteral("#USER RECORD"), QStringLiteral("Bob")}));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("Apple")));

    UserDefs::resetUserTable();
    const auto list = UserDefs::ReadUsersForLogin();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->names, (QStringList{QStringLiteral("Anna"), QStringLiteral("Bob")}));
    EXPECT_TRUE(UserDefs::PasswordMatches(UserDefs::Users[1].Password, QStringLiteral("apple-1")));
    EXPECT_TRUE(UserDefs::PasswordMatches(UserDefs::Users[2].Password, QStringLiteral("X Y")));
    EXPECT_FALSE(UserDefs::PasswordMatches(UserDefs::Users[2].Password, QStringLiteral("Apple-1")));
    EXPECT_EQ(UserDefs::Users[2].UserType, QStringLiteral("End User"));
    EXPECT_TRUE(recorder.messages.empty());
}

// Rewriting backs the old file up and drops the backup once the new file is in place; a backup
// left by an earlier failed write neither blocks the write nor survives it.
TEST_F(UsersTest, RewriteDropsTheBackupAndAnyStaleOne) {
    writeUsers({{QStringLiteral("Anna"), QStringLiteral("pw"), QStringLiteral("End User")}});
    const QString backup = env.filePath(QStringLiteral("userdat.bak"));
    ASSERT_EQ(UserDefs::UserBackupPath(), backup);
    env.writeFile(QStringLiteral("userdat.bak"), "stale backup");

    ASSERT_TRUE(UserDefs::ReadUsersForEditing());
    addToTable(QStringLiteral("Bob"), QStringLiteral("pw"), QStringLiteral("End User"));
    QStringList info;
    EXPECT_TRUE(UserDefs::WriteUserFile([&info](const QString& t) { info << t; }));
    EXPECT_EQ(info, (QStringList{QStringLiteral("Backing up file"), QStringLiteral("File updated")}));
    EXPECT_FALSE(QFile::exists(backup));
    EXPECT_EQ(fileLines().first(), QStringLiteral("#USERCOUNT 2"));
}

// A write that fails part-way (here: the disk is full) leaves the old file whole, and the
// backup holds it too.
TEST_F(UsersTest, FailedWriteLeavesTheOldFileIntact) {
    writeUsers({{QStringLiteral("Anna"), QStringLiteral("pw"), QStringLiteral("End User")}});
    const QByteArray before = readFile(programUserFile());
    env.writeFile(QStringLiteral("userdat.bak"), "stale backup");
    ASSERT_TRUE(UserDefs::ReadUsersForEditing());
    addToTable(QStringLiteral("Bob"), QStringLiteral("pw"), QStringLiteral("End User"));

    QStringList info;
    bool written = true;
    {
        const FileSizeLimit full(rlim_t(before.size()) + 40);
        written = UserDefs::WriteUserFile([&info](const QString& t) { info << t; });
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(info, (QStringList{QStringLiteral("Backing up file"), QStringLiteral("Update FAILED!")}));
    EXPECT_EQ(readFile(programUserFile()), before);
    EXPECT_EQ(readFile(env.filePath(QStringLiteral("userdat.bak"))), before);
    EXPECT_EQ(QDir(env.path()).entryList({QStringLiteral("userdat.zrp*")}, QDir::Files),
              QStringList{QStringLiteral("userdat.zrp")})
        << "no half-written file is left beside it";
}

// The program folder may be read-only after installation: the file then goes to the data
// folder, and from then on both reading and writing use that one.
TEST_F(UsersTest, UnwritableProgramFolderMovesTheFileToTheDataFolder) {
    const QString dataFile = QDir(UserDefs::userDataFolder()).filePath(QStringLiteral("userdat.zrp"));
    EXPECT_EQ(UserDefs::UserFilePath(), programUserFile());
    EXPECT_EQ(UserDefs::UserFileWritePath(), programUserFile());

    platform::setProgramFolder(env.filePath(QStringLiteral("no-such-folder")));
    EXPECT_EQ(UserDefs::UserFileWritePath(), dataFile);
    addToTable(QStringLiteral("Anna"), QStringLiteral("pw"), QStringLiteral("End User"));
    ASSERT_TRUE(UserDefs::WriteUserFile());
    EXPECT_EQ(UserDefs::UserFilePath(), dataFile);

    // Back in a writable program folder, the data folder's file still wins.
    platform::setProgramFolder(env.path());
    writeUserFile({QStringLiteral("#USERCOUNT 0")});
    EXPECT_EQ(UserDefs::UserFilePath(), dataFile);
    EXPECT_EQ(UserDefs::UserFileWritePath(), dataFile);
    EXPECT_EQ(UserDefs::UserBackupPath(), QDir(UserDefs::userDataFolder()).filePath(QStringLiteral("userdat.bak")));
    const auto list = UserDefs::ReadUsersForLogin();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->names, QStringList{QStringLiteral("Anna")});
}

// The user file is its owner's only. The folder it is written in keeps its mode when it was
// there already (here the program folder, open to everybody): other users still reach the
// program in it.
TEST_F(UsersTest, TheFileIsTheOwnersOnlyAndAnExistingFolderKeepsItsMode) {
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(env.path(), owner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
    env.writeFile(QStringLiteral("userdat.zrp"), userFile({QStringLiteral("#USERCOUNT 0")}));
    ASSERT_TRUE(QFile::setPermissions(programUserFile(), owner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(UserDefs::ReadUsersForEditing());

    addToTable(QStringLiteral("Anna"), QStringLiteral("pw"), QStringLiteral("End User"));
    ASSERT_TRUE(UserDefs::WriteUserFile());
    EXPECT_EQ(QFile::permissions(programUserFile()) & (owner | others), owner);
    EXPECT_EQ(QFile::permissions(env.path()) & others, QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                           QFileDevice::ReadOther | QFileDevice::ExeOther);

    ASSERT_TRUE(UserDefs::ReadUsersForLogin());
    ASSERT_TRUE(UserDefs::ReplacePasswordLine(1, UserDefs::HashPassword(QStringLiteral("new"))));
    EXPECT_EQ(QFile::permissions(programUserFile()) & (owner | others), owner);
}

// A data folder the program makes for the user file is its owner's only.
TEST_F(UsersTest, ADataFolderTheProgramMakesIsTheOwnersOnly) {
    const QString dataFolder = env.filePath(QStringLiteral("made/for/users"));
    UserDefs::setUserDataFolder(dataFolder);
    platform::setProgramFolder(env.filePath(QStringLiteral("no-such-folder")));
    addToTable(QStringLiteral("Anna"), QStringLiteral("pw"), QStringLiteral("End User"));
    ASSERT_TRUE(UserDefs::WriteUserFile());

    const auto ownerAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(dataFolder) & (ownerAll | others), ownerAll);
    EXPECT_TRUE(QFile::exists(QDir(dataFolder).filePath(QStringLiteral("userdat.zrp"))));
}

// One password line replaced: every other line stays as it was; a file whose line no longer
// holds the slot's password (changed since it was read) is left alone.
TEST_F(UsersTest, ReplacingAPasswordLineChangesThatLineOnly) {
    const QStringList old{"#USERCOUNT 2", "#USER RECORD", "Anna", "Apple",         "End User",
                          "#USER RECORD", "Sam",          "Pear", "Tazmek Service"};
    writeUserFile(old);
    ASSERT_TRUE(UserDefs::ReadUsersForLogin());
    const QString hash = UserDefs::HashPassword(QStringLiteral("pear"));

    ASSERT_TRUE(UserDefs::ReplacePasswordLine(2, hash));
    QStringList expected = old;
    expected[7] = hash;
    EXPECT_EQ(fileLines(), expected);
    EXPECT_EQ(UserDefs::Users[2].Password, hash);

    QStringList changed = old;
    changed[3] = QStringLiteral("Quince");
    writeUserFile(changed);
    EXPECT_FALSE(UserDefs::ReplacePasswordLine(1, hash)) << "the table's slot 1 was read as Apple";
    EXPECT_FALSE(UserDefs::ReplacePasswordLine(2, hash)) << "the table holds the hash, the file Pear";
    EXPECT_EQ(fileLines(), changed);
}
