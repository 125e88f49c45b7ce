/*
 * Asks the dynamic loader which library contains this code, and joins the resulting path to the
 * fixed class identifiers in one registry entry.
 */
#include "ServerRegistration.h"

#include <dlfcn.h>

#include <QFileInfo>

#include "ZandrellIrDA/IIrDAStack.h"

namespace ZandrellIrDA::ServerRegistration {

QString libraryPath() {
    Dl_info info{};
    // Any address inside this library names it.
    if (dladdr(reinterpret_cast<void*>(&libraryPath), &info) == 0 || !info.dli_fname) return QString();
    // canonicalFilePath resolves symbolic links and returns an empty string when the file no
    // longer exists.
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
}

platform::ComClassEntry classEntry(const QString& path) {
    return platform::ComClassEntry{
        QLatin1String(kProgID),          QLatin1String(kVersionIndependentProgID), QLatin1String(kCLSID),
        QLatin1String(kClassDescription), path,                                     QLatin1String(kThreadingModel),
        QLatin1String(kLIBID),
    };
}

}  // namespace ZandrellIrDA::ServerRegistration
