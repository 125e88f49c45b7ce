// The option pages as a user reaches them: the main menu's "Control Options" scans the
// simulated actuator, each card's item opens its page filled from the scan, and the page's Main
// Menu leads back.
#include <QMenu>

#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/session/Pages.h"
#include "app/session/frmMenuPage.h"
#include "sim/OptionCardDemo.h"
#include "tests/optionpages/OptionPageFixture.h"

namespace {

class MenuOpensPages : public OptionPageFixture {};

TEST_F(MenuOpensPages, ControlOptionsScansAndEachItemOpensItsFilledPage) {
    sim::FitModbusCard(sim.model().channel3);
    sim::FitDeviceNetCard(sim.model().channel5);
    auto* menu = new frmMenuPage;
    menu->show();
    menu->cmdOptions->click();
    menu->mnOptions->hide();
    EXPECT_EQ(menu->mnModbus->text(), QStringLiteral("Modbus"));
    EXPECT_EQ(menu->mnDevicenet->text(), QStringLiteral("Devicenet"));

    menu->mnModbus->trigger();
    auto* modbus = Pages::loaded<frmModbus>();
    ASSERT_NE(modbus, nullptr);
    EXPECT_TRUE(modbus->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(PageOpenFlags::ModbusPageOpen);
    EXPECT_EQ(modbus->txtModBusAddDec->text(), QStringLiteral(" 17")) << "filled from the scan";
    EXPECT_EQ(modbus->lblVersion->text(), QStringLiteral("Mark 2"));

    click(modbus->cmdSendToZR);  // the question not answered Yes: nothing written
    EXPECT_TRUE(pokes().isEmpty());
    modbus->imgMainMenu_Click();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(modbus->isVisible());

    menu->mnDevicenet->trigger();
    auto* devicenet = Pages::loaded<frmDevicenet>();
    ASSERT_NE(devicenet, nullptr);
    EXPECT_TRUE(devicenet->isVisible());
    EXPECT_EQ(devicenet->txtDeviceNetAddDec->text(), QStringLiteral(" 12"));
    EXPECT_EQ(devicenet->txtSerNo[2]->text(), QStringLiteral("56"));
}

}  // namespace
