// Two actuators, A and B, with a log-in to one after the other. A Get over B that meets a value a
// control cannot show leaves that control as it was (the window's default, or A's value): the
// window says which value and what was read, and its Send refuses with one message naming it,
// writing nothing, until the user chooses a value there; then it sends. A refusal of values not
// read over the link now up says so truly, and names the window's own read commands as its
// buttons read, also when another window has just read the actuator now connected.
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/comms/CommsLinks.h"
#include "app/comms/LinkGate.h"
#include "app/links/EditableList.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "app/session/frmMenuPage.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

// The windows' tables keep each message box up as long as the lost-link tables do.
class PartialFill : public TwoActuators {
protected:
    void SetUp() override {
        TwoActuators::SetUp();
        boxes.readingMs = kReadingMs;
    }
};

// The byte of actuator memory `address`, in RAM and in its EEPROM copy.
void holdByte(sim::ActuatorModel& m, int address, std::uint8_t value) {
    m.ram[std::size_t(address)] = value;
    m.eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(address))] = value;
}

// A window open on the screen, as the rows drive it.
struct FillWindow {
    QAbstractButton* get = nullptr;
    QAbstractButton* send = nullptr;
    QLabel* alert = nullptr;
    // The user's own choice of a value in the control that was left out.
    std::function<void()> choose;
    // The byte the Send writes for it now.
    std::function<int()> written;
};

struct PartialFillRow {
    const char* name;
    LinkLossFit fit;  // fitted in both actuators
    // B holds a value the window's control cannot show.
    std::function<void(sim::ActuatorModel&)> holdUnshowable;
    // Where B keeps it.
    std::function<int(const sim::ActuatorModel&)> held;
    // How the window names it, with what was read.
    QString leftOut;
    std::function<FillWindow()> open;
};

// The user moves a scroll bar one step (an arrow click).
void stepBar(QAbstractSlider* bar) { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }

// A window whose value left out stands on a scroll bar (`bar`): the user moves it, and the Send
// writes its value (or `written`, where the byte holds more).
template <typename W, typename G, typename S>
std::function<FillWindow()> withBar(G get, S send, std::function<QScrollBar*(W&)> bar,
                                    std::function<int(W&)> written = {}) {
    return [=] {
        auto* w = linkLossShown(new W);
        return FillWindow{w->*get, w->*send, w->lblAlert, [w, bar] { stepBar(bar(*w)); },
                          [w, bar, written] { return written ? written(*w) : bar(*w)->value(); }};
    };
}

// An option card's register on channel 3 (the part-turn drive's on channel 5): B holds `value`.
PartialFillRow cardRow(const char* name, LinkLossFit fit, int channel, int reg, std::uint8_t value, const char* leftOut,
                       std::function<FillWindow()> open) {
    return {name, fit,
            [channel, reg, value](sim::ActuatorModel& m) { m.channel(channel).registers[std::size_t(reg)] = value; },
            [channel, reg](const sim::ActuatorModel& m) {
                return int((channel == 5 ? m.channel5 : m.channel3).registers[std::size_t(reg)]);
            },
            QString::fromLatin1(leftOut), std::move(open)};
}

