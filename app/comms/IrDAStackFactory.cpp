#include "app/comms/IrDAStackFactory.h"

#include <dlfcn.h>

#include <QFileInfo>

#include "ZandrellIrDA/ServerExports.h"
#include "platform/ComRegistry.h"

using namespace ZandrellIrDA;

namespace IrDAStackFactory {
namespace {

IrDAStackCreator& creator() {
    static IrDAStackCreator c;
    return c;
}

Created failure(HRESULT hr, const QString& why) {
    Created result;
    result.hr = hr;
    result.description = QStringLiteral("Cannot create object '%1'").arg(QLatin1String(kProgID));
    if (!why.isEmpty()) result.description += QStringLiteral(": ") + why;
    return result;
}

bool writableByOthers(const QFileInfo& info, bool groupToo) {
    const QFile::Permissions p = info.permissions();
    return p.testFlag(QFile::WriteOther) || (groupToo && p.testFlag(QFile::WriteGroup));
}

Created createByProgId() {
    const QString path = platform::InprocServerPath(platform::ClsidFromProgId(QLatin1String(kProgID)));
    if (path.isEmpty()) return failure(REGDB_E_CLASSNOTREG, QString());
    if (const QString refusal = LibraryPathRefusal(path); !refusal.isEmpty())
        return failure(REGDB_E_CLASSNOTREG, QStringLiteral("the registered library %1 %2").arg(path, refusal));

    // The library stays loaded for the rest of the program: objects it made may outlive any
    // one creation, and loading it again only finds it loaded.
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return failure(CO_E_DLLNOTFOUND, QString::fromLocal8Bit(dlerror()));
    auto getObject = reinterpret_cast<DllGetClassObjectFn>(dlsym(library, kDllGetClassObjectSymbol));
    if (!getObject) return failure(CO_E_DLLNOTFOUND, QStringLiteral("%1 has no entry point").arg(path));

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

QString LibraryPathRefusal(const QString& path) {
    if (!QFileInfo(path).isAbsolute()) return QStringLiteral("is not an absolute path");
    const QFileInfo file(path);
    if (!file.exists()) return QStringLiteral("does not exist");
    if (!file.isFile()) return QStringLiteral("is not a regular file");
    if (writableByOthers(file, true)) return QStringLiteral("may be written by other users");
    // Both the folder named and the one the name leads to: either would let another user put
    // a different file in its place.
    for (const QString& folder : {file.absolutePath(), file.canonicalPath()}) {
        if (writableByOthers(QFileInfo(folder), false)) return QStringLiteral("is in a folder that other users may write");
    }
    return QString();
}

Created CreateIrDAStack() {
    if (!creator()) return createByProgId();
    Created result;
    result.stack = creator()();
    if (!result.stack) return failure(REGDB_E_CLASSNOTREG, QString());
    return result;
}

void reset() { creator() = nullptr; }

}  // namespace IrDAStackFactory
