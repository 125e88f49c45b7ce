#include "app/pages/options/frmModbus.h"

#include "app/common/PageOpenFlags.h"

frmModbus::frmModbus(QWidget* parent) : PageForm(PageOpenFlags::ModbusPageOpen, QStringLiteral("Modbus"), parent) {
    setObjectName(QStringLiteral("frmModbus"));
    addTitleLine(QStringLiteral("Modbus"));
    addMainMenuLink();
}
