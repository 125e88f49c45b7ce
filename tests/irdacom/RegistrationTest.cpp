// Registration of the stack library into a temporary registration store, creation of the object
// by its ProgID through the store and the library's entry point, and unregistration. The checks
// on the store and the library path before loading are in LibraryPathCheckTest.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

#include "ZandrellIrDA/ServerExports.h"
#include "app/comms/IrDAStackFactory.h"
#include "platform/ComRegistry.h"
#include "tests/support/PrivateTempDir.h"

using namespace ZandrellIrDA;

namespace {

// ZR_PROGRAM_FOLDER must expand to a string literal, since adjacent literals are what join it to
// the file name.
const QString kBuiltLibrary = QStringLiteral(ZR_PROGRAM_FOLDER "/libZandrellIrDA.so");
// The identifier stands without braces and after a dot, because QSettings would take a slash as
// the start of a nested group.
const QString kClassGroup = QStringLiteral("CLSID.F3F34AE2-7E7B-4986-B878-8CF02BA96688");

// The library's own entry points, loaded as the program loads it.
class RegistrationTest : public ::testing::Test {
public:
    void SetUp() override {
        IrDAStackFactory::reset();
        // The library carries its own copy of the store code: both find the store through the
        // environment.
        qputenv(platform::kComRegistryVariable, store.toLocal8Bit());
        // RTLD_NOW makes an unresolved symbol fail here and not at a later call. RTLD_LOCAL keeps
        // the library's names out of the global symbol lookup, so the tests reach its entry points
        // through this handle.
        handle = dlopen(QFile::encodeName(kBuiltLibrary).constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    void TearDown() override { qunsetenv(platform::kComRegistryVariable); }

    // F must be the exact function pointer type of the named symbol: dlsym returns a bare address
    // and the cast checks nothing.
    template <typename F>
    F entry(const char* name) {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
    QString storeValue(const QString& key) const { return QSettings(store, QSettings::IniFormat).value(key).toString(); }

    PrivateTempDir storeDir;  // the store is read only from a folder no other account may write
    // Must stay below storeDir: members are initialised in the order of their declaration, and
    // this path is built from it.
    QString store = storeDir.filePath(QStringLiteral("registry/registry.ini"));
    void* handle = nullptr;
};

TEST_F(RegistrationTest, RegisterWritesTheClassEntries) {
    ASSERT_EQ(entry<DllRegisterServerFn>(kDllRegisterServerSymbol)(), S_OK);
    const QString clsid = QLatin1String(kCLSID);
    EXPECT_EQ(storeValue(QStringLiteral("Zandrell.IrDAStack.1/Default")), QStringLiteral("IrDAStack Class"));
    EXPECT_EQ(storeValue(QStringLiteral("Zandrell.IrDAStack.1/CLSID")), clsid);
    EXPECT_EQ(storeValue(QStringLiteral("Zandrell.IrDAStack/CLSID")), clsid);
    EXPECT_EQ(storeValue(QStringLiteral("Zandrell.IrDAStack/CurVer")), QStringLiteral("Zandrell.IrDAStack.1"));
    EXPECT_EQ(storeValue(kClassGroup + QStringLiteral("/Default")), QStringLiteral("IrDAStack Class"));
    EXPECT_EQ(storeValue(kClassGroup + QStringLiteral("/ProgID")), QStringLiteral("Zandrell.IrDAStack.1"));
    EXPECT_EQ(storeValue(kClassGroup + QStringLiteral("/VersionIndependentProgID")), QStringLiteral("Zandrell.IrDAStack"));
    EXPECT_EQ(storeValue(kClassGroup + QStringLiteral("/InprocServer32")), QFileInfo(kBuiltLibrary).canonicalFilePath());
    EXPECT_EQ(storeValue(kClassGroup + QStringLiteral("/ThreadingModel")), QStringLiteral("Apartment"));
    EXPECT_EQ(storeValue(kClassGroup + QStringLiteral("/TypeLib")), QStringLiteral("{DB2F619E-F665-455D-8068-08FB40FD3185}"));
    // Tested by presence, since storeValue gives an empty string both for a missing key and for an
    // empty value.
    EXPECT_TRUE(QSettings(store, QSettings::IniFormat).contains(kClassGroup + QStringLiteral("/Programmable")));
    // Both ProgIDs lead to the class.
    EXPECT_EQ(platform::ClsidFromProgId(QStringLiteral("Zandrell.IrDAStack")), clsid);
    EXPECT_EQ(platform::ClsidFromProgId(QStringLiteral("Zandrell.IrDAStack.1")), clsid);
}

TEST_F(RegistrationTest, CreateByProgIdThenUnregister) {
    // dlopen gives the same loaded library for the same file, so the count read through this
    // handle includes the object that the factory creates below.
    const auto canUnload = entry<DllCanUnloadNowFn>(kDllCanUnloadNowSymbol);
    ASSERT_EQ(entry<DllRegisterServerFn>(kDllRegisterServerSymbol)(), S_OK);

    IrDAStackFactory::Created created = IrDAStackFactory::CreateIrDAStack();
    ASSERT_NE(created.stack, nullptr) << created.description.toStdString();
    EXPECT_EQ(created.hr, S_OK);
    EXPECT_EQ(canUnload(), S_FALSE) << "an object of the library is alive";
    // 61 bytes are one over the limit, and the refusal needs no Initialise, so a call and its
    // error text can be followed across the library boundary without a port.
    EXPECT_EQ(created.stack->put_Output(Variant::fromBytes(QByteArray(61, 'x'))), E_INVALIDARG);
    ErrorInfo info;
    ASSERT_TRUE(created.stack->GetErrorInfo(&info));
    EXPECT_EQ(info.description, QStringLiteral("Max. 60 bytes!"));
    EXPECT_EQ(created.stack->Release(), 0u);
    EXPECT_EQ(canUnload(), S_OK);

    ASSERT_EQ(entry<DllUnregisterServerFn>(kDllUnregisterServerSymbol)(), S_OK);
    EXPECT_TRUE(QSettings(store, QSettings::IniFormat).allKeys().isEmpty());
    // The factory is not reset in between, so the refusal shows that it does not go on serving the
    // class on the strength of its earlier success.
    created = IrDAStackFactory::CreateIrDAStack();
    EXPECT_EQ(created.stack, nullptr);
    EXPECT_EQ(created.hr, IrDAStackFactory::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(created.description, QStringLiteral("Cannot create object 'Zandrell.IrDAStack.1'"));
}

TEST_F(RegistrationTest, OnlyItsOwnClassIsServed) {
    // A non-null start value that is never dereferenced: the null check below then shows that a
    // refused request clears the pointer.
    IIrDAStack* object = reinterpret_cast<IIrDAStack*>(this);
    const auto getObject = entry<DllGetClassObjectFn>(kDllGetClassObjectSymbol);
    EXPECT_EQ(getObject("{00000000-0000-0000-0000-000000000000}", &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    // The same identifier in lower case is accepted too, so its spelling need not match the
    // store's upper case.
    ASSERT_EQ(getObject("{f3f34ae2-7e7b-4986-b878-8cf02ba96688}", &object), S_OK);
    object->Release();
}

TEST_F(RegistrationTest, RegistrationToolWritesTheStoreTheBuildAndRunScriptUse) {
    const QString tool = QStringLiteral(ZR_PROGRAM_FOLDER "/zrregister");
    // execute returns the tool's exit code, or a negative value if it could not start or crashed,
    // so 0 also proves that it ran.
    ASSERT_EQ(QProcess::execute(tool, {QStringLiteral("--store"), store, kBuiltLibrary}), 0);
    EXPECT_EQ(storeValue(kClassGroup + QStringLiteral("/InprocServer32")), QFileInfo(kBuiltLibrary).canonicalFilePath());
    ASSERT_EQ(QProcess::execute(tool, {QStringLiteral("--unregister"), QStringLiteral("--store"), store, kBuiltLibrary}), 0);
    EXPECT_TRUE(storeValue(kClassGroup + QStringLiteral("/InprocServer32")).isEmpty());
}

TEST_F(RegistrationTest, TheBuildRegistersIntoAStoreOfItsOwnTree) {
    // cleanPath drops the ".." by text alone: a program folder /b/bin gives /b/registry.ini. The
    // test only reads this store, so the build must have written it beforehand.
    const QString buildStore = QDir::cleanPath(QStringLiteral(ZR_PROGRAM_FOLDER "/../registry.ini"));
    ASSERT_TRUE(QFileInfo::exists(buildStore));
    EXPECT_EQ(QSettings(buildStore, QSettings::IniFormat).value(kClassGroup + QStringLiteral("/InprocServer32")).toString(),
              QFileInfo(kBuiltLibrary).canonicalFilePath());
}

}  // namespace