std::vector<PartialFillRow> windowsWithAValueLeftOut() {
    return {
        cardRow("part-turn page, a speed below its bar", linkLossFitPartTurn, 5, 54, 10, "Speed (read 10)",
                withBar<frmZRT>(&frmZRT::cmdGetFromZR, &frmZRT::cmdSendToZR,
                                std::function<QScrollBar*(frmZRT&)>([](frmZRT& w) { return w.hsbZRTSpeed; }))),
        {"configuration page, a display language past its list", {},
         [](sim::ActuatorModel& m) { holdByte(m, 2049, 3); },
         [](const sim::ActuatorModel& m) { return int(m.ram[2049]); }, QStringLiteral("Display language (read 3)"),
         [] {
             auto* w = linkLossShown(new frmConfigure);
             return FillWindow{w->cmdGetFromZR, w->cmdSendToZR, w->lblAlert,
                               [w] {
                                   // The user types a language of the list.
                                   w->cmbLanguage->lineEdit()->selectAll();
                                   QTest::keyClicks(w->cmbLanguage->lineEdit(), QStringLiteral("2"));
                               },
                               [w] { return EditableList::ChosenIndex(w->cmbLanguage); }};
         }},
        // A torque outside 40..100 and below 128 leaves the bar as it was (40 on a fresh page, A's
        // 70 or 80 after A's Get).
        {"configuration page, a close torque above 100", {}, [](sim::ActuatorModel& m) { holdByte(m, 42, 110); },
         [](const sim::ActuatorModel& m) { return int(m.ram[42]); }, QStringLiteral("Close torque (read 110)"),
         withBar<frmConfigure>(&frmConfigure::cmdGetFromZR, &frmConfigure::cmdSendToZR,
                               std::function<QScrollBar*(frmConfigure&)>([](frmConfigure& w) { return w.hsbCloseTorque; }))},
        {"configuration page, an open torque below 40", {}, [](sim::ActuatorModel& m) { holdByte(m, 43, 30); },
         [](const sim::ActuatorModel& m) { return int(m.ram[43]); }, QStringLiteral("Open torque (read 30)"),
         withBar<frmConfigure>(&frmConfigure::cmdGetFromZR, &frmConfigure::cmdSendToZR,
                               std::function<QScrollBar*(frmConfigure&)>([](frmConfigure& w) { return w.hsbOpenTorque; }))},
        {"torque profile page, a close torque beyond its bar", {},
         [](sim::ActuatorModel& m) { holdByte(m, 42, 101); },
         [](const sim::ActuatorModel& m) { return int(m.ram[42]); }, QStringLiteral("Close Minimum Level (read 101)"),
         withBar<frmTorqueProfile>(
             &frmTorqueProfile::cmdGetFromZR, &frmTorqueProfile::cmdSendToZR,
             std::function<QScrollBar*(frmTorqueProfile&)>([](frmTorqueProfile& w) { return w.hsbClose[3]; }),
             std::function<int(frmTorqueProfile&)>([](frmTorqueProfile& w) {
                 return w.hsbClose[3]->value() + (w.chkClose->isChecked() ? 128 : 0);  // the profiling bit
             }))},
        cardRow("two-wire network page, a low point above 100", linkLossFitCorvasc, 3, 50, 120, "Low-Point (read 120)",
                withBar<frmCorvasc>(&frmCorvasc::cmdGetCorvascFromZR, &frmCorvasc::cmdSendCorvascToZR,
                                    std::function<QScrollBar*(frmCorvasc&)>([](frmCorvasc& w) { return w.hsbPLowSet; }))),
        cardRow("analogue positioner page, a deadband beyond its slider", linkLossFitTrevolant, 3, 52, 150,
                "Deadband (read 150)",
                withBar<frmTrevolant>(&frmTrevolant::cmdGetFromZR, &frmTrevolant::cmdSendToZR,
                                      std::function<QScrollBar*(frmTrevolant&)>([](frmTrevolant& w) { return w.hsbDeadband; }))),
    };
}

