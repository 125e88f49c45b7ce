// A card page's Send after a log-in asks that this link found its card. A refusal for cards not
// yet found names the step that finds them without losing what the page shows: a file loaded
// there goes as loaded once Control Options has found the card. A scan whose version request
// gets no answer leaves the card not found, whatever an earlier scan found: the next Send says
// so, and the next scan that answers lets it through.
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include "app/comms/LinkGate.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/session/frmMenuPage.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

using OptionCards::Kind;

constexpr int kScanDeadbandRegister = 52;
constexpr int kScanChannel = 3;
constexpr int kScanPartTurnSpeedRegister = 54;

class CardScan : public TwoActuators {
protected:
    // The main menu's Control Options, its pop-up closed again.
    void scanControlOptions() {
        if (!menu) menu = linkLossShown(new frmMenuPage);
        boxes.messages.clear();
        linkLossClick(menu->cmdOptions);
        menu->mnOptions->hide();
    }
    QPointer<frmMenuPage> menu;
};

// A window that sends a card's settings: its buttons.
struct ScanWindow {
    QAbstractButton* get;
    QAbstractButton* load;
    QAbstractButton* save;
    QAbstractButton* send;
};

template <typename W>
ScanWindow scanWindow() {
    auto* w = linkLossShown(new W);
    return {w->cmdGetFromZR, w->cmdLoad, w->cmdSave, w->cmdSendToZR};
}

// A card both actuators hold, with another value of one setting in B's, and the window that
// sends it.
struct ScanRow {
    const char* name;
    Kind kind;
    int channel;
    LinkLossFit fit;
    std::function<void(sim::ActuatorModel&)> holdOther;  // B's value of the setting
    std::function<int(const sim::ActuatorModel&)> held;
    std::function<ScanWindow()> open;
    const char* refused = "";  // what the refusal says was not sent; empty: the card's settings
};

std::vector<ScanRow> scanWindowsThatSendACard() {
    return {
        {"analogue positioner page, its deadband", Kind::Trevolant, kScanChannel, linkLossFitTrevolant,
         [](sim::ActuatorModel& m) { m.channel3.registers[kScanDeadbandRegister] = 60; },
         [](const sim::ActuatorModel& m) { return int(m.channel3.registers[kScanDeadbandRegister]); },
         scanWindow<frmTrevolant>},
        {"configuration page of a part-turn actuator, the drive's speed", Kind::PartTurn, 5, linkLossFitPartTurn,
         [](sim::ActuatorModel& m) { m.channel5.registers[kScanPartTurnSpeedRegister] = 80; },
         [](const sim::ActuatorModel& m) { return int(m.channel5.registers[kScanPartTurnSpeedRegister]); },
         scanWindow<frmConfigure>, "Nothing was sent (the settings go with the ZRT module settings)"},
    };
}

// A's settings saved into a file, loaded in the window after a log-in to B, whose card holds
// another value. Send is refused until the cards are found, naming Control Options; Control
// Options leaves the window as loaded, and Send then writes the file's value into B.
TEST_F(CardScan, AFileLoadedBeforeTheCardsAreFoundIsSentAsLoadedAfterControlOptions) {
    for (const ScanRow& row : scanWindowsThatSendACard()) {
        SCOPED_TRACE(row.name);
        logInToA(row.fit, row.fit);
        row.holdOther(b.model());
        const int ofA = row.held(sim.model());
        ASSERT_NE(row.held(b.model()), ofA);
        const QString saved = file("a.ucf");
        {
            const ScanWindow onA = row.open();
            getAndSave(onA.get, onA.save, saved);
        }

        logInToB();
        const ScanWindow onB = row.open();
        boxes.fileAnswers.push_back(saved);
        linkLossClick(onB.load);

        const QStringList refused = clickOnB(onB.send);
        ASSERT_EQ(refused, QStringList{LinkGate::CardNotFoundText(row.kind, row.channel, QLatin1String(row.refused))});
        EXPECT_TRUE(refused.front().contains(QStringLiteral("Control Options"))) << refused.front().toStdString();
        EXPECT_FALSE(sentToB);

        scanControlOptions();
        ASSERT_TRUE(LinkGate::CardsFoundOverThisLink()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();

        clickOnB(onB.send);
        EXPECT_TRUE(sentToB) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(row.held(b.model()), ofA) << "the file's value, not B's own";
        closeWindows();
    }
}

// Control Options found A's positioner; the page read it. A later Control Options gets no answer
// to its version request ("Comms Error!", the link still up): the cards are no longer known to be
// found, so the page's Send says that, writing nothing; after a scan that answers, it sends.
TEST_F(CardScan, AScanThatGetsNoAnswerForgetsTheCardsAnEarlierScanFound) {
    CommDef::CommsTimeout = 5;  // an unanswered request costs a few steps
    CommDef::CommsRetries = 1;
    logInToA(linkLossFitTrevolant, {});
    scanControlOptions();
    ASSERT_TRUE(LinkGate::CardsFoundOverThisLink());
    auto* page = linkLossShown(new frmTrevolant);
    linkLossClick(page->cmdGetFromZR);

    sim.faults().silentAlways = true;
    scanControlOptions();
    sim.faults().silentAlways = false;
    ASSERT_FALSE(LinkState::Lost());
    EXPECT_EQ(menu->lblAlert->text(), QStringLiteral("Comms Error!"));
    EXPECT_FALSE(LinkGate::CardsFoundOverThisLink());

    boxes.messages.clear();
    boxes.answers.assign(4, platform::MsgResult::Yes);
    int before = link.writes;
    linkLossClick(page->cmdSendToZR);
    EXPECT_EQ(boxes.texts(), QStringList{LinkGate::CardNotFoundText(Kind::Trevolant, kScanChannel)});
    EXPECT_TRUE(boxes.texts().join(QString()).contains(QStringLiteral("Control Options")))
        << "the cards are not found, not found empty: " << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(link.writes, before) << "nothing is sent";

    scanControlOptions();
    page->hsbDeadband->setValue(40);
    boxes.messages.clear();
    boxes.answers.assign(4, platform::MsgResult::Yes);
    before = link.writes;
    linkLossClick(page->cmdSendToZR);
    EXPECT_NE(link.writes, before) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(sim.model().channel3.registers[kScanDeadbandRegister], 40);
}

}  // namespace
