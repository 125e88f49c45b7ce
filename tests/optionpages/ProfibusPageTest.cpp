// The Profibus card page against the simulated actuator: Get and Send with the
// exact writes, the channel bits by read-modify-write and the address, the loss-of-comms codes,
// the one-time warnings, a value above a control's range, and the monitor: its reads,
// bars and lamps, its stop at a failed read, and the five test commands.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <utility>

#include "app/common/PageOpenFlags.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkState.h"
#include "app/pages/options/frmProfMonitor.h"
#include "app/config/ConfigFile.h"
#include "app/pages/options/frmProfibus.h"
#include "platform/Beep.h"
#include "sim/OptionCardDemo.h"
#include "tests/optionpages/OptionPageFixture.h"
#include "tests/support/PdfPages.h"

namespace {

using platform::MsgResult;

// The box text is compared with this in full, so any rewording on the page, even of punctuation,
// has to be made here too.
const QString kWarning = QStringLiteral(
    "Warning - Changes to this setting will not take effect until after actuator has been powered off and on");

// Puts a simulated Profibus card behind the page and hands each test a page that has already done
// one Get. Tests then change registers in the model or controls on the page, and compare the
// logged requests, the queued message boxes and the page's own texts.
class ProfibusPage : public OptionPageFixture {
protected:
    // Cards stand still, so a register read twice gives the same value, and the C locale keeps the
    // decimal point in expected texts such as "49.8%" whatever the machine's regional settings.
    // Several tests call this again for each of their cases.
    void SetUp() override {
        OptionPageFixture::SetUp();
        sim.model().liveOptionCards = false;
        QLocale::setDefault(QLocale::c());
    }
    // The order matters: the card is fitted and frozen, then adjusted, and only then does the page
    // open and Get, so the Get already reads the adjusted registers. The boxes are emptied last,
    // so a test counts only messages raised by its own steps. Without an adjust function the card
    // keeps the values it was fitted with.
    frmProfibus* openWithCard(int channel, const std::function<void(sim::OptionChannel&)>& adjust = {}) {
        sim::FitProfibusCard(sim.model(), channel);
        sim.model().liveOptionCards = false;  // fixed values unless a test moves them
        if (adjust) adjust(sim.model().channel(channel));
        auto* page = openPage<frmProfibus>();
        click(page->cmdGetFromZR);
        boxes.messages.clear();
        return page;
    }
    // Returns a reference into the model, so a test can set a register behind the page's back as
    // well as check what a Send left there.
    std::uint8_t& cardRegister(int channel, int reg) { return sim.model().channel(channel).registers[std::size_t(reg)]; }
    // Answers the test command's question with Yes (or the answer given) and clicks it.
    void command(QPushButton* button, MsgResult answer = MsgResult::Yes) {
        // The answer has to be queued before the click, because the question is asked while the
        // click is being handled.
        boxes.answers.push_back(answer);
        click(button);
    }
};

TEST_F(ProfibusPage, GetShowsTheCardAndSendWritesInOrderOnEitherChannel) {
    for (const int channel : {3, 5}) {
        SCOPED_TRACE(channel);
        // The framework has already run SetUp once and will run TearDown once more after the loop,
        // so both must bear being run twice in a row. In return each channel starts from a fresh
        // simulator and page.
        SetUp();
        frmProfibus* page = openWithCard(channel);
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Retrieved Successfully"));
        // An accepted address is shown in decimal with one space in front, however many digits it
        // has (126 gives " 126"), and in hex with two digits.
        EXPECT_EQ(page->txtProfAddDec->text(), QStringLiteral(" 9"));
        EXPECT_EQ(page->txtProfAddHex->text(), QStringLiteral("09"));
        EXPECT_TRUE(page->optChannel[1]->isChecked());
        EXPECT_FALSE(page->chkAddressChange->isChecked());
        EXPECT_FALSE(page->txtProfAddDec->isEnabled()) << "the address entry follows the box";
        EXPECT_EQ(page->cboSigLoss->currentText(), QStringLiteral("Stay Put on loss of Set-Point Signal"));
        EXPECT_EQ(page->lblDeadband->text(), QStringLiteral("1.0%"));
        EXPECT_EQ(page->lblMIT->text(), QStringLiteral("3 s"));
        EXPECT_EQ(page->lblTimeout->text(), QStringLiteral("20s"));
        EXPECT_TRUE(boxes.messages.empty()) << "no warning during a Get";

        page->hsbMIT->setValue(9);
        EXPECT_EQ(page->lblAlert->text(), language::LangText[316]);
        // The place in the list is not the stored code: index 4 stores 7, and 7 is what the Send
        // below writes to register 49.
        page->cboSigLoss->setCurrentIndex(4);
        EXPECT_EQ(OptionDefs::Settings.ProfibusLossAction, 7) << "stored at once";
        sim.clearRequestLog();
        boxes.answers.push_back(MsgResult::Yes);
        click(page->cmdSendToZR);
        EXPECT_EQ(boxes.messages.back().title, QStringLiteral("Warning - About to modify Actuator Settings!"));
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Settings Updated"));
        // The first digit of a request is the channel, the second its kind: 3 is a write, 1 the
        // read made before a bit is changed, and 2, in the monitor tests, a block read. So
        // "53:58=20" writes 20 to register 58 of the card on channel 5.
        const QString poke = channel == 5 ? QStringLiteral("53") : QStringLiteral("33");
        QStringList want;
        // The full list in its exact order. Register 53 carries the 9 set on the slider above and
        // 49 the new loss code. Register 55 comes twice because the channel bit and the
        // address-change bit are written separately; both writes give 1, bit 0 set for channel 2
        // and bit 1 clear. Register 54, the address, must not appear while the box is unticked.
        for (const char* w : {"58=20", "57=50", "53=9", "50=0", "51=100", "52=10", "56=255", "49=7", "55=1", "55=1"})
            want << poke + QLatin1Char(':') + QLatin1String(w);
        EXPECT_EQ(pokes(), want) << "channel 2 set, address change cleared, no address";
        const QString peek = channel == 5 ? QStringLiteral("51:55") : QStringLiteral("31:55");
        // A second read before the second write means that write builds on what the card holds
        // after the first, not on a remembered value.
        EXPECT_EQ(requests().count(peek), 2) << "each channel bit by read-modify-write";
        EXPECT_TRUE(page->cmdSendToZR->isEnabled());
        EXPECT_FALSE(page->Busy());
        TearDown();
    }
}

TEST_F(ProfibusPage, SendWithAddressChangeWritesTheAddressLast) {
    // 0x82 is 1000 0010 in binary: bit 1 set ticks the address-change box, bit 0 clear selects
    // channel 1, and bit 7 belongs to neither control.
    frmProfibus* page = openWithCard(3, [](sim::OptionChannel& c) { c.registers[55] = 0x82; });  // bit 7 kept
    EXPECT_TRUE(page->chkAddressChange->isChecked());
    EXPECT_TRUE(page->optChannel[0]->isChecked());
    page->txtProfAddDec->setText(QStringLiteral("42"));
    // The entry stores the address as soon as its text is valid; no Send is needed for that.
    EXPECT_EQ(OptionDefs::Settings.ProfibusAddress, 42);
    sim.clearRequestLog();
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdSendToZR);
    // Skips the eight writes that the previous test pins. Both bit writes give 130, that is 128
    // for the untouched bit 7 plus 2 for the address change, and the address follows only after
    // them.
    EXPECT_EQ(pokes().mid(8), QStringList({"33:55=130", "33:55=130", "33:54=42"}));
    EXPECT_EQ(cardRegister(3, 54), 42);
}

