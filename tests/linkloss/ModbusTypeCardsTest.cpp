// A Modbus card ("M202") and a Vesk module ("M301") both answer the probe as a Modbus-type card;
// each channel's ident tells which of them sits there. With one of each fitted, or either alone,
// the menu offers the pages of the cards fitted, each page reads and writes its own card's channel
// only, the calibration goes into the Vesk module, the configuration file gets each channel's own
// line, and nothing of one card is read as the other or written into it. A write that finds no
// such card gives one message naming what both channels hold.
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <string>

#include "app/common/OptionDefs.h"
#include "app/config/ConfigFile.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "app/session/frmMenuPage.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

constexpr int kSideBySideAddressRegister = 54;  // the Modbus card's address
constexpr int kSideBySideAddressWord = 6;       // the Vesk module's address
constexpr int kSideBySideCalibrateRegister = 67;
constexpr std::uint8_t kSideBySideOverwritten = 99;  // a value neither card was read with

// Where a card sits: 3 or 5; 0 where none of that kind is fitted.
struct SideBySideRow {
    const char* name;
    int modbusOn;
    int veskOn;
    const char* modbusCaption;
    const char* veskCaption;
    const char* shownVersion;  // the Vesk page's base board software version
    QStringList fileLines;     // the keys of the Modbus-type lines a configuration file gets
    // The one message of each write that finds no card of its kind (empty where it goes).
    const char* modbusRefusal;
    const char* veskRefusal;
    const char* calibrateRefusal;
};

const char* const kSideBySideNotFitted = "Option card not fitted - no settings read";

std::vector<int> sideBySideChannels(int channel) { return channel ? std::vector<int>{channel} : std::vector<int>{}; }

class ModbusTypeCards : public TwoActuators {
protected:
    // Control Options on the main menu (which scans the actuator's cards), its pop-up closed.
    void scanControlOptions() {
        if (!menu) menu = linkLossShown(new frmMenuPage);
        linkLossClick(menu->cmdOptions);
        menu->mnOptions->hide();
    }
    // The channels whose card registers or EEPROM words `command` changed, and what it said.
    std::vector<int> changedBy(QAbstractButton* command, QStringList& said) {
        sim::ActuatorModel before = sim.model();
        boxes.messages.clear();
        boxes.answers.assign(4, platform::MsgResult::Yes);
        linkLossClick(command);
        said = boxes.texts();
        std::vector<int> changed;
        for (const int channel : {3, 5}) {
            const sim::OptionChannel& was = before.channel(channel);
            const sim::OptionChannel& now = sim.model().channel(channel);
            if (was.registers != now.registers || was.eepromWords != now.eepromWords) changed.push_back(channel);
        }
        return changed;
    }
    // Each channel's address set to `value(channel)`, in the Modbus card's register and in the
    // Vesk module's word alike.
    void setAddresses(const std::function<int(int)>& value) {
        for (const int channel : {3, 5}) {
            sim.model().channel(channel).registers[kSideBySideAddressRegister] = std::uint8_t(value(channel));
            sim.model().channel(channel).eepromWords[kSideBySideAddressWord] = std::uint16_t(value(channel));
        }
    }
    // Each channel's own address tells which channel a read came from.
    void markAddresses() { setAddresses([](int channel) { return 30 + channel; }); }
    // Both overwritten: a Send puts back the value it read into the channel it writes.
    void overwriteAddresses() { setAddresses([](int) { return kSideBySideOverwritten; }); }

    // A page's Get: from `channel` (`address` the address it read), or none where its card is not
    // fitted (0).
    void expectGetFrom(QAbstractButton* get, const QLabel* alert, int channel, const std::function<int()>& address) {
        markAddresses();
        linkLossClick(get);
        if (channel) {
            EXPECT_NE(alert->text().toStdString(), kSideBySideNotFitted);
            EXPECT_EQ(address(), 30 + channel) << "read from its own card";
        } else {
            EXPECT_EQ(alert->text().toStdString(), kSideBySideNotFitted);
        }
    }
    // A page's Send: into `channel` alone, whose card then holds the address read from it
    // (`address`); or, where its card is not fitted (0), nothing at all and the one `refusal`.
    void expectSendInto(QAbstractButton* send, int channel, const std::function<int(sim::OptionChannel&)>& address,
                        const char* refusal) {
        overwriteAddresses();
        QStringList said;
        EXPECT_EQ(changedBy(send, said), sideBySideChannels(channel));
        if (channel) {
            EXPECT_EQ(address(sim.model().channel(channel)), 30 + channel);
        } else {
            EXPECT_EQ(said.join(QLatin1Char('|')).toStdString(), refusal);
        }
    }
    QPointer<frmMenuPage> menu;
};