// The Get over B that meets the value, on a window that showed nothing read (its defaults) or
// showed A's values: it names the value and what was read, never a success alone; the Send is
// refused naming it, and B keeps what it holds; once the user chooses a value there, the Send
// writes that one.
TEST_F(PartialFill, AGetThatLeavesAValueOutNamesItAndItsSendWritesOnlyAChosenValue) {
    for (const PartialFillRow& row : windowsWithAValueLeftOut()) {
        for (const bool filledOverA : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (filledOverA ? ", showing A's values" : ", never filled"));
            resetConfigurationState();
            prepare(sim.model(), row.fit);
            prepare(b.model(), row.fit);
            row.holdUnshowable(b.model());
            const int heldByB = row.held(b.model());

            FillWindow w;
            if (filledOverA) {
                switchTo(link);
                w = row.open();
                linkLossClick(w.get);
                switchTo(bLink);
            } else {
                switchTo(bLink);
                w = row.open();
            }
            boxes.messages.clear();
            linkLossClick(w.get);
            EXPECT_TRUE(w.alert->text().contains(row.leftOut)) << w.alert->text().toStdString();
            EXPECT_NE(w.alert->text(), QStringLiteral("ZR Data Retrieved Successfully"));

            boxes.messages.clear();
            boxes.answers.assign(4, platform::MsgResult::Yes);
            const int writesBefore = bLink.writes;
            linkLossClick(w.send);
            ASSERT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(boxes.messages[0].text.contains(row.leftOut)) << boxes.messages[0].text.toStdString();
            EXPECT_EQ(boxes.messages[0].buttons, platform::MsgButtons::Ok) << "one message, before any question";
            EXPECT_EQ(bLink.writes, writesBefore) << "nothing is sent";
            EXPECT_EQ(row.held(b.model()), heldByB);

            // The user's own value there: the Send writes it.
            w.choose();
            boxes.messages.clear();
            boxes.answers.assign(4, platform::MsgResult::Yes);
            linkLossClick(w.send);
            for (const QString& text : boxes.texts()) EXPECT_FALSE(text.contains(row.leftOut)) << text.toStdString();
            EXPECT_EQ(row.held(b.model()), w.written()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_NE(row.held(b.model()), heldByB);
            deleteTopLevelWindows();
            Pages::reset();
        }
    }
}

// The configuration page's display stops at a value its control refuses (as its steps are
// ordered): the values after it are not shown either. Over B they are refused whatever the user
// chooses at the value named, until a Get shows the page whole.
TEST_F(PartialFill, AConfigurationDisplayThatStopsEarlyKeepsEveryLaterSettingRefused) {
    constexpr int kRelay4Function = 47;  // relay S4's trip-on position (bits 1-6) and contact
    prepare(sim.model(), {});
    prepare(b.model(), {});
    holdByte(b.model(), kRelay4Function, 2 * 31);  // one past the 31 entries of the list
    const auto heldByB = b.model().ram;

    switchTo(link);
    auto* page = linkLossShown(new frmConfigure);
    linkLossClick(page->cmdGetFromZR);
    switchTo(bLink);
    linkLossClick(page->cmdGetFromZR);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Retrieved Successfully - not shown: Relay S4 trip-on "
                                                     "(read 31), every setting after Relay S4 trip-on"));

    const auto expectRefused = [&](const QString& notShown) {
        boxes.messages.clear();
        boxes.answers.assign(4, platform::MsgResult::Yes);
        linkLossClick(page->cmdSendToZR);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("This window could not show these values read over the link "
                                                            "now up: ") +
                                             notShown +
                                             QStringLiteral(". What it shows there was not read from the actuator now "
                                                            "connected, so nothing is sent. Use Get Settings (or Load) "
                                                            "to show them before sending.")})
            << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(b.model().ram, heldByB) << "B holds what it held";
    };
    expectRefused(QStringLiteral("Relay S4 trip-on (read 31), every setting after Relay S4 trip-on"));
    QTest::keyClick(page->cboTrigger[3], Qt::Key_Up);  // the user's own trip-on for S4
    QApplication::processEvents();                     // the page's notice of the change, read and closed
    expectRefused(QStringLiteral("every setting after Relay S4 trip-on"));

    holdByte(b.model(), kRelay4Function, 2 * 9);
    linkLossClick(page->cmdGetFromZR);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Retrieved Successfully"));
    boxes.messages.clear();
    boxes.answers.assign(4, platform::MsgResult::Yes);
    linkLossClick(page->cmdSendToZR);
    for (const QString& text : boxes.texts()) EXPECT_FALSE(text.startsWith(QStringLiteral("This window could not show")));
    EXPECT_EQ(b.model().ram[kRelay4Function], 2 * 9) << "the Send went out";
    EXPECT_GT(bLink.writes, 0);
}