TEST_F(ProfibusPage, SendToACardThatTakesNoWriteStopsAtTheFirst) {
    frmProfibus* page = openWithCard(3);
    // Register 58 is the first one a Send writes, so a single write in the log proves that nothing
    // was sent after the refusal.
    sim.model().channel3.fixedRegisters = {58};
    // 99 differs from the 20 the card holds, so the value it keeps cannot pass for an accepted
    // write.
    page->hsbTimeout->setValue(99);
    sim.clearRequestLog();
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdSendToZR);
    EXPECT_EQ(pokes(), QStringList({"33:58=99"}));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Communications Error"));
    EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
}

// A Get followed by a Send need not give back the same code: 6 shows as "Feature Inhibit" and goes
// out as 0, and 0x0F (15) shows the item of code 7 and goes out as 7.
TEST_F(ProfibusPage, LossCodesShowTheirItemAndSendTheItemsCode) {
    const struct {
        std::uint8_t code;
        const char* item;
        int sent;
    } cases[] = {{6, "Feature Inhibit", 0}, {0, "Feature Inhibit", 0}, {1, "Move Valve to open position", 1},
                 {0x0F, "Move to Defined Position", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        SetUp();
        frmProfibus* page = openWithCard(3, [&](sim::OptionChannel& ch) { ch.registers[49] = c.code; });
        EXPECT_EQ(page->cboSigLoss->currentText(), QString::fromLatin1(c.item));
        sim.clearRequestLog();
        boxes.answers.push_back(MsgResult::Yes);
        click(page->cmdSendToZR);
        // Looks only for the one write; its place among the others is pinned by the first test.
        EXPECT_TRUE(pokes().contains(QStringLiteral("33:49=%1").arg(c.sent))) << pokes().join(' ').toStdString();
        TearDown();
    }
}

// Opening the page with settings in memory shows them; filling the list at load stores nothing.
TEST_F(ProfibusPage, OpeningShowsTheSettingsInMemory) {
    OptionDefs::Settings.ProfibusLossAction = 7;
    OptionDefs::Settings.ProfibusAddress = 9;
    // Opened without a Get, so everything shown must come from the settings assigned above.
    auto* page = openPage<frmProfibus>();
    EXPECT_EQ(page->cboSigLoss->currentText(), QStringLiteral("Move to Defined Position"));
    // A Qt combo box selects its first item as soon as one is added and signals the change. If the
    // page stored on that signal, the 7 would be overwritten while the list is being filled.
    EXPECT_EQ(OptionDefs::Settings.ProfibusLossAction, 7);
    EXPECT_EQ(page->txtProfAddHex->text(), QStringLiteral("09"));
    EXPECT_TRUE(boxes.messages.empty());
}

// An address above 126 or a percentage above 100, read by a Get or loaded from a file, shows
// nowhere (neither clamped into range nor an earlier value): the status line names each with what
// was read, the setting keeps it, and the fill goes on to the controls after it.
TEST_F(ProfibusPage, AValueItsControlCannotShowIsLeftOutWhereverItCameFrom) {
    const QString path = session.env.filePath(QStringLiteral("profibus.ucf"));
    const QString leftOut = QStringLiteral(" - not shown: Address (read 127), Low-Point (read 150), Position (read 200)");
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "Load" : "Get");
        SetUp();
        // Each value is past the end of its control: 127 against an address limit of 126, and 150
        // and 200 against a limit of 100 percent.
        frmProfibus* page = openWithCard(3, [](sim::OptionChannel& c) {
            c.registers[54] = 127;
            c.registers[50] = 150;
            c.registers[57] = 200;
        });
        if (loaded) {
            // Saves the settings as the Get left them, out-of-range values included, so the Load
            // meets the same three values by the other route.
            ASSERT_TRUE(ConfigFile::SaveConfigFile(path));
            // Clears the settings and moves the position slider, so the values checked below can
            // come only from the file and a leftover 1 on the slider would show.
            OptionDefs::Settings = {};
            page->hsbPosition->setValue(1);
            boxes.fileAnswers.push_back(path);
            click(page->cmdLoad);
        }
        // Only the opening words depend on the source; the list of values left out is the same for
        // both, in the same order.
        EXPECT_EQ(page->lblAlert->text(), (loaded ? language::LangText[195] + QStringLiteral(" profibus.ucf")
                                                  : QStringLiteral("ZR Data Retrieved Successfully")) +
                                              leftOut);
        for (const QWidget* nothing : std::initializer_list<const QWidget*>{page->txtProfAddDec, page->txtProfAddHex,
                                                                            page->lblPLowSet, page->lblPosition}) {
            // The list mixes entry boxes and labels. The cast gives null for a label, and the text
            // is then read through QLabel.
            const auto* box = qobject_cast<const QLineEdit*>(nothing);
            EXPECT_EQ(box ? box->text() : qobject_cast<const QLabel*>(nothing)->text(), QString())
                << nothing->objectName().toStdString();
        }
        EXPECT_EQ(page->hsbPLowSet->value(), 0) << "as the page opened";
        EXPECT_EQ(page->hsbPosition->value(), 0);
        // The setting holds 150 while its slider stands at 0, so the slider must not write its own
        // value back into the setting during the fill.
        EXPECT_EQ(OptionDefs::Settings.ProfibusLowSetPoint, 150);
        EXPECT_EQ(OptionDefs::Settings.ProfibusAddress, 127);
        EXPECT_EQ(page->lblPHighSet->text(), QStringLiteral("100%")) << "the fill went on past the low point";
        TearDown();
    }
}

