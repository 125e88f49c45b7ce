// The check made before a file that leads to code is used: who owns each folder on the way and
// the file, who may write them, and symbolic links anywhere on the path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "platform/TrustedFile.h"
#include "tests/support/PrivateTempDir.h"

namespace {

constexpr uid_t kOtherUser = 65534;  // "nobody"

void chownTo(const QString& path, uid_t uid) { ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), uid, gid_t(-1)), 0); }

class TrustedFileTest : public ::testing::Test {
public:
    QString at(const QString& name) const { return base.filePath(name); }
    // A file with the given mode, its folders made as needed; returns its path.
    QString file(const QString& name, mode_t mode = 0644, const QByteArray& contents = "contents") const {
        const QString path = at(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(contents);
        f.close();
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }
    QString folder(const QString& name, mode_t mode) const {
        const QString path = at(name);
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }
    PrivateTempDir base;
};

struct PathCase {
    const char* name;
    // Makes what the case needs; gives the path to check and the refusal expected (empty: opened).
    std::function<std::pair<QString, QString>(TrustedFileTest&)> make;
    bool needsRoot = false;  // only root can give a file to another account
};

class TrustedPaths : public TrustedFileTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(TrustedPaths, OpenOnlyWhatNoOtherAccountCouldHavePutThere) {
    const PathCase& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another account";
    ASSERT_TRUE(base.isValid());
    const auto [path, refusal] = c.make(*this);
    const platform::TrustedFile checked(path);
    EXPECT_EQ(checked.refusal(), refusal);
    EXPECT_EQ(checked.isOpen(), refusal.isEmpty());
    if (checked.isOpen()) {
        QFile viaProc(checked.procPath());
        ASSERT_TRUE(viaProc.open(QIODevice::ReadOnly));
        EXPECT_EQ(viaProc.readAll(), QByteArray("contents"));
    }
}

using Made = std::pair<QString, QString>;

INSTANTIATE_TEST_SUITE_P(
    Paths, TrustedPaths,
    ::testing::Values(
        // What passes: the file and every folder owned by this user or root, written by no one else.
        PathCase{"OwnFile", [](TrustedFileTest& t) { return Made{t.file("lib.so"), ""}; }},
        PathCase{"OwnReadOnlyFileInPrivateFolder",
                 [](TrustedFileTest& t) {
                     const QString path = t.file("own/lib.so", 0400);
                     t.folder("own", 0700);
                     return Made{path, ""};
                 }},
        PathCase{"RootOwnedFile",
                 [](TrustedFileTest& t) {
                     const QString path = t.file("lib.so");
                     chownTo(path, 0);
                     return Made{path, ""};
                 },
                 true},

        // Not a plain absolute path to a regular file.
        PathCase{"Relative", [](TrustedFileTest&) { return Made{"bin/lib.so", "is not an absolute path"}; }},
        PathCase{"Empty", [](TrustedFileTest&) { return Made{"", "is not an absolute path"}; }},
        PathCase{"DotDot",
                 [](TrustedFileTest& t) {
                     t.file("lib.so");
                     t.folder("sub", 0755);
                     return Made{t.at("sub/../lib.so"), "is not a plain path"};
                 }},
        PathCase{"Missing", [](TrustedFileTest& t) { return Made{t.at("lib.so"), "does not exist"}; }},
        PathCase{"MissingFolder", [](TrustedFileTest& t) { return Made{t.at("gone/lib.so"), "does not exist"}; }},
        PathCase{"Folder", [](TrustedFileTest& t) { return Made{t.folder("lib.so", 0755), "is not a regular file"}; }},
        PathCase{"Root", [](TrustedFileTest&) { return Made{"/", "is not a regular file"}; }},
        PathCase{"Pipe",  // refused without being opened, so the check never waits for a writer
                 [](TrustedFileTest& t) {
                     ::mkfifo(QFile::encodeName(t.at("lib.so")).constData(), 0600);
                     return Made{t.at("lib.so"), "is not a regular file"};
                 }},
        PathCase{"BelowAFile",
                 [](TrustedFileTest& t) {
                     const QString file = t.file("lib.so");
                     return Made{file + "/lib.so", "is below something that is not a folder: " + file};
                 }},

        // The file's own owner and mode.
        PathCase{"GroupWritableFile",
                 [](TrustedFileTest& t) { return Made{t.file("lib.so", 0664), "may be written by other users"}; }},
        PathCase{"WorldWritableFile",
                 [](TrustedFileTest& t) { return Made{t.file("lib.so", 0646), "may be written by other users"}; }},
        PathCase{"FileOfAnotherAccount",
                 [](TrustedFileTest& t) {
                     const QString path = t.file("lib.so");
                     chownTo(path, kOtherUser);
                     return Made{path, "is owned by another user"};
                 },
                 true},

        // Every folder on the way, the nearest and those above it.
        PathCase{"GroupWritableFolder",
                 [](TrustedFileTest& t) {
                     const QString path = t.file("shared/lib.so");
                     return Made{path, "is in a folder that other users may write: " + t.folder("shared", 0775)};
                 }},
        PathCase{"WorldWritableFolder",
                 [](TrustedFileTest& t) {
                     const QString path = t.file("open/lib.so");
                     return Made{path, "is in a folder that other users may write: " + t.folder("open", 0757)};
                 }},
        // As /tmp: others may add names, but only an entry's owner may rename or remove it, so our
        // own file in it, or below our own folder in it, cannot be swapped.
        PathCase{"OwnFileInAStickyWorldWritableFolder",
                 [](TrustedFileTest& t) {
                     const QString path = t.file("tmp/lib.so");
                     t.folder("tmp", 01777);
                     return Made{path, ""};
                 }},
        PathCase{"BelowOwnFolderInAStickyWorldWritableFolder",
                 [](TrustedFileTest& t) {
                     const QString path = t.file("tmp/mine/lib.so");
                     t.folder("tmp/mine", 0700);
                     t.folder("tmp", 01777);
                     return Made{path, ""};
                 }},
        PathCase{"FileOfAnotherAccountInAStickyFolder",
                 [](TrustedFileTest& t) {
                     const QString path = t.file("tmp/lib.so");
                     t.folder("tmp", 01777);
                     chownTo(path, kOtherUser);
                     return Made{path, "is owned by another user"};
                 },
                 true},
        PathCase{"FolderOfAnotherAccountInAStickyFolder",
                 [](TrustedFileTest& t) {
                     const QString path = t.file("tmp/theirs/lib.so");
                     t.folder("tmp", 01777);
                     chownTo(t.at("tmp/theirs"), kOtherUser);
                     return Made{path, "is in a folder owned by another user: " + t.at("tmp/theirs")};
                 },
                 true},
        PathCase{"BelowAWorldWritableFolder",
                 [](TrustedFileTest& t) {
                     const QString path = t.file("open/own/deep/lib.so");
                     t.folder("open/own", 0700);
                     return Made{path, "is in a folder that other users may write: " + t.folder("open", 0777)};
                 }},
        PathCase{"FolderOfAnotherAccount",
                 [](TrustedFileTest& t) {
                     const QString path = t.file("theirs/lib.so");
                     chownTo(t.at("theirs"), kOtherUser);
                     return Made{path, "is in a folder owned by another user: " + t.at("theirs")};
                 },
                 true},
        PathCase{"BelowAFolderOfAnotherAccount",
                 [](TrustedFileTest& t) {
                     const QString path = t.file("theirs/mine/lib.so");
                     chownTo(t.at("theirs"), kOtherUser);
                     return Made{path, "is in a folder owned by another user: " + t.at("theirs")};
                 },
                 true},

        // Symbolic links, to a file that would itself pass.
        PathCase{"LinkToAFile",
                 [](TrustedFileTest& t) {
                     ::symlink(QFile::encodeName(t.file("real.so")).constData(), QFile::encodeName(t.at("lib.so")).constData());
                     return Made{t.at("lib.so"), "is a symbolic link"};
                 }},
        PathCase{"LinkOnTheWay",
                 [](TrustedFileTest& t) {
                     t.file("real/lib.so");
                     ::symlink(QFile::encodeName(t.at("real")).constData(), QFile::encodeName(t.at("link")).constData());
                     return Made{t.at("link/lib.so"), "passes through the symbolic link " + t.at("link")};
                 }},
        PathCase{"DanglingLink",
                 [](TrustedFileTest& t) {
                     ::symlink("/nowhere/lib.so", QFile::encodeName(t.at("lib.so")).constData());
                     return Made{t.at("lib.so"), "is a symbolic link"};
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is held open once checked: what is read through it is what was checked, even when
// its name is given to another file before it is read.
TEST_F(TrustedFileTest, WhatIsReadIsTheFileThatWasChecked) {
    ASSERT_TRUE(base.isValid());
    const QString path = file("store.ini", 0600, "checked");
    const platform::TrustedFile checked(path);
    ASSERT_TRUE(checked.isOpen()) << checked.refusal().toStdString();
    EXPECT_TRUE(checked.isNamedBy(path));

    const QString other = file("other.ini", 0600, "swapped in");
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    EXPECT_FALSE(checked.isNamedBy(path));
    QFile viaProc(checked.procPath());
    ASSERT_TRUE(viaProc.open(QIODevice::ReadOnly));
    EXPECT_EQ(viaProc.readAll(), QByteArray("checked"));
}

}  // namespace
