#include "platform/ComRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "platform/SettingsStore.h"
#include "platform/TrustedFile.h"

namespace platform {
namespace {

QString& registryOverride() {
    static QString f;
    return f;
}

// Braces are not welcome in INI group names: the class's group is "CLSID." and the bare id.
QString classGroup(const QString& clsid) {
    QString bare = clsid.trimmed();
    if (bare.startsWith('{') && bare.endsWith('}')) bare = bare.mid(1, bare.size() - 2);
    return QStringLiteral("CLSID.") + bare.toUpper();
}

const QString kDefault = QStringLiteral("Default");
const QString kClsid = QStringLiteral("CLSID");
const QString kCurVer = QStringLiteral("CurVer");
const QString kInprocServer = QStringLiteral("InprocServer32");

bool written(QSettings& store) {
    store.sync();
    if (store.status() != QSettings::NoError) return false;
    // Others need not read it, and must not write it: the reader refuses a store they could.
    const QString file = store.fileName();
    return !QFile::exists(file) || QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

QString comRegistryFilePath() {
    if (!registryOverride().isEmpty()) return registryOverride();
    const QString fromEnvironment = qEnvironmentVariable(kComRegistryVariable);
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return QFileInfo(settingsFilePath()).absolutePath() + QStringLiteral("/registry.ini");
}

void setComRegistryFile(const QString& path) { registryOverride() = path; }

bool RegisterComClass(const ComClassEntry& entry) {
    // A folder made for the store is its owner's alone, whatever the umask: the reader refuses
    // a store in a folder that others may write.
    const QString folder = QFileInfo(comRegistryFilePath()).absolutePath();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QSettings store(comRegistryFilePath(), QSettings::IniFormat);

    store.beginGroup(entry.progId);
    store.setValue(kDefault, entry.description);
    store.setValue(kClsid, entry.clsid);
    store.endGroup();

    store.beginGroup(entry.versionIndependentProgId);
    store.setValue(kDefault, entry.description);
    store.setValue(kClsid, entry.clsid);
    store.setValue(kCurVer, entry.progId);
    store.endGroup();

    store.beginGroup(classGroup(entry.clsid));
    store.setValue(kDefault, entry.description);
    store.setValue(QStringLiteral("ProgID"), entry.progId);
    store.setValue(QStringLiteral("VersionIndependentProgID"), entry.versionIndependentProgId);
    store.setValue(QStringLiteral("Programmable"), QString());
    store.setValue(kInprocServer, entry.libraryPath);
    store.setValue(QStringLiteral("ThreadingModel"), entry.threadingModel);
    store.setValue(QStringLiteral("TypeLib"), entry.typeLib);
    store.endGroup();
    return written(store);
}

bool UnregisterComClass(const ComClassEntry& entry) {
    QSettings store(comRegistryFilePath(), QSettings::IniFormat);
    store.remove(entry.progId);
    store.remove(entry.versionIndependentProgId);
    store.remove(classGroup(entry.clsid));
    return written(store);
}

InprocServerLookup LookUpInprocServer(const QString& progId) {
    InprocServerLookup found;
    // The store's own place is the user's choice, so symbolic links on the way to it are
    // followed; the file they lead to is what must pass the check.
    const QString path = QFileInfo(comRegistryFilePath()).canonicalFilePath();
    if (path.isEmpty()) return found;  // no store yet: nothing is registered
    const TrustedFile checked(path);
    if (!checked.isOpen()) {
        found.storeRefusal = checked.refusal();
        return found;
    }

    // Read by its name: no other account can write any folder on the way, so the name still
    // leads to the checked file, which is confirmed once the store has been read.
    QSettings store(path, QSettings::IniFormat);
    const QString current = store.value(progId + '/' + kCurVer).toString();
    const QString key = current.isEmpty() ? progId : current;
    found.clsid = store.value(key + '/' + kClsid).toString().trimmed();
    if (!found.clsid.isEmpty()) found.libraryPath = store.value(classGroup(found.clsid) + '/' + kInprocServer).toString().trimmed();
    if (!checked.isNamedBy(path)) return InprocServerLookup{{}, {}, QStringLiteral("was replaced while it was read")};
    return found;
}

QString ClsidFromProgId(const QString& progId) { return LookUpInprocServer(progId).clsid; }

}  // namespace platform