TEST_F(ProfibusPage, EachWarningOnlyAtTheUsersFirstChange) {
    frmProfibus* page = openWithCard(3);
    // Three clicks leave the box ticked after on, off, on. Only the first of them may warn.
    click(page->chkAddressChange);
    EXPECT_TRUE(page->txtProfAddDec->isEnabled());
    click(page->chkAddressChange);
    click(page->chkAddressChange);
    QApplication::processEvents();  // the warning waits until the click has been handled
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, kWarning);
    EXPECT_EQ(boxes.messages[0].icon, platform::MsgIcon::Exclamation);
    // The Get selected channel 2, so clicking the first button is a real change; the click back
    // must then stay silent.
    click(page->optChannel[0]);
    click(page->optChannel[1]);
    QApplication::processEvents();
    EXPECT_EQ(boxes.messages.size(), 2u) << "the channel warning once, on its own";
    // A Get sets the same controls from code, which must not count as a change by the user.
    click(page->cmdGetFromZR);
    EXPECT_EQ(boxes.messages.size(), 2u);
    EXPECT_NE(page->lblAlert->text(), language::LangText[316]) << "the address entry raises no notice";
}

// An address 0-126 is taken; anything else stays as typed, beeps when it is a number past an
// end, and leaves the address as it was (it was once clamped and stored: 200 became 126).
TEST_F(ProfibusPage, AddressEntryTakesOnlyAnAddressInRange) {
    frmProfibus* page = openWithCard(3);
    click(page->chkAddressChange);
    int beeps = 0;
    // The hook is global and refers to a local counter, so it must be removed before this test
    // returns. An ASSERT in the loop could return early and leave it pointing at a dead variable;
    // the checks there are EXPECT for that reason to hold.
    platform::setBeepHook([&beeps] { ++beeps; });
    const struct {
        const char* typed;
        const char* decimal;
        const char* hex;
        int beeps;
    } cases[] = {{"200", "200", "0C", 1}, {"-3", "-3", "0C", 1}, {"", "", "0C", 0}, {"007", " 7", "07", 0},
                 {"126", " 126", "7E", 0}};
    for (const auto& c : cases) {
        // Every case starts from an accepted 12, and the counter is cleared after this step so
        // that only the typed text is counted.
        page->txtProfAddDec->setText(QStringLiteral("12"));
        beeps = 0;
        page->txtProfAddDec->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(beeps, c.beeps) << c.typed;
        EXPECT_EQ(page->txtProfAddDec->text(), QString::fromLatin1(c.decimal)) << c.typed;
        EXPECT_EQ(page->txtProfAddHex->text(), QString::fromLatin1(c.hex)) << c.typed;
        EXPECT_EQ(OptionDefs::Settings.ProfibusAddress, page->udnProfAdd->value()) << c.typed;
    }
    platform::setBeepHook({});
}

