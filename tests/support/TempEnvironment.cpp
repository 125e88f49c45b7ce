/*
 * Points the process-wide folder and file settings, and one environment variable, into a temporary
 * folder on construction and undoes this on destruction, so two instances must not overlap.
 */
#include "tests/support/TempEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include "platform/ComRegistry.h"
#include "platform/PortMap.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"

TempEnvironment::TempEnvironment()
    : registryWasSet_(qEnvironmentVariableIsSet(platform::kComRegistryVariable)),
      registryBefore_(qgetenv(platform::kComRegistryVariable)) {
    platform::setProgramFolder(dir_.path());
    platform::setSettingsFile(dir_.filePath(QStringLiteral("settings/ZR Kestrix.ini")));
    platform::setPortMapFile(dir_.filePath(QStringLiteral("settings/ports.ini")));
    platform::setComRegistryFile(QString());
    qputenv(platform::kComRegistryVariable, QFile::encodeName(dir_.filePath(QStringLiteral("settings/registry.ini"))));
}

// This body runs before dir_ is destroyed, so the paths are reset while the folder still exists.
TempEnvironment::~TempEnvironment() {
    platform::setProgramFolder(QString());
    platform::setSettingsFile(QString());
    platform::setPortMapFile(QString());
    platform::setComRegistryFile(QString());
    // qgetenv gives an empty array for an unset variable too, so only the flag tells unset from
    // set but empty.
    if (registryWasSet_)
        qputenv(platform::kComRegistryVariable, registryBefore_);
    else
        qunsetenv(platform::kComRegistryVariable);
}

QString TempEnvironment::writeFile(const QString& name, const QByteArray& contents) const {
    const QString p = dir_.filePath(name);
    // Lets name hold subfolders, as in "settings/ports.ini".
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    // WriteOnly truncates, so writing the same name again replaces the contents.
    if (f.open(QIODevice::WriteOnly)) f.write(contents);
    return p;
}

// A fixture that cannot be opened reads the same as an empty one.
QByteArray readTestData(const QString& name) {
    QFile f(QStringLiteral(ZR_TEST_DATA) + '/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
