#pragma once
#include <QString>

class Comms;
class IrDAComms;

// The log-in's ways of bringing up and taking down the two link windows: the serial link window
// (USB IrDA adaptor and modem) and the IrDA link window (serial IrDA dongle through the stack).
// Used by the log-in window and by the automatic log-in.
namespace LinkWindows {

// The serial link window when it is loaded; null otherwise.
Comms* loadedSerialWindow();
// The serial link window, loaded (its port opened) when it is not yet; null when none can be made.
Comms* serialWindow();
void unloadSerialWindow();
void closeSerialPortIfOpen();

IrDAComms* loadedIrDAWindow();
// Loads the IrDA link window without showing it; its load starts the IrDA stack on the port and
// dongle type stored in the settings. Nothing else owns the window: it goes when it is unloaded.
IrDAComms* loadIrDAWindow();
// Loads the IrDA link window as loadIrDAWindow does; when its load could not create or start
// the stack, unloads it again and returns false.
bool startIrDALink();
void unloadIrDAWindow();

// The USB IrDA adaptor's line settings by the adaptor option (0 "Win7 at 115200", 1 "Windows XP",
// 2 "Win7 at 9600"); empty for "Windows XP", which keeps what the serial link window set.
QString UsbIrdaLineSettings(int adaptorOption);

}  // namespace LinkWindows
