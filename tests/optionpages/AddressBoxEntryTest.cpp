// The address boxes of every card page, typed into as a user does (keys, Tab, a click on Send):
// a box keeps the text the user typed until its own rule takes or refuses it, and one box's
// update never overwrites another box's refused entry. The Modbus hex box, left after a refused
// "300" in the decimal box, once took its own unchanged text again and wrote it over the "300",
// so that Send found nothing to refuse and sent the old address.
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "sim/OptionCardDemo.h"
#include "tests/optionpages/OptionPageFixture.h"
#include "tests/support/ScrollBarArrows.h"

namespace {

// A card page after its Get, with its address boxes.
struct AddressPage {
    OptionPageBase* page = nullptr;
    QLineEdit* decimal = nullptr;
    QLineEdit* hex = nullptr;
    QScrollBar* arrows = nullptr;  // the up-down arrows between the boxes
    std::function<int()> address;  // the address variable
};

class AddressBoxEntry : public OptionPageFixture {
protected:
    void SetUp() override {
        OptionPageFixture::SetUp();
        sim.model().liveOptionCards = false;
    }

    template <class Page>
    AddressPage openAfterGet(QLineEdit* Page::*decimal, QScrollBar* Page::*arrows, QLineEdit* Page::*hex,
                             std::function<int()> address) {
        auto* page = openPage<Page>();
        click(page->cmdGetFromZR);
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Retrieved Successfully"));
        // Typing needs the focus, which only an active window gives.
        page->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page));
        boxes.messages.clear();
        sim.clearRequestLog();
        return {page, page->*decimal, page->*hex, page->*arrows, std::move(address)};
    }

    AddressPage open(const char* name) {
        const QLatin1String page(name);
        auto& s = OptionDefs::Settings;
        if (page == QLatin1String("Modbus")) {
            sim::FitModbusCard(sim.model().channel(3));
            sim.model().channel(3).fit("M202");
            return openAfterGet(&frmModbus::txtModBusAddDec, &frmModbus::udnModBusAdd, &frmModbus::txtModBusAddHex, [&s] { return int(s.ModbusAddress); });
        }
        if (page == QLatin1String("DeviceNet")) {
            sim::FitDeviceNetCard(sim.model().channel(3));
            return openAfterGet(&frmDevicenet::txtDeviceNetAddDec, &frmDevicenet::udnDeviceNetAdd, &frmDevicenet::txtDeviceNetAddHex,
                                [&s] { return int(s.DeviceNetAddress); });
        }
        if (page == QLatin1String("Profibus")) {
            sim::FitProfibusCard(sim.model(), 3);
            sim.model().liveOptionCards = false;
            sim.model().channel(3).registers[55] = 0x02;  // address change enabled: the entry is open
            return openAfterGet(&frmProfibus::txtProfAddDec, &frmProfibus::udnProfAdd, &frmProfibus::txtProfAddHex,
                                [&s] { return int(s.ProfibusAddress); });
        }
        if (page == QLatin1String("Vesk")) {
            sim::FitVeskModule(sim.model().channel(3), 2);
            return openAfterGet(&frmVeskOption::txtVskBusAddDec, &frmVeskOption::udnVskBusAdd, &frmVeskOption::txtVskBusAddHex,
                                [&s] { return int(s.VeskBusAddress); });
        }
        sim::FitCorvascCard(sim.model(), 3);
        return openAfterGet(&frmCorvasc::txtCorAddDec, &frmCorvasc::udnCorAdd, &frmCorvasc::txtCorAddHex, [&s] { return int(s.CorvascAddress); });
    }

    static void type(QLineEdit* box, const char* keys) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(keys));
    }

    static void clickArrow(QScrollBar* bar, QStyle::SubControl arrow) { clickScrollBarArrow(bar, arrow); }
    // Turns the mouse wheel over the arrows one notch, up (1) or down (-1).
    static void turnWheel(QScrollBar* bar, int notches) {
        const QPointF at = QRectF(bar->rect()).center();
        QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
    }

    // Clicks Send, with Yes ready for its question: the one message is the refusal of "300" and
    // nothing at all goes to the actuator.
    void expectSendRefusesTheTypedAddress(AddressPage& p) {
        boxes.answers = {platform::MsgResult::Yes, platform::MsgResult::Yes};
        QTest::mouseClick(p.page->cmdSendToZR, Qt::LeftButton);
        ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(boxes.messages[0].text.startsWith(QStringLiteral("Address: \"300\" is not valid")))
            << boxes.messages[0].text.toStdString();
        EXPECT_TRUE(sim.requestLog().empty()) << "nothing sent";
        EXPECT_EQ(p.decimal->text(), QStringLiteral("300")) << "the entry stays to be corrected";
        boxes.answers.clear();
    }
};

