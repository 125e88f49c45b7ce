#include "tests/support/TempEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include "platform/PortMap.h"
#include "platform/ProgramFolder.h"
#include "platform/SettingsStore.h"

TempEnvironment::TempEnvironment() {
    platform::setProgramFolder(dir_.path());
    platform::setSettingsFile(dir_.filePath(QStringLiteral("settings/ZR Kestrix.ini")));
    platform::setPortMapFile(dir_.filePath(QStringLiteral("settings/ports.ini")));
}

TempEnvironment::~TempEnvironment() {
    platform::setProgramFolder(QString());
    platform::setSettingsFile(QString());
    platform::setPortMapFile(QString());
}

QString TempEnvironment::writeFile(const QString& name, const QByteArray& contents) const {
    const QString p = dir_.filePath(name);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(contents);
    return p;
}

QByteArray readTestData(const QString& name) {
    QFile f(QStringLiteral(ZR_TEST_DATA) + '/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
