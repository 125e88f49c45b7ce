/*
 * Loads and takes down the two link windows. The window classes keep track of which window is
 * loaded, so no pointer is stored here: each unload or close looks the window up first and does
 * nothing when there is none.
 */
#include "app/session/LinkWindows.h"

#include "app/common/CommDef.h"
#include "app/links/Comms.h"
#include "app/comms/CommsLinks.h"
#include "app/links/IrDAComms.h"

namespace LinkWindows {

Comms* loadedSerialWindow() { return Comms::loadedWindow(); }

Comms* serialWindow() { return Comms::window(); }

void unloadSerialWindow() {
    if (Comms* window = loadedSerialWindow()) window->Unload();
}

void closeSerialPortIfOpen() {
    if (Comms* window = loadedSerialWindow(); window && window->portOpen()) window->MSComm1().close();
}

IrDAComms* loadedIrDAWindow() { return IrDAComms::loadedWindow(); }

IrDAComms* loadIrDAWindow() {
    auto* window = new IrDAComms;
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

bool startIrDALink() {
    // The window tells a stack that could not be created or initialised in its status text only.
    CommDef::IrDAStatusText.clear();
    // The status text had to be emptied before this load, or an error left by an earlier one would
    // be taken for a failure of this one.
    loadIrDAWindow();
    if (!CommDef::IrDAStatusText.startsWith(QLatin1String("InitStack Error: "))) return true;
    unloadIrDAWindow();
    return false;
}

void unloadIrDAWindow() {
    if (IrDAComms* window = loadedIrDAWindow()) window->Unload();
}

QString UsbIrdaLineSettings(int adaptorOption) {
    switch (adaptorOption) {
    case 0: return QStringLiteral("115200,n,8,1");
    case 2: return QStringLiteral("9600,n,8,1");
    default: return {};
    }
}

}  // namespace LinkWindows