// --- Monitor ---

TEST_F(ProfibusPage, MonitorReadsThreeRegisterBlocksAndShowsBarsAndLamps) {
    frmProfibus* page = openWithCard(5);
    // The lamps follow the bits in order. 0x01 in register 14 lights error lamp 0, and 0xC0 in
    // register 15 sets bits 6 and 7 for warning lamps 6 and 7. The alarms take eight lamps per
    // register from 59 on, so bit 7 of register 61 is lamp 2 * 8 + 7 = 23.
    cardRegister(5, 14) = 0x01;
    cardRegister(5, 15) = 0xC0;
    cardRegister(5, 61) = 0x80;
    cardRegister(5, 62) = 60;
    cardRegister(5, 63) = 128;
    EXPECT_EQ(page->tmrMonitorLoop->interval(), 500);
    sim.clearRequestLog();
    // The test calls the timer's handler itself, so each poll happens at a known point instead of
    // after 500 ms.
    page->tmrMonitorLoop_Timer();
    EXPECT_TRUE(sim.requestLog().isEmpty()) << "no poll while monitoring is off";

    click(page->cmdRunStop);
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Stop"));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Monitoring Profibus Status"));
    for (QWidget* w : std::initializer_list<QWidget*>{page->cmdStop, page->cmdPosition, page->cmdGetFromZR,
                                                      page->cmdSendToZR, page->cmdLoad, page->cmdPrintScreen,
                                                      page->imgMainMenu})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(page->cmdRunStop->isEnabled());
    EXPECT_TRUE(page->hsbPosDemand->isEnabled());
    ASSERT_TRUE(page->monitor);
    EXPECT_EQ(page->monitor->pos(), QPoint(0, 0));

    page->tmrMonitorLoop_Timer();
    // One poll makes these three block reads in this order: errors and warnings, then torque and
    // position, then alarms.
    EXPECT_EQ(requests(), QStringList({"52:14", "52:62", "52:59"}));
    EXPECT_EQ(page->lblTorque->text(), QStringLiteral("60.0%"));
    // The full width of the torque bar stands for 120 percent, so 60 fills half of it; one pixel
    // is allowed for rounding.
    EXPECT_NEAR(page->shpTorque->width(), page->shpTorqueBase->width() / 2.0, 1.0);
    // The position is a count out of 255: 128 / 255 gives 50.2 percent.
    EXPECT_EQ(page->lblPosMon->text(), QStringLiteral("50.2%"));
    const auto* m = page->monitor.data();
    EXPECT_EQ(m->lblAlarmState[23]->text(), QStringLiteral("Active"));
    EXPECT_EQ(m->lblAlarmState[6]->text(), QStringLiteral("Active")) << "remote control, register 59 bit 6";
    EXPECT_EQ(m->lblAlarmState[0]->text(), QStringLiteral("OK"));
    EXPECT_EQ(m->lblErrorState[0]->text(), QStringLiteral("Active"));
    EXPECT_EQ(m->lblWarningState[6]->text(), QStringLiteral("2"));
    EXPECT_TRUE(m->lblWarningState[6]->styleSheet().contains(QLatin1String("#00ff00")));
    EXPECT_EQ(m->lblWarningState[7]->text(), QStringLiteral("Enabled"));
    EXPECT_TRUE(m->lblWarningState[7]->styleSheet().contains(QLatin1String("#ff0000")));
    EXPECT_EQ(m->lblWarningState[0]->text(), QStringLiteral("Not Fitted"));

    // Closed by the user while monitoring: the next poll brings it back at the corner.
    page->monitor->move(30, 30);
    // Closing only hides the window; the object must survive, since the next poll shows the same
    // one again through this pointer.
    page->monitor->close();
    page->tmrMonitorLoop_Timer();
    EXPECT_TRUE(page->monitor->isVisible());
    EXPECT_EQ(page->monitor->pos(), QPoint(0, 0));

    click(page->cmdRunStop);
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Run"));
    // Green marks a stop by the user; a stop after a failed read shows olive instead.
    EXPECT_TRUE(page->cmdRunStop->styleSheet().contains(QLatin1String("0, 192, 0")));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("Monitoring Stopped"));
    EXPECT_TRUE(page->monitor->isVisible()) << "the window stays open";
    EXPECT_TRUE(page->cmdStop->isEnabled());
    EXPECT_FALSE(page->Busy());
}