// The keys of the Modbus-type option lines among a configuration file's lines.
QStringList sideBySideFileKeys(const QStringList& lines) {
    QStringList keys;
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("MODBUS_")) || line.startsWith(QLatin1String("VSKBUS_")))
            keys << line.section(QLatin1Char('\t'), 0, 0);
    return keys;
}

TEST_F(ModbusTypeCards, EachCardIsReadWrittenAndCalibratedOnItsOwnChannel) {
    const char* calibrateNothing =
        "Calibrate Analogue Input Max wrote nothing (it sets register 67 of the Vesk option card to 255): ";
    const SideBySideRow rows[] = {
        {"a Modbus card on 3, a Vesk module on 5", 3, 5, "Modbus", "Vesk Option", "M301", {"MODBUS_3", "VSKBUS_5"},
         nullptr, nullptr, nullptr},
        {"a Vesk module on 3, a Modbus card on 5", 5, 3, "Modbus", "Vesk Option", "M301", {"VSKBUS_3", "MODBUS_5"},
         nullptr, nullptr, nullptr},
        {"a Vesk module alone on 5", 0, 5, "(Modbus)", "Vesk Option", "M301", {"VSKBUS_5"},
         "The Modbus card settings were not sent: option channel 3 of the actuator now connected holds no option "
         "card, and option channel 5 holds a Vesk option card.",
         nullptr, nullptr},
        {"a Vesk module alone on 3", 0, 3, "(Modbus)", "Vesk Option", "M301", {"VSKBUS_3"},
         "The Modbus card settings were not sent: option channel 3 of the actuator now connected holds a Vesk option "
         "card, and option channel 5 holds no option card.",
         nullptr, nullptr},
        {"a Modbus card alone on 3", 3, 0, "Modbus", "(Vesk Option)", "", {"MODBUS_3"}, nullptr,
         "The Vesk option card settings were not sent: option channel 3 of the actuator now connected holds a Modbus "
         "card, and option channel 5 holds no option card.",
         "option channel 3 of the actuator now connected holds a Modbus card, and option channel 5 holds no option "
         "card."},
    };
    for (const SideBySideRow& row : rows) {
        SCOPED_TRACE(row.name);
        logInToA(
            [&row](sim::ActuatorModel& m) {
                if (row.modbusOn) sim::FitModbusCard(m.channel(row.modbusOn));
                if (row.veskOn) sim::FitVeskModule(m.channel(row.veskOn), 1);
            },
            {});
        boxes.messages.clear();
        scanControlOptions();
        EXPECT_EQ(menu->mnModbus->text().toStdString(), row.modbusCaption);
        EXPECT_EQ(menu->mnVeskOption->text().toStdString(), row.veskCaption);
        EXPECT_EQ(boxes.texts().join(QLatin1Char('|')).toStdString(), "");

        // The Modbus page reads its card's channel, and writes there alone.
        {
            auto* page = linkLossShown(new frmModbus);
            expectGetFrom(page->cmdGetFromZR, page->lblAlert, row.modbusOn, [] { return OptionDefs::Settings.ModbusAddress; });
            EXPECT_EQ(sideBySideFileKeys(ConfigFile::ConfigFileLines(QDateTime::currentDateTime())).join(QLatin1Char(' ')).toStdString(),
                      row.fileLines.join(QLatin1Char(' ')).toStdString());
            expectSendInto(page->cmdSendToZR, row.modbusOn,
                           [](sim::OptionChannel& card) { return card.registers[kSideBySideAddressRegister]; },
                           row.modbusRefusal);
            closeWindows();
        }

        // The Vesk page likewise, with its module's ident and its calibration.
        {
            auto* page = linkLossShown(new frmVeskOption);
            expectGetFrom(page->cmdGetFromZR, page->lblAlert, row.veskOn, [] { return OptionDefs::Settings.VeskBusAddress; });
            EXPECT_EQ(page->lblversion->text().toStdString(), row.shownVersion);
            expectSendInto(page->cmdSendToZR, row.veskOn,
                           [](sim::OptionChannel& module) { return module.eepromWords[kSideBySideAddressWord]; },
                           row.veskRefusal);

            QStringList said;
            EXPECT_EQ(changedBy(page->cmdAnaInpMax, said), sideBySideChannels(row.veskOn));
            if (row.veskOn) {
                EXPECT_EQ(sim.model().channel(row.veskOn).registers[kSideBySideCalibrateRegister], 255);
                EXPECT_EQ(said.join(QLatin1Char('|')).toStdString(), "");
            } else {
                EXPECT_EQ(said.join(QLatin1Char('|')).toStdString(), std::string(calibrateNothing) + row.calibrateRefusal);
            }
            closeWindows();
        }
    }
}

}  // namespace