const char* const kAddressPages[] = {"Modbus", "DeviceNet", "Profibus", "Vesk", "Corvasc"};

// "300" typed into the decimal box, Tab (the focus goes on, to the hex box where there is one),
// then a click on Send: the box keeps "300", and Send refuses it before its question.
TEST_F(AddressBoxEntry, ARefusedAddressStaysThroughTabAndSendIsRefused) {
    for (const char* name : kAddressPages) {
        SCOPED_TRACE(name);
        SetUp();
        AddressPage p = open(name);
        const int address = p.address();
        const QString hex = p.hex->text();
        type(p.decimal, "300");
        QTest::keyClick(p.decimal, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), p.decimal) << "the focus went on";
        EXPECT_EQ(p.decimal->text(), QStringLiteral("300"));
        EXPECT_EQ(p.hex->text(), hex);
        EXPECT_EQ(p.address(), address);
        expectSendRefusesTheTypedAddress(p);
        EXPECT_EQ(p.hex->text(), hex);
        EXPECT_EQ(p.address(), address);
        TearDown();
    }
}

// After a refused "300" in the decimal box, an address typed into the hex box is taken (the
// address and the arrows follow it) but leaves the "300", which Send still refuses.
TEST_F(AddressBoxEntry, AnAddressTakenFromTheHexBoxLeavesTheRefusedDecimalEntry) {
    for (const char* name : {"Modbus", "Vesk", "Corvasc"}) {
        SCOPED_TRACE(name);
        SetUp();
        AddressPage p = open(name);
        type(p.decimal, "300");
        type(p.hex, "1a");
        QTest::keyClick(p.hex, Qt::Key_Return);
        EXPECT_EQ(p.hex->text(), QStringLiteral("1A"));
        EXPECT_EQ(p.address(), 26);
        EXPECT_EQ(p.decimal->text(), QStringLiteral("300"));
        expectSendRefusesTheTypedAddress(p);
        EXPECT_EQ(p.address(), 26);
        TearDown();
    }
}

// The arrows count the way they point: the upper one up, the lower one down (and so does the
// wheel), and both boxes and the address follow; past an end of the range an arrow leaves the
// address at that end. An address typed into the box moves the arrows with it, so they count on
// from there. (A vertical bar's upper arrow steps its value down whatever its inversion: it used
// to count 17 -> 16.)
TEST_F(AddressBoxEntry, TheArrowsCountTheWayTheyPoint) {
    const struct {
        const char* page;
        int min;
        int max;
    } pages[] = {{"Modbus", 1, 247}, {"DeviceNet", 0, 63}, {"Profibus", 0, 126}, {"Vesk", 1, 247}, {"Corvasc", 0, 240}};
    for (const auto& c : pages) {
        SCOPED_TRACE(c.page);
        SetUp();
        AddressPage p = open(c.page);
        const auto typeAddress = [&p](int address) {
            type(p.decimal, QByteArray::number(address).constData());
            QTest::keyClick(p.decimal, Qt::Key_Return);
        };
        const auto expectAddress = [&p](int address, const char* after) {
            SCOPED_TRACE(after);
            EXPECT_EQ(p.address(), address);
            EXPECT_EQ(p.arrows->value(), address);
            EXPECT_EQ(p.decimal->text(), QLatin1Char(' ') + QString::number(address));
            EXPECT_EQ(p.hex->text(), QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0')).toUpper());
        };
        typeAddress(17);
        expectAddress(17, "17 typed");
        clickArrow(p.arrows, QStyle::SC_ScrollBarSubLine);
        expectAddress(18, "the upper arrow");
        clickArrow(p.arrows, QStyle::SC_ScrollBarAddLine);
        clickArrow(p.arrows, QStyle::SC_ScrollBarAddLine);
        expectAddress(16, "the lower arrow twice");
        turnWheel(p.arrows, 1);
        expectAddress(17, "the wheel turned up");
        turnWheel(p.arrows, -1);
        expectAddress(16, "the wheel turned down");

        typeAddress(c.max);
        clickArrow(p.arrows, QStyle::SC_ScrollBarSubLine);
        expectAddress(c.max, "the upper arrow at the top");
        clickArrow(p.arrows, QStyle::SC_ScrollBarAddLine);
        expectAddress(c.max - 1, "the lower arrow from the top");

        typeAddress(c.min);
        clickArrow(p.arrows, QStyle::SC_ScrollBarAddLine);
        expectAddress(c.min, "the lower arrow at the bottom");
        clickArrow(p.arrows, QStyle::SC_ScrollBarSubLine);
        expectAddress(c.min + 1, "the upper arrow from the bottom");
        EXPECT_TRUE(sim.requestLog().empty()) << "the arrows only edit the page";
        TearDown();
    }
}

}  // namespace