TEST_F(ProfibusPage, MonitorStopsAtAFailedReadWithOneBox) {
    // Register 62 starts the second of the three block reads, so the poll fails after its first
    // block has already arrived. The lamps must still stay as they were.
    frmProfibus* page = openWithCard(3, [](sim::OptionChannel& c) { c.silentRegisters = {62}; });
    click(page->cmdRunStop);
    page->tmrMonitorLoop_Timer();
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Error in ZR retrieved data"));
    EXPECT_EQ(page->cmdRunStop->text(), QStringLiteral("Run"));
    EXPECT_TRUE(page->cmdRunStop->styleSheet().contains(QLatin1String("192, 192, 0"))) << "olive";
    EXPECT_EQ(page->lblTorque->text(), QStringLiteral("?"));
    EXPECT_EQ(page->monitor->lblErrorState[0]->text(), QStringLiteral("OK")) << "no lamps for that tick";
    sim.clearRequestLog();
    // A further tick must neither poll nor raise a second box, because the failure has switched
    // monitoring off.
    page->tmrMonitorLoop_Timer();
    EXPECT_TRUE(sim.requestLog().isEmpty());
    EXPECT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(page->cmdGetFromZR->isEnabled());
}

// The lamp window shows the live card of its page's link: it goes with the page, back to the
// main menu or unloaded, and with the link at a new log-in or call; and never two at once.
TEST_F(ProfibusPage, TheMonitorWindowEndsWithItsPageAndItsLink) {
    // Counts across the whole application, and only visible windows, since a hidden one may still
    // await its deletion.
    const auto monitorsShown = [] {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmProfMonitor*>(w) && w->isVisible()) ++shown;
        return shown;
    };
    // Each ending gets the page pointer by reference, so the case that deletes the page can also
    // set it to null; the steps after it are then skipped.
    const struct {
        const char* name;
        std::function<void(frmProfibus*&)> end;
    } cases[] = {
        {"back to the main menu", [](frmProfibus*& page) { page->imgMainMenu_Click(); }},
        {"the page unloaded", [](frmProfibus*& page) { delete std::exchange(page, nullptr); }},
        {"a new log-in", [](frmProfibus*&) { LinkState::Clear(); }},
        {"a new call", [](frmProfibus*&) { LinkGate::reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        frmProfibus* page = openWithCard(5);
        cardRegister(5, 59) = 0x40;  // remote control active
        click(page->cmdRunStop);
        page->tmrMonitorLoop_Timer();
        // Monitoring is stopped first, which leaves the window open, so what closes it afterwards
        // is the ending under test and not the stop.
        click(page->cmdRunStop);
        QPointer<frmProfMonitor> shown = page->monitor;
        ASSERT_TRUE(shown && shown->isVisible());
        ASSERT_EQ(shown->lblAlarmState[6]->text(), QStringLiteral("Active"));

        c.end(page);
        EXPECT_EQ(monitorsShown(), 0) << "hidden at once";
        // Qt deletes a window released with deleteLater only when this event is delivered, so it
        // is sent by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(shown) << "closed";

        if (page) {
            // Shown again, the page's window starts over: nothing of the earlier poll. (Over a new
            // link the monitor starts once the card is found there: the page's Get finds it.)
            page->show();
            click(page->cmdGetFromZR);
            click(page->cmdRunStop);
            ASSERT_TRUE(page->monitor);
            // Register 59 still holds 0x40 and no poll has run since the new start, so "OK" shows
            // that the lamp was not carried over from the earlier window.
            EXPECT_EQ(page->monitor->lblAlarmState[6]->text(), QStringLiteral("OK"));
            click(page->cmdRunStop);
        }
        // Removes what this case left on screen, so the next count of monitor windows starts from
        // none.
        deleteTopLevelWindows();
    }
}

TEST_F(ProfibusPage, OneMonitorWindowAtATime) {
    frmProfibus* first = openWithCard(5);
    click(first->cmdRunStop);
    click(first->cmdRunStop);
    // A guarded pointer turns null when its window is deleted, which is how the test sees the
    // first page's window go although that page still exists.
    QPointer<frmProfMonitor> earlier = first->monitor;
    ASSERT_TRUE(earlier);

    frmProfibus* second = openPage<frmProfibus>();
    click(second->cmdRunStop);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(earlier);
    ASSERT_TRUE(second->monitor);
    EXPECT_TRUE(second->monitor->isVisible());
    int windows = 0;
    // Hidden windows count here too, so an earlier monitor that was merely hidden would make this
    // 2.
    for (QWidget* w : QApplication::topLevelWidgets()) windows += qobject_cast<frmProfMonitor*>(w) ? 1 : 0;
    EXPECT_EQ(windows, 1);
    click(second->cmdRunStop);
}

TEST_F(ProfibusPage, TestCommandsWriteTheirCodes) {
    frmProfibus* page = openWithCard(3);
    // Stop, close, open and ESD are one write each to register 42. A position takes two: the
    // demand to 43 first, then code 4 to 42, so the card has its target before it is told to move.
    const struct {
        QPushButton* frmProfibus::*button;
        QStringList writes;
        const char* alert;
    } cases[] = {
        {&frmProfibus::cmdStop, {"33:42=0"}, "ZR Stop Commanded"},
        {&frmProfibus::cmdClose, {"33:42=1"}, "ZR CLOSE Commanded"},
        {&frmProfibus::cmdOpen, {"33:42=2"}, "ZR OPEN Commanded"},
        {&frmProfibus::cmdESD, {"33:42=3"}, "ZR ESD Commanded"},
        {&frmProfibus::cmdPosition, {"33:43=127", "33:42=4"}, "ZR Position of 49.8% Demanded"},
    };
    EXPECT_EQ(page->lblPosDemand->text(), QStringLiteral("50%"));
    // The slider runs in counts, not percent: 255 reads 100.0%, and 127 / 255 gives the 49.8%
    // expected in the last case.
    page->hsbPosDemand->setValue(255);
    EXPECT_EQ(page->lblPosDemand->text(), QStringLiteral("100.0%"));
    page->hsbPosDemand->setValue(127);
    for (const auto& c : cases) {
        sim.clearRequestLog();
        boxes.messages.clear();
        command(page->*c.button);
        EXPECT_EQ(pokes(), c.writes);
        EXPECT_EQ(page->lblAlert->text(), QString::fromLatin1(c.alert));
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_TRUE(boxes.messages[0].text.endsWith(QLatin1String("\r\n\r\nAre you sure?")));
        EXPECT_EQ(boxes.messages[0].defaultButton, 1) << "No preselected";
    }
    // The boxes are cleared for each case, so this one is left from the last. The position command
    // must stay at the end of the table.
    EXPECT_TRUE(boxes.messages[0].text.startsWith(QLatin1String("You are about to demand a POSITION of 49.8%")));

    // No writes nothing; a demand the card does not take sends no command.
    sim.clearRequestLog();
    page->lblAlert->setText(QStringLiteral("before"));
    command(page->cmdOpen, MsgResult::No);
    EXPECT_TRUE(sim.requestLog().isEmpty());
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("before"));
    // The card keeps its earlier 127 in register 43, so the 10 is not taken and code 4 must not
    // follow; otherwise the valve would move to the old demand.
    sim.model().channel3.fixedRegisters = {43};
    page->hsbPosDemand->setValue(10);
    command(page->cmdPosition);
    EXPECT_EQ(pokes(), QStringList({"33:43=10"}));
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Communications Error"));
}

