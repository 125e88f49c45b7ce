// "Calibrate Analogue Input Max" on the fieldbus option page writes one register (67 := 255) of
// the Vesk module. Two simulated actuators: the page showed A's module; over the link to B the
// write goes only into a Vesk module found over that link: on channel 3 when it is there, on
// channel 5, its own, when it is there alone (the analogue positioner layout, which has the
// positioner on channel 3). Another kind of card, an empty slot, or slots not yet found over the
// link get one message and nothing at all.
#include <QPushButton>

#include "app/comms/LinkGate.h"
#include "app/pages/settingtool/VeskOptionRules.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

using OptionCards::Kind;

constexpr int kVeskCalibrateRegister = 67;

struct VeskCalibrateRow {
    const char* name;
    LinkLossFit fitB;
    bool foundOverB;       // B's option cards found (Get Settings) before the click
    int writtenChannel;    // where 67 := 255 goes; 0: refused
    int refusalChannel;    // the channel the refusal names
};

// "67: 05 -> FF" for each register whose value changed.
QString veskRegisterChange(int reg, std::uint8_t from, std::uint8_t to) {
    return QStringLiteral("%1: %2 -> %3").arg(reg).arg(from, 2, 16, QLatin1Char('0')).arg(to, 2, 16, QLatin1Char('0'));
}
QString veskRegisterChange(std::uint8_t from, std::uint8_t to) { return veskRegisterChange(kVeskCalibrateRegister, from, to); }
QStringList veskRegisterChanges(const std::array<std::uint8_t, 256>& before, const std::array<std::uint8_t, 256>& after) {
    QStringList changes;
    for (std::size_t r = 0; r < before.size(); ++r)
        if (before[r] != after[r]) changes << veskRegisterChange(int(r), before[r], after[r]);
    return changes;
}

class VeskCalibrateCard : public TwoActuators {};

TEST_F(VeskCalibrateCard, CalibrateWritesOnlyIntoAVeskModuleFoundOverThisLink) {
    const auto veskOn3 = [](sim::ActuatorModel& m) { sim::FitVeskModule(m.channel3, 1); };
    const VeskCalibrateRow rows[] = {
        {"a Vesk module on channel 3", veskOn3, true, 3, 0},
        {"the positioner on channel 3, a Vesk module on channel 5",
         [](sim::ActuatorModel& m) {
             sim::FitTrevolantCard(m, 3);
             sim::FitVeskModule(m.channel5, 2);
         },
         true, 5, 0},
        {"a two-wire network card on channel 3", linkLossFitCorvasc, true, 0, 3},
        {"a Modbus card on channel 3", linkLossFitModbus, true, 0, 3},
        {"no option card", {}, true, 0, 3},
        {"a Vesk module on channel 3, not yet found over this link", veskOn3, false, 0, 3},
    };
    for (const VeskCalibrateRow& row : rows) {
        SCOPED_TRACE(row.name);
        logInToA(linkLossFitVesk, row.fitB);
        linkLossClick(linkLossShown(new frmVeskOption)->cmdGetFromZR);  // A's module on the page

        logInToB();
        if (row.foundOverB) getSettings();
        auto* page = linkLossShown(new frmVeskOption);
        sim::ActuatorModel before = b.model();
        page->lblAlert->setText(QStringLiteral("before"));
        const QStringList said = clickOnB(page->cmdAnaInpMax);

        for (const int channel : {3, 5}) {
            const QStringList expected = channel == row.writtenChannel
                                             ? QStringList{veskRegisterChange(before.channel(channel).registers[kVeskCalibrateRegister], 255)}
                                             : QStringList{};
            const QStringList changed = veskRegisterChanges(before.channel(channel).registers, b.model().channel(channel).registers);
            EXPECT_EQ(changed, expected) << "channel " << channel << ": " << changed.join(QStringLiteral(", ")).toStdString();
        }
        if (row.writtenChannel) {
            EXPECT_EQ(said, QStringList{}) << said.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(page->lblAlert->text(), QStringLiteral("before")) << "no success text";
        } else {
            EXPECT_EQ(said, QStringList{LinkGate::CardNotFoundText(Kind::Vesk, row.refusalChannel,
                                                                   VeskOptionRules::CalibrateRefusedText())})
                << said.join(QStringLiteral(" | ")).toStdString();
            EXPECT_FALSE(sentToB) << "nothing is sent";
        }
        EXPECT_TRUE(page->cmdAnaInpMax->isEnabled());
    }
}

}  // namespace