struct RefusalRow {
    const char* name;
    LinkLossFit fit;
    // Opens the window: its Get and Send.
    std::function<std::pair<QAbstractButton*, QAbstractButton*>()> open;
    // Its read commands as its buttons read.
    const char* reads;
};

template <typename W, typename G, typename S>
RefusalRow refusalRow(const char* name, G get, S send, const char* reads, LinkLossFit fit = {}) {
    return {name, fit,
            [get, send] {
                auto* w = linkLossShown(new W);
                return std::pair<QAbstractButton*, QAbstractButton*>{w->*get, w->*send};
            },
            reads};
}

// Every window that keeps the stamp of the values it shows.
std::vector<RefusalRow> windowsThatSendWhatTheyShow() {
    return {
        refusalRow<frmConfigure>("configuration", &frmConfigure::cmdGetFromZR, &frmConfigure::cmdSendToZR,
                                 "Get Settings (or Load)"),
        refusalRow<frmZRT>("part-turn", &frmZRT::cmdGetFromZR, &frmZRT::cmdSendToZR, "Get Settings (or Load)",
                           linkLossFitPartTurn),
        refusalRow<frmTorqueProfile>("torque profile", &frmTorqueProfile::cmdGetFromZR, &frmTorqueProfile::cmdSendToZR,
                                     "Get Setting (or Load Profile)"),
        refusalRow<frmModbus>("Modbus", &frmModbus::cmdGetFromZR, &frmModbus::cmdSendToZR, "Get Settings (or Load)",
                              linkLossFitModbus),
        refusalRow<frmCorvasc>("two-wire network", &frmCorvasc::cmdGetCorvascFromZR, &frmCorvasc::cmdSendCorvascToZR,
                               "Get Settings (or Load)", linkLossFitCorvasc),
        refusalRow<frmProfibus>("Profibus", &frmProfibus::cmdGetFromZR, &frmProfibus::cmdSendToZR,
                                "Get Settings (or Load)", linkLossFitProfibus),
        refusalRow<frmDevicenet>("DeviceNet", &frmDevicenet::cmdGetFromZR, &frmDevicenet::cmdSendToZR,
                                 "Get Settings (or Load)", linkLossFitDeviceNet),
        refusalRow<frmTrevolant>("analogue positioner", &frmTrevolant::cmdGetFromZR, &frmTrevolant::cmdSendToZR,
                                 "Get Settings (or Load)", linkLossFitTrevolant),
        refusalRow<frmVeskOption>("fieldbus option", &frmVeskOption::cmdGetFromZR, &frmVeskOption::cmdSendToZR,
                                  "Get Settings (or Load)", linkLossFitVesk),
    };
}

// A window showing A's values after a log-in to B, right after Control Options read B: its Send
// says that what it shows was not read over the link now up, and names its own reads.
TEST_F(PartialFill, ARefusalSaysWhatWasNotReadAndNamesTheWindowsOwnReads) {
    for (const RefusalRow& row : windowsThatSendWhatTheyShow()) {
        SCOPED_TRACE(row.name);
        resetConfigurationState();
        prepare(sim.model(), row.fit);
        prepare(b.model(), row.fit);
        switchTo(link);
        auto [get, send] = row.open();
        linkLossClick(get);

        switchTo(bLink);
        auto* menu = linkLossShown(new frmMenuPage);
        linkLossClick(menu->cmdOptions);
        menu->mnOptions->hide();
        ASSERT_TRUE(LinkGate::ReadOverThisLink(LinkGate::Read::Settings)) << "Control Options read B";

        boxes.messages.clear();
        boxes.answers.assign(4, platform::MsgResult::Yes);
        const int writesBefore = bLink.writes;
        linkLossClick(send);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("What this window shows was not read over the link now up "
                                                            "(since the last Log In or call), and the actuator now "
                                                            "connected may not be the one it came from. Use ") +
                                             QLatin1String(row.reads) + QStringLiteral(" before sending.")});
        EXPECT_EQ(bLink.writes, writesBefore) << "nothing is sent";
        deleteTopLevelWindows();
        Pages::reset();
    }
}

}  // namespace
