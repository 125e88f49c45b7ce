#include "app/pages/options/frmDevicenet.h"

#include "app/common/PageOpenFlags.h"

frmDevicenet::frmDevicenet(QWidget* parent) : PageForm(PageOpenFlags::DeviceNetPageOpen, QStringLiteral("DeviceNet"), parent) {
    setObjectName(QStringLiteral("frmDevicenet"));
    addTitleLine(QStringLiteral("DeviceNet"));
    addMainMenuLink();
}
