// The same kind of option card on channels 3 and 5, each holding its own settings: a page works on
// the card whose settings its Get shows. The fetch reads such a card on channel 3 (the Vesk
// module's words on 3 and then on 5, so that channel 5's are the ones kept), and the page's Send,
// its card buttons and its monitor polls all go to that card; the other card keeps its own
// settings.
#include <set>

#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "sim/OptionCardDemo.h"
#include "tests/optionpages/OptionPageFixture.h"

namespace {

using platform::MsgResult;
using Fit = void (*)(sim::ActuatorModel&, int channel);

void fitModbus(sim::ActuatorModel& m, int channel) { sim::FitModbusCard(m.channel(channel)); }
void fitDeviceNet(sim::ActuatorModel& m, int channel) { sim::FitDeviceNetCard(m.channel(channel)); }
void fitVesk(sim::ActuatorModel& m, int channel) { sim::FitVeskModule(m.channel(channel), 1); }

// The deadband each card holds before the page touches it, and the one the page sends.
int deadbandOn(int channel) { return channel == 5 ? 40 : 30; }
constexpr int kSentDeadband = 22;

class SameCardOnBothChannels : public OptionPageFixture {
protected:
    // The same kind of card on both channels, the one on channel 5 with another deadband
    // (register `reg`, or EEPROM word `word` on the Vesk module; -1 for the other); live values
    // held still, so that only the page changes a card.
    void fitBoth(Fit fit, int reg, int word = -1) {
        for (const int channel : {3, 5}) {
            fit(sim.model(), channel);
            sim::OptionChannel& card = sim.model().channel(channel);
            if (reg >= 0) card.registers[std::size_t(reg)] = std::uint8_t(deadbandOn(channel));
            if (word >= 0) card.eepromWords[std::size_t(word)] = std::uint16_t(deadbandOn(channel));
        }
        sim.model().liveOptionCards = false;
    }
    // The channels whose card registers or EEPROM words changed since `before`.
    std::set<int> changedSince(sim::ActuatorModel& before) {
        std::set<int> changed;
        for (const int channel : {3, 5}) {
            const sim::OptionChannel& was = before.channel(channel);
            const sim::OptionChannel& now = sim.model().channel(channel);
            if (was.registers != now.registers || was.eepromWords != now.eepromWords) changed.insert(channel);
        }
        return changed;
    }
    // The option channels the requests since the log was cleared asked (0x3_ channel 3, 0x5_
    // channel 5; the parameter block access 0x3C goes to no card's channel).
    std::set<int> channelsAsked() const {
        std::set<int> asked;
        for (const QByteArray& r : sim.requestLog()) {
            const auto function = std::uint8_t(r[5]);
            if (r.size() != 11 || function == 0x3C) continue;
            if (function >> 4 == 0x3) asked.insert(3);
            if (function >> 4 == 0x5) asked.insert(5);
        }
        return asked;
    }
    // The messages (boxes with an OK button alone) shown: a question the command asks is none.
    QStringList messagesShown() const {
        QStringList shown;
        for (const platform::MsgBoxRequest& m : boxes.messages)
            if (m.buttons == platform::MsgButtons::Ok) shown << m.text;
        return shown;
    }
};

// --- Get, Send, Get ---

struct RoundTripRow {
    const char* name;
    Fit fit;
    int reg, word;     // where each card holds the deadband
    int readChannel;   // the card whose settings the Get shows
    const char* sent;  // the alert of a Send the card took
    // Opens the page: its deadband slider.
    std::function<std::pair<OptionPageBase*, QScrollBar*>()> open;
};

template <class Page>
std::function<std::pair<OptionPageBase*, QScrollBar*>()> opens(QScrollBar* Page::*deadband) {
    return [deadband] {
        auto* page = new Page;
        page->show();
        return std::pair<OptionPageBase*, QScrollBar*>(page, page->*deadband);
    };
}

TEST_F(SameCardOnBothChannels, SendWritesTheCardTheGetReadAndTheNextGetShowsIt) {
    const char* const updated = "ZR Settings Updated";
    const RoundTripRow rows[] = {
        {"Modbus cards", fitModbus, 52, -1, 3, updated, opens<frmModbus>(&frmModbus::hsbDeadband)},
        {"DeviceNet cards", fitDeviceNet, 52, -1, 3, updated, opens<frmDevicenet>(&frmDevicenet::hsbDeadband)},
        {"Profibus cards", sim::FitProfibusCard, 52, -1, 3, updated, opens<frmProfibus>(&frmProfibus::hsbDeadband)},
        {"two-wire network cards", sim::FitCorvascCard, 52, -1, 3, "ZR Data Sent Successfully",
         opens<frmCorvasc>(&frmCorvasc::hsbPDeadband)},
        {"positioner cards", sim::FitTrevolantCard, 52, -1, 3, updated, opens<frmTrevolant>(&frmTrevolant::hsbDeadband)},
        // The module's words are read on both channels, channel 5's last: they are what the page shows.
        {"Vesk modules", fitVesk, -1, 4, 5, updated, opens<frmVeskOption>(&frmVeskOption::hsbDeadband)},
    };
    for (const RoundTripRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        fitBoth(row.fit, row.reg, row.word);
        const int other = row.readChannel == 3 ? 5 : 3;
        const auto [page, deadband] = row.open();
        click(page->cmdGetFromZR);
        EXPECT_EQ(page->lblAlert->text().toStdString(), "ZR Data Retrieved Successfully");
        EXPECT_EQ(deadband->value(), deadbandOn(row.readChannel)) << "the Get shows the card it read";

        deadband->setValue(kSentDeadband);
        sim::ActuatorModel before = sim.model();
        boxes.messages.clear();
        boxes.answers.assign(4, MsgResult::Yes);
        click(page->cmdSendToZR);
        EXPECT_EQ(messagesShown().join(QLatin1Char('|')).toStdString(), "");
        EXPECT_EQ(page->lblAlert->text().toStdString(), row.sent);
        EXPECT_EQ(changedSince(before), std::set<int>{row.readChannel}) << "the card the Get read, and not the other";
        const sim::OptionChannel& written = sim.model().channel(row.readChannel);
        EXPECT_EQ(row.reg >= 0 ? written.registers[std::size_t(row.reg)] : written.eepromWords[std::size_t(row.word)],
                  kSentDeadband);

        // A fresh Get reads back what was sent.
        deadband->setValue(deadbandOn(other));
        click(page->cmdGetFromZR);
        EXPECT_EQ(deadband->value(), kSentDeadband);
        TearDown();
    }
}

// --- Card buttons and monitors ---

struct CardCommandRow {
    const char* name;
    Fit fit;
    int channel;  // the card whose settings the page's Get shows
    bool writes;  // false: a monitor poll, which only reads
    // Opens the page and runs its Get: the command to run.
    std::function<std::function<void()>()> open;
};

template <class Page>
Page* openedAndRead(const char* userType = UserDefs::kCommissioning) {
    UserDefs::CurrentUserType = QLatin1String(userType);
    auto* page = new Page;
    page->show();
    QTest::mouseClick(page->cmdGetFromZR, Qt::LeftButton);
    return page;
}

TEST_F(SameCardOnBothChannels, CardButtonsAndMonitorsGoToTheCardTheGetRead) {
    const CardCommandRow rows[] = {
        {"Profibus test command", sim::FitProfibusCard, 3, true,
         [] {
             auto* page = openedAndRead<frmProfibus>();
             return std::function<void()>([page] { click(page->cmdOpen); });
         }},
        {"Profibus monitor", sim::FitProfibusCard, 3, false,
         [] {
             auto* page = openedAndRead<frmProfibus>();
             click(page->cmdRunStop);
             return std::function<void()>([page] { page->tmrMonitorLoop_Timer(); });
         }},
        {"positioner Set Now", sim::FitTrevolantCard, 3, true,
         [] {
             auto* page = openedAndRead<frmTrevolant>();
             page->hsbLowSet->setValue(12);
             return std::function<void()>([page] { click(page->cmdSetLow); });
         }},
        {"positioner monitor", sim::FitTrevolantCard, 3, false,
         [] {
             auto* page = openedAndRead<frmTrevolant>();
             click(page->cmdRunStop);
             return std::function<void()>([page] { page->tmrMonitorLoop_Timer(); });
         }},
        {"DeviceNet analogue input maximum", fitDeviceNet, 3, true,
         [this] {
             for (const int channel : {3, 5}) sim.model().channel(channel).registers[66] = 0;  // not the maximum
             auto* page = openedAndRead<frmDevicenet>();
             return std::function<void()>([page] { page->cmdSetAnalogInputMax_Click(); });
         }},
        {"DeviceNet serial number", fitDeviceNet, 3, true,
         [] {
             auto* page = openedAndRead<frmDevicenet>(UserDefs::kMakerUser);
             page->txtSerNo[0]->setText(QStringLiteral("A1"));
             return std::function<void()>([page] { click(page->cmdSetSerNo); });
         }},
        {"Vesk calibration", fitVesk, 5, true,
         [] {
             auto* page = openedAndRead<frmVeskOption>();
             return std::function<void()>([page] { click(page->cmdAnaInpMax); });
         }},
    };
    for (const CardCommandRow& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        fitBoth(row.fit, -1);
        const std::function<void()> command = row.open();
        sim::ActuatorModel before = sim.model();
        sim.clearRequestLog();
        boxes.messages.clear();
        boxes.answers.assign(4, MsgResult::Yes);
        command();
        EXPECT_EQ(messagesShown().join(QLatin1Char('|')).toStdString(), "");
        EXPECT_EQ(channelsAsked(), std::set<int>{row.channel});
        EXPECT_EQ(changedSince(before), row.writes ? std::set<int>{row.channel} : std::set<int>{});
        TearDown();
    }
}

}  // namespace
