// The library's exported entry points: registration, creation by class id, unload check.
#include "ZandrellIrDA/ServerExports.h"

#include <QString>

#include "CIrDAStack.h"
#include "ModuleCounts.h"
#include "ServerRegistration.h"

using namespace ZandrellIrDA;

HRESULT DllRegisterServer() {
    const QString path = ServerRegistration::libraryPath();
    // An empty path ends registration here, so the store never gets a class entry that names no
    // library.
    if (path.isEmpty()) return E_FAIL;
    return platform::RegisterComClass(ServerRegistration::classEntry(path)) ? S_OK : E_FAIL;
}

HRESULT DllUnregisterServer() {
    // The ids alone are filled in, so removal works even when the library's path cannot be found.
    return platform::UnregisterComClass(ServerRegistration::classEntry(QString())) ? S_OK : E_FAIL;
}

HRESULT DllGetClassObject(const char* clsid, IIrDAStack** object) {
    if (!clsid || !object) return E_POINTER;
    *object = nullptr;
    // The caller's pointer is already null here, so a refused class id never leaves it stale.
    if (QString::fromLatin1(clsid).compare(QLatin1String(kCLSID), Qt::CaseInsensitive) != 0)
        return CLASS_E_CLASSNOTAVAILABLE;
    *object = CIrDAStack::Create();
    return S_OK;
}

// S_FALSE also passes Succeeded(), so a host has to compare with S_OK.
HRESULT DllCanUnloadNow() { return ModuleCounts::canUnload() ? S_OK : S_FALSE; }
