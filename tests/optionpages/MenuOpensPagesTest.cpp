// The option pages as a user reaches them: the main menu's "Control Options" scans the
// simulated actuator, each card's item opens its page filled from the scan, and the page's Main
// Menu leads back. A page opened on settings already read says nothing was changed.
#include <QMenu>
#include <functional>

#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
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

// A page opened on the settings read from the card shows them without the notice that they
// were changed: nothing was touched yet. A change the user then makes brings the notice.
TEST_F(MenuOpensPages, APageOpenedOnReadSettingsDoesNotSayTheyWereChanged) {
    struct Card {
        const char* name;
        std::function<void()> fit;
        std::function<OptionPageBase*()> open;
        QAbstractButton* (*get)(OptionPageBase*);
        QScrollBar* (*slider)(OptionPageBase*);  // one the user may move
    };
    const auto getButton = [](OptionPageBase* page) -> QAbstractButton* { return page->cmdGetFromZR; };
    const auto deadband = [](OptionPageBase* page) { return page->hsbDeadband; };
    const Card cards[] = {
        {"Modbus", [this] { sim::FitModbusCard(sim.model().channel3); }, [this] { return openPage<frmModbus>(); }, getButton, deadband},
        {"Profibus", [this] { sim::FitProfibusCard(sim.model(), 3); }, [this] { return openPage<frmProfibus>(); }, getButton, deadband},
        {"DeviceNet", [this] { sim::FitDeviceNetCard(sim.model().channel5); }, [this] { return openPage<frmDevicenet>(); }, getButton,
         deadband},
        {"Corvasc", [this] { sim::FitCorvascCard(sim.model(), 3); }, [this] { return openPage<frmCorvasc>(); },
         [](OptionPageBase* page) -> QAbstractButton* { return static_cast<frmCorvasc*>(page)->cmdGetCorvascFromZR; },
         [](OptionPageBase* page) { return static_cast<frmCorvasc*>(page)->hsbPDeadband; }},
        {"Trevolant", [this] { sim::FitTrevolantCard(sim.model(), 3); }, [this] { return openPage<frmTrevolant>(); }, getButton,
         deadband},
    };
    for (const Card& card : cards) {
        SCOPED_TRACE(card.name);
        SetUp();
        sim.model().channel3 = sim::OptionChannel{};
        sim.model().channel5 = sim::OptionChannel{};
        card.fit();
        sim.model().liveOptionCards = false;
        OptionPageBase* first = card.open();
        click(card.get(first));
        ASSERT_TRUE(GetAndSaveSettings::SettingsLoaded);
        delete first;
        boxes.messages.clear();

        OptionPageBase* page = card.open();
        EXPECT_NE(page->lblAlert->text(), language::LangText[316]);
        QScrollBar* slider = card.slider(page);
        ASSERT_NE(slider, nullptr);
        slider->setValue(slider->value() == slider->minimum() ? slider->minimum() + 1 : slider->minimum());
        EXPECT_EQ(page->lblAlert->text(), language::LangText[316]) << "a change the user makes";
        TearDown();
    }
}

}  // namespace
