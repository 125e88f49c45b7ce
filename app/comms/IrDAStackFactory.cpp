#include "app/comms/IrDAStackFactory.h"

#include <dlfcn.h>

#include <QFile>
#include <QSet>

#include "ZandrellIrDA/ServerExports.h"
#include "platform/ComRegistry.h"
#include "platform/TrustedFile.h"

using namespace ZandrellIrDA;

namespace IrDAStackFactory {
namespace {

IrDAStackCreator& creator() {
    static IrDAStackCreator c;
    return c;
}

QSet<void*>& loadedLibraries() {
    static QSet<void*> handles;
    return handles;
}

Created failure(HRESULT hr, const QString& why) {
    Created result;
    result.hr = hr;
    result.description = QStringLiteral("Cannot create object '%1'").arg(QLatin1String(kProgID));
    if (!why.isEmpty()) result.description += QStringLiteral(": ") + why;
    return result;
}

Created createByProgId() {
    const platform::InprocServerLookup found = platform::LookUpInprocServer(QLatin1String(kProgID));
    if (!found.storeRefusal.isEmpty()) {
        return failure(REGDB_E_CLASSNOTREG,
                       QStringLiteral("the registration store %1 %2").arg(platform::comRegistryFilePath(), found.storeRefusal));
    }
    if (found.libraryPath.isEmpty()) return failure(REGDB_E_CLASSNOTREG, QString());
    platform::TrustedFile library(found.libraryPath);
    if (!library.isOpen()) {
        return failure(REGDB_E_CLASSNOTREG,
                       QStringLiteral("the registered library %1 %2").arg(found.libraryPath, library.refusal()));
    }

    // Loaded through the open file, so the file checked is the file loaded whatever happens to
    // its name meanwhile. The library stays loaded for the rest of the program: objects it made
    // may outlive any one creation, and loading the same file again only finds it loaded.
    void* handle = dlopen(QFile::encodeName(library.procPath()).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return failure(CO_E_DLLNOTFOUND, QString::fromLocal8Bit(dlerror()));
    // The loader also knows a library by the name it was loaded under: the descriptor of a
    // newly loaded one stays open, so no other file can later come by the same name.
    if (!loadedLibraries().contains(handle)) {
        loadedLibraries().insert(handle);
        library.keepOpen();
    }
    auto getObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, kDllGetClassObjectSymbol));
    if (!getObject) return failure(CO_E_DLLNOTFOUND, QStringLiteral("%1 has no entry point").arg(found.libraryPath));

    Created result;
    result.hr = getObject(kCLSID, &result.stack);
    if (Failed(result.hr) || !result.stack) {
        const HRESULT hr = Failed(result.hr) ? result.hr : E_FAIL;
        return failure(hr, QString());
    }
    return result;
}

}  // namespace

void setIrDAStackCreator(IrDAStackCreator c) { creator() = std::move(c); }

Created CreateIrDAStack() {
    if (!creator()) return createByProgId();
    Created result;
    result.stack = creator()();
    if (!result.stack) return failure(REGDB_E_CLASSNOTREG, QString());
    return result;
}

void reset() { creator() = nullptr; }

}  // namespace IrDAStackFactory