// The live card follows a test command: the position bar moves towards the open end.
TEST_F(ProfibusPage, LiveCardFollowsTheOpenCommand) {
    frmProfibus* page = openWithCard(3);
    // Set only now, because openWithCard freezes the card.
    sim.model().liveOptionCards = true;
    command(page->cmdOpen);
    click(page->cmdRunStop);
    QStringList positions;
    for (int tick = 0; tick < 3; ++tick) {
        page->tmrMonitorLoop_Timer();
        positions << page->lblPosMon->text();
    }
    // Each poll moves the position by 12 counts of 255: 112, 124 and 136 give 43.9, 48.6 and 53.3
    // percent. An extra poll anywhere before or between these would shift the list.
    EXPECT_EQ(positions, QStringList({"43.9%", "48.6%", "53.3%"}));
    EXPECT_EQ(page->monitor->lblAlarmState[9]->text(), QStringLiteral("Active")) << "moving anti-clockwise";
}

}  // namespace

namespace {

TEST_F(ProfibusPage, OffLineGetAndSendShowOnlyTheOffLineMessage) {
    frmProfibus* page = openWithCard(3);
    // The link is taken away after the Get, so the page still holds valid data and only the
    // connection check can stop the two buttons.
    CommDef::ConnectMode = 0;
    sim.clearRequestLog();
    for (QPushButton* b : {page->cmdGetFromZR, page->cmdSendToZR}) {
        boxes.messages.clear();
        click(b);
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0].title, QStringLiteral("Not Connected...."));
    }
    EXPECT_TRUE(sim.requestLog().isEmpty());
}

TEST_F(ProfibusPage, PrintScreenPrintsThePageToOnePage) {
    frmProfibus* page = openWithCard(5);
    // The target file must be set before the click, as the print is finished by the time the click
    // returns and the file is read straight afterwards.
    printPath = session.env.filePath(QStringLiteral("profibus.pdf"));
    boxes.answers.push_back(MsgResult::Yes);
    click(page->cmdPrintScreen);
    QFile pdf(printPath);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(PdfPageCount(bytes), 1);
}

}  // namespace
