// Creation by ProgID takes code only from where no other account could have put it: the
// registration store and the library it names are both checked (owner, modes, symbolic links)
// and the library is loaded from the very file that was checked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "ZandrellIrDA/ServerExports.h"
#include "app/comms/IrDAStackFactory.h"
#include "platform/ComRegistry.h"
#include "tests/support/PrivateTempDir.h"

using namespace ZandrellIrDA;

namespace {

const QString kLibrary = QStringLiteral(ZR_PROGRAM_FOLDER "/libZandrellIrDA.so");
// Ends in a colon and a space because a reason follows it. The message for a class that is simply
// not registered has neither, so that check spells its text out.
const QString kCannotCreate = QStringLiteral("Cannot create object 'Zandrell.IrDAStack.1': ");

// The result is not checked: a chmod that fails shows up in the expectations that depend on the
// mode.
void chmodPath(const QString& path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); }

// The members are public because the case functions in the table below are not members, yet they
// call at() and copyLibrary() on the running test.
class LibraryPathCheck : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        IrDAStackFactory::reset();
        platform::setComRegistryFile(QString());
        // Only names the store: neither the file nor its "registry" folder exists until a test
        // registers something.
        qputenv(platform::kComRegistryVariable, store().toLocal8Bit());
    }
    // The variable belongs to the whole process, so a later test would inherit this test's store
    // if it stayed set.
    void TearDown() override { qunsetenv(platform::kComRegistryVariable); }

    QString at(const QString& name) const { return dir.filePath(name); }
    QString store() const { return at(QStringLiteral("registry/registry.ini")); }

    // The class registered in the test's store, its library at `path`.
    static void registerLibraryAt(const QString& path) {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(platform::RegisterComClass({kProgID, kVersionIndependentProgID, kCLSID, kClassDescription, path,
                                                kThreadingModel, kLIBID}));
    }
    // A copy of the library at `name` below the test's folder.
    QString copyLibrary(const QString& name) const {
        const QString copy = at(name);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::copy(kLibrary, copy);
        // The mode is set outright, so a case starts from a library that only its owner may write,
        // whatever the mode of the original. The folders made above take theirs from the umask,
        // and cases that depend on a folder's mode set it themselves.
        chmodPath(copy, 0755);
        return copy;
    }
    // The file the object's code came from, as the kernel names the mapping that holds it.
    static QString loadedFrom(IIrDAStack* stack) {
        // An object with virtual functions starts with the pointer to its class's table, and that
        // table lies in the library that defines the class. Its address therefore tells which file
        // was mapped. Call this before Release(), while the object still exists.
        const auto address = reinterpret_cast<quintptr>(*reinterpret_cast<void**>(stack));  // its class's table
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly | QIODevice::Text)) return QString();
        for (const QByteArray& line : maps.readAll().split('\n')) {
            // A line reads like "7f10a000-7f10c000 r--p 00002000 08:01 1234 /tmp/x/lib.so":
            // simplified() folds the padding, field 0 is the range and field 5 the path. Anonymous
            // mappings have no sixth field and are skipped.
            const QList<QByteArray> fields = line.simplified().split(' ');
            const QList<QByteArray> range = fields.value(0).split('-');
            if (fields.size() < 6 || range.size() != 2) continue;
            // The end of a range is exclusive: with the range above, 7f10bfff matches and 7f10c000
            // belongs to the next mapping, if there is one.
            if (address >= range[0].toULongLong(nullptr, 16) && address < range[1].toULongLong(nullptr, 16))
                return QFile::decodeName(fields[5]);
        }
        return QString();
    }

    PrivateTempDir dir;
};

// --- The library the store names ---

struct LibraryCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // Places the library; gives the path to register and the refusal expected (empty: loaded).
    std::function<std::pair<QString, QString>(LibraryPathCheck&)> make;
    // Set for cases that call chown, which an ordinary account may not use to give files away;
    // they are skipped without root.
    bool needsRoot = false;
};

