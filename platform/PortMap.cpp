/*
 * Looks up and stores the device path of a numbered port in an INI file. Each lookup or change
 * opens its own QSettings, so a file given to setPortMapFile counts from the next call.
 */
#include "platform/PortMap.h"

#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {
QString& portMapOverride() {
    static QString f;
    return f;
}
QString keyOf(int port) { return QStringLiteral("Ports/COM%1").arg(port); }
}  // namespace

void setPortMapFile(const QString& path) { portMapOverride() = path; }

QString portMapFilePath() {
    if (!portMapOverride().isEmpty()) return portMapOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ZR Kestrix/ports.ini");
}

// Ports count from 1 and the devices from 0: port 3 gives /dev/ttyS2.
QString defaultDevicePath(int port) { return QStringLiteral("/dev/ttyS%1").arg(port - 1); }

QString devicePathForPort(int port) {
    QSettings s(portMapFilePath(), QSettings::IniFormat);
    // A missing key and a blank value both come out empty, and either one gives the default path.
    const QString path = s.value(keyOf(port)).toString().trimmed();
    return path.isEmpty() ? defaultDevicePath(port) : path;
}

void setDevicePathForPort(int port, const QString& devicePath) {
    QSettings s(portMapFilePath(), QSettings::IniFormat);
    if (devicePath.trimmed().isEmpty())
        s.remove(keyOf(port));
    else
        s.setValue(keyOf(port), devicePath.trimmed());
    s.sync();
}

}  // namespace platform
