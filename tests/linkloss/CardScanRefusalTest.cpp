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
#include "app/pages/options/frmTrevolant.h"
#include "app/session/frmMenuPage.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

using OptionCards::Kind;

constexpr int kScanDeadbandRegister = 52;
constexpr int kScanChannel = 3;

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

// A's positioner saved into a file, loaded on the page after a log-in to B, whose positioner
// holds another deadband. Send is refused until the cards are found, naming Control Options;
// Control Options leaves the page as loaded, and Send then writes the file's deadband into B.
TEST_F(CardScan, AFileLoadedBeforeTheCardsAreFoundIsSentAsLoadedAfterControlOptions) {
    logInToA(linkLossFitTrevolant, linkLossFitTrevolant);
    b.model().channel3.registers[kScanDeadbandRegister] = 60;
    const QString saved = file("positioner.ucf");
    QFile::remove(saved);
    {
        auto* onA = linkLossShown(new frmTrevolant);
        linkLossClick(onA->cmdGetFromZR);
        boxes.fileAnswers.push_back(saved);
        linkLossClick(onA->cmdSave);
        ASSERT_TRUE(QFile::exists(saved));
    }

    logInToB();
    auto* page = linkLossShown(new frmTrevolant);
    boxes.fileAnswers.push_back(saved);
    linkLossClick(page->cmdLoad);
    ASSERT_EQ(page->hsbDeadband->value(), 25) << "the file's deadband";

    const QStringList refused = clickOnB(page->cmdSendToZR);
    ASSERT_EQ(refused, QStringList{LinkGate::CardNotFoundText(Kind::Trevolant, kScanChannel)});
    EXPECT_TRUE(refused.front().contains(QStringLiteral("Control Options"))) << refused.front().toStdString();
    EXPECT_FALSE(sentToB);

    scanControlOptions();
    ASSERT_TRUE(LinkGate::CardsFoundOverThisLink()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(page->hsbDeadband->value(), 25) << "the page still shows the file";

    clickOnB(page->cmdSendToZR);
    EXPECT_TRUE(sentToB) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(b.model().channel3.registers[kScanDeadbandRegister], 25) << "the file's deadband, not B's own";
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
