#include "platform/ComRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "platform/SettingsStore.h"

namespace platform {
namespace {

QString& overrideFile() {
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
    return store.status() == QSettings::NoError;
}

}  // namespace

QString comRegistryFilePath() {
    if (!overrideFile().isEmpty()) return overrideFile();
    const QString fromEnvironment = qEnvironmentVariable(kComRegistryVariable);
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    return QFileInfo(settingsFilePath()).absolutePath() + QStringLiteral("/registry.ini");
}

void setComRegistryFile(const QString& path) { overrideFile() = path; }

bool RegisterComClass(const ComClassEntry& entry) {
    QDir().mkpath(QFileInfo(comRegistryFilePath()).absolutePath());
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

QString ClsidFromProgId(const QString& progId) {
    QSettings store(comRegistryFilePath(), QSettings::IniFormat);
    const QString current = store.value(progId + '/' + kCurVer).toString();
    const QString key = current.isEmpty() ? progId : current;
    return store.value(key + '/' + kClsid).toString().trimmed();
}

QString InprocServerPath(const QString& clsid) {
    if (clsid.isEmpty()) return QString();
    QSettings store(comRegistryFilePath(), QSettings::IniFormat);
    return store.value(classGroup(clsid) + '/' + kInprocServer).toString().trimmed();
}

}  // namespace platform