class LibraryPaths : public LibraryPathCheck, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(LibraryPaths, AreLoadedOnlyWhenNoOtherAccountCouldHavePutThem) {
    const LibraryCase& c = GetParam();
    if (c.needsRoot && ::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another account";
    // Runs after SetUp(), so the private folder is there for the case to fill.
    const auto [path, refusal] = c.make(*this);
    registerLibraryAt(path);

    IrDAStackFactory::Created created = IrDAStackFactory::CreateIrDAStack();
    if (refusal.isEmpty()) {
        ASSERT_NE(created.stack, nullptr) << created.description.toStdString();
        // The kernel lists the resolved path, so the registered one is resolved before comparing.
        EXPECT_EQ(loadedFrom(created.stack).toStdString(), QFileInfo(path).canonicalFilePath().toStdString());
        // Zero shows that the factory handed over the only reference.
        EXPECT_EQ(created.stack->Release(), 0u);
        return;
    }
    EXPECT_EQ(created.stack, nullptr);
    EXPECT_EQ(created.hr, IrDAStackFactory::REGDB_E_CLASSNOTREG);
    // For the "Relative" case this makes "Cannot create object 'Zandrell.IrDAStack.1': the
    // registered library bin/libZandrellIrDA.so is not an absolute path".
    EXPECT_EQ(created.description, kCannotCreate + QStringLiteral("the registered library ") + path + ' ' + refusal);
}

using Made = std::pair<QString, QString>;

// Each refused case spoils one thing and leaves the rest sound, so the text expected can come from
// that one cause only.
INSTANTIATE_TEST_SUITE_P(
    Libraries, LibraryPaths,
    ::testing::Values(
        LibraryCase{"CopyInAPrivateFolder",
                    [](LibraryPathCheck& t) {
                        const QString copy = t.copyLibrary("own/libZandrellIrDA.so");
                        chmodPath(t.at("own"), 0700);
                        return Made{copy, ""};
                    }},
        LibraryCase{"Relative", [](LibraryPathCheck&) { return Made{"bin/libZandrellIrDA.so", "is not an absolute path"}; }},
        LibraryCase{"Missing",
                    [](LibraryPathCheck& t) { return Made{t.at("gone/libZandrellIrDA.so"), "does not exist"}; }},
        LibraryCase{"GroupWritableLibrary",
                    [](LibraryPathCheck& t) {
                        const QString copy = t.copyLibrary("lib/libZandrellIrDA.so");
                        chmodPath(copy, 0775);
                        return Made{copy, "may be written by other users"};
                    }},
        LibraryCase{"InAGroupWritableFolder",
                    [](LibraryPathCheck& t) {
                        const QString copy = t.copyLibrary("shared/libZandrellIrDA.so");
                        chmodPath(t.at("shared"), 0775);
                        return Made{copy, "is in a folder that other users may write: " + t.at("shared")};
                    }},
        LibraryCase{"BelowAWorldWritableFolder",
                    [](LibraryPathCheck& t) {
                        const QString copy = t.copyLibrary("open/mine/libZandrellIrDA.so");
                        // The direct parent is private and only the folder above it is open, so
                        // this passes only if the check climbs beyond the parent. Whoever may
                        // write "open" could swap "mine" for another folder.
                        chmodPath(t.at("open/mine"), 0700);
                        chmodPath(t.at("open"), 0777);
                        return Made{copy, "is in a folder that other users may write: " + t.at("open")};
                    }},
        LibraryCase{"LinkToTheLibrary",
                    [](LibraryPathCheck& t) {
                        const QString link = t.at("libZandrellIrDA.so");
                        ::symlink(QFile::encodeName(t.copyLibrary("real/libZandrellIrDA.so")).constData(),
                                  QFile::encodeName(link).constData());
                        return Made{link, "is a symbolic link"};
                    }},
        LibraryCase{"LinkedFolder",
                    [](LibraryPathCheck& t) {
                        t.copyLibrary("real/libZandrellIrDA.so");
                        ::symlink(QFile::encodeName(t.at("real")).constData(), QFile::encodeName(t.at("bin")).constData());
                        // The refusal names the link itself, "bin", and not the folder "real" that
                        // it leads to.
                        return Made{t.at("bin/libZandrellIrDA.so"), "passes through the symbolic link " + t.at("bin")};
                    }},
        LibraryCase{"LibraryOfAnotherAccount",
                    [](LibraryPathCheck& t) {
                        // The chown below changes the owner alone: a group of -1 leaves the group
                        // as it was, and the mode stays 0755.
                        const QString copy = t.copyLibrary("lib/libZandrellIrDA.so");
                        ::chown(QFile::encodeName(copy).constData(), 65534, gid_t(-1));
                        return Made{copy, "is owned by another user"};
                    },
                    true},
        LibraryCase{"InAFolderOfAnotherAccount",
                    [](LibraryPathCheck& t) {
                        // The library keeps its owner here; its folder's owner could still replace
                        // it.
                        const QString copy = t.copyLibrary("theirs/libZandrellIrDA.so");
                        ::chown(QFile::encodeName(t.at("theirs")).constData(), 65534, gid_t(-1));
                        return Made{copy, "is in a folder owned by another user: " + t.at("theirs")};
                    },
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// Two library files loaded one after the other in one run: each object comes from the file the
// store named when it was made, though the first file's name is gone by then.
TEST_F(LibraryPathCheck, EachCreationLoadsTheFileRegisteredThen) {
    const QString first = copyLibrary(QStringLiteral("first/libZandrellIrDA.so"));
    registerLibraryAt(first);
    IrDAStackFactory::Created created = IrDAStackFactory::CreateIrDAStack();
    ASSERT_NE(created.stack, nullptr) << created.description.toStdString();
    EXPECT_EQ(loadedFrom(created.stack).toStdString(), QFileInfo(first).canonicalFilePath().toStdString());
    created.stack->Release();

    // Both copies have the same content and file name, so only the mapped path can tell which one
    // was loaded.
    const QString second = copyLibrary(QStringLiteral("second/libZandrellIrDA.so"));
    registerLibraryAt(second);
    created = IrDAStackFactory::CreateIrDAStack();
    ASSERT_NE(created.stack, nullptr) << created.description.toStdString();
    EXPECT_EQ(loadedFrom(created.stack).toStdString(), QFileInfo(second).canonicalFilePath().toStdString());
    created.stack->Release();
}

// --- The store itself ---

TEST_F(LibraryPathCheck, TheStoreIsReadOnlyWhenNoOtherAccountCouldHaveWrittenIt) {
    const QString library = QFileInfo(kLibrary).canonicalFilePath();
    // Tries a creation and gives the refusal text, empty when it succeeded. Each call makes a new
    // attempt, so the mode changes between calls take effect. After Release() the pointer is only
    // tested for null, never followed.
    const auto refusal = [&] {
        const IrDAStackFactory::Created created = IrDAStackFactory::CreateIrDAStack();
        if (created.stack) created.stack->Release();
        EXPECT_EQ(created.hr, created.stack ? S_OK : IrDAStackFactory::REGDB_E_CLASSNOTREG);
        return created.stack ? QString() : created.description;
    };

    // No store yet is no refusal: nothing is registered.
    EXPECT_EQ(refusal(), QStringLiteral("Cannot create object 'Zandrell.IrDAStack.1'"));

    registerLibraryAt(library);
    EXPECT_EQ(refusal(), QString());

    // 0620 adds just the group's write bit to the owner's rights.
    chmodPath(store(), 0620);
    EXPECT_EQ(refusal(), kCannotCreate + QStringLiteral("the registration store ") + store() +
                             QStringLiteral(" may be written by other users"));
    // Put back so that the next refusal can come only from the folder.
    chmodPath(store(), 0600);

    chmodPath(at("registry"), 0777);
    EXPECT_EQ(refusal(), kCannotCreate + QStringLiteral("the registration store ") + store() +
                             QStringLiteral(" is in a folder that other users may write: ") + at("registry"));
    chmodPath(at("registry"), 0700);

    // The store's own place is the user's choice: a link to it is followed, and what it leads
    // to is checked.
    ASSERT_TRUE(QFile::link(at("registry"), at("linked")));
    qputenv(platform::kComRegistryVariable, at("linked/registry.ini").toLocal8Bit());
    EXPECT_EQ(refusal(), QString());
    chmodPath(at("registry"), 0770);
    // The message gives the store by the path the user chose, through "linked", but blames the
    // real folder, "registry".
    EXPECT_EQ(refusal(), kCannotCreate + QStringLiteral("the registration store ") + at("linked/registry.ini") +
                             QStringLiteral(" is in a folder that other users may write: ") + at("registry"));
}

// Registration makes a store that its reader accepts, whatever the umask.
TEST_F(LibraryPathCheck, RegistrationWritesAStoreOnlyItsOwnerMayWrite) {
    // With no umask, new files and folders get every permission bit asked for, so the modes below
    // must come from the registration itself. The umask is process-wide and is restored straight
    // afterwards.
    const mode_t previous = ::umask(0);
    registerLibraryAt(QFileInfo(kLibrary).canonicalFilePath());
    ::umask(previous);

    const auto mode = [](const QString& path) {
        struct stat st {};
        // Keeps the permission bits and drops the file type; a failed stat gives a value that
        // equals no expected mode.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
    };
    EXPECT_EQ(mode(store()), 0600u);
    EXPECT_EQ(mode(at("registry")), 0700u);
    // Closes the circle: the reader's own check finds nothing to refuse in the store just written.
    EXPECT_EQ(platform::LookUpInprocServer(QLatin1String(kProgID)).storeRefusal, QString());
}

}  // namespace
