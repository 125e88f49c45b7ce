// The part-turn page over an actuator without the part-turn drive module: its Get says that the
// module is not fitted, as the option card pages do, and shows nothing as read; the page opened
// there after a read says so as well and shows none of the module, greyed; its Save, which would
// file none of its values, is refused, also on the page left open since it showed A's module.
// Two simulated actuators: A with the module, B with channel 5 empty or holding another card; the
// page opened over B, or left open since it showed A's module.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "app/comms/LinkGate.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/options/OptionPageRules.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

// What the page shows of the module's settings.
struct PartTurnShown {
    int type;
    int speed;
    int slowSpeed;
    bool operator==(const PartTurnShown&) const = default;
};
PartTurnShown partTurnShown(const frmZRT* page) {
    return {page->cbType->currentIndex(), page->hsbZRTSpeed->value(), page->hsbZRTSlwSpeed->value()};
}

class PartTurnNotFitted : public TwoActuators {};

TEST_F(PartTurnNotFitted, GetOverAnActuatorWithoutTheModuleSaysSoAndShowsNoValueAsRead) {
    const std::pair<const char*, LinkLossFit> channel5OfB[] = {
        {"B's channel 5 empty", {}},
        {"a Modbus card in B's channel 5", [](sim::ActuatorModel& m) { sim::FitModbusCard(m.channel5); }}};
    for (const auto& [slotName, fitB] : channel5OfB) {
        for (const bool openSinceA : {false, true}) {
            SCOPED_TRACE(std::string(slotName) + (openSinceA ? ", the page showing A's module" : ", the page opened over B"));
            logInToA(linkLossFitPartTurn, fitB);
            frmZRT* page = nullptr;
            if (openSinceA) {
                page = linkLossShown(new frmZRT);
                linkLossClick(page->cmdGetFromZR);
                ASSERT_EQ(partTurnShown(page), (PartTurnShown{1, 60, 30})) << "A's DOV250";
                switchTo(bLink);  // a new log-in, the page left open
            } else {
                logInToB();
                getSettings();
                page = linkLossShown(new frmZRT);
                EXPECT_EQ(page->lblAlert->text(), OptionPageRules::NotFittedAlert()) << "nothing was read to show";
            }

            boxes.messages.clear();
            linkLossClick(page->cmdGetFromZR);
            EXPECT_EQ(page->lblAlert->text(), OptionPageRules::NotFittedAlert());
            EXPECT_EQ(boxes.texts(), QStringList{});
            EXPECT_EQ(partTurnShown(page), (PartTurnShown{-1, 40, 40})) << "the page's own start values, none of A's";
            EXPECT_FALSE(page->cbType->isEnabled());
            EXPECT_TRUE(page->cmdGetFromZR->isEnabled());

            EXPECT_EQ(clickOnB(page->cmdSendToZR),
                      QStringList{LinkGate::CardNotFoundText(OptionCards::Kind::PartTurn, 5)});
            EXPECT_FALSE(sentToB);

            // Opened over B, or left open since it showed A's module, the page holds B's
            // configuration after its Get, which has no module: a file would hold none of what the
            // page shows. One message, before any dialog, and no file.
            const QString saved = file("part-turn.ucf");
            QFile::remove(saved);
            boxes.messages.clear();
            boxes.fileDialogs.clear();
            boxes.fileAnswers.assign(1, saved);
            linkLossClick(page->cmdSave);
            EXPECT_EQ(boxes.texts(), QStringList{OptionPageRules::NoCardInFileText(OptionCards::Kind::PartTurn,
                                                                                  QStringLiteral("Get Settings (or Load)"))});
            EXPECT_TRUE(boxes.fileDialogs.empty());
            EXPECT_FALSE(QFile::exists(saved));
            EXPECT_NE(page->lblAlert->text(), QStringLiteral("File Saved"));
        }
    }
}

}  // namespace
