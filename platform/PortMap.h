#pragma once
#include <QString>

// The program numbers its serial ports (COM 1, COM 2, ...). Each number maps to a device path,
// one value per port in a small store that the main program, the IrDA stack module and the
// adaptor set-up utility share; a port with no value of its own takes the usual Linux name,
// COM n -> /dev/ttyS(n-1).
namespace platform {

QString devicePathForPort(int port);
void setDevicePathForPort(int port, const QString& devicePath);  // empty: back to the default
QString defaultDevicePath(int port);

// The store's file: <user config folder>/ZR Kestrix/ports.ini; tests point it elsewhere.
void setPortMapFile(const QString& path);
QString portMapFilePath();

}  // namespace platform
