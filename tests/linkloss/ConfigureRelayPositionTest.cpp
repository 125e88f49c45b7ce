// A relay trip position the configuration page's bar cannot show (0, or above 99) keeps its
// "Invalid!" label and goes back to the actuator as read: an ordinary actuator's unused relays
// (position 0) keep their 0, and a position read from B never becomes what A's read left on the
// bar. Once the user moves that bar, its value is the one sent.
#include <QLabel>
#include <QScrollBar>

#include "app/common/Language.h"
#include "app/pages/configuration/frmConfigure.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

class CfgRelayPosition : public TwoActuators {};

// The trip positions of relays S1-S8 in actuator memory.
constexpr int cfgRelayPositionAddress[8] = {48, 49, 50, 51, 56, 57, 58, 59};

void cfgRelayHold(sim::ActuatorModel& m, int address, std::uint8_t value) {
    m.ram[std::size_t(address)] = value;
    m.eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(address))] = value;
}

std::array<int, 8> cfgRelayPositionsOf(const sim::ActuatorModel& m) {
    std::array<int, 8> positions{};
    for (int k = 0; k < 8; ++k) positions[std::size_t(k)] = m.ram[std::size_t(cfgRelayPositionAddress[k])];
    return positions;
}

// B's S3 trips at 0 (A's at 35), and S8 holds 150; its other relays hold 0, as the unused relays
// of every plain actuator do. A Get over B on a fresh page, or on the page showing A's read.
TEST_F(CfgRelayPosition, APositionTheBarCannotShowIsSentAsReadUntilTheUserMovesItsBar) {
    for (const bool filledOverA : {false, true}) {
        SCOPED_TRACE(filledOverA ? "the page showed A's read" : "a fresh page");
        logInToA({}, {});
        cfgRelayHold(b.model(), cfgRelayPositionAddress[2], 0);
        cfgRelayHold(b.model(), cfgRelayPositionAddress[7], 150);
        const std::array<int, 8> heldByB = cfgRelayPositionsOf(b.model());
        frmConfigure* page = nullptr;
        if (filledOverA) {
            switchTo(link);
            page = linkLossShown(new frmConfigure);
            linkLossClick(page->cmdGetFromZR);
            ASSERT_EQ(page->hsbLevel[2]->value(), 35);
            switchTo(bLink);
        } else {
            switchTo(bLink);
            page = linkLossShown(new frmConfigure);
        }
        linkLossClick(page->cmdGetFromZR);
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("ZR Data Retrieved Successfully"));
        EXPECT_EQ(page->lblLevel[2]->text(), language::LangText[184] + QLatin1Char('!'));

        const QStringList said = clickOnB(page->cmdSendToZR);
        EXPECT_TRUE(sentToB) << said.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(page->lblAlert->text(), language::LangText[270]);
        EXPECT_EQ(cfgRelayPositionsOf(b.model()), heldByB) << "every position as read";

        // The user's own position for S3.
        page->hsbLevel[2]->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        const int chosen = page->hsbLevel[2]->value();
        clickOnB(page->cmdSendToZR);
        std::array<int, 8> expected = heldByB;
        expected[2] = chosen;
        EXPECT_EQ(cfgRelayPositionsOf(b.model()), expected);
        closeWindows();
    }
}

}  // namespace
