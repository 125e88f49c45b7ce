// The option cards' settings are read card by card, so their origin is kept card by card: two
// simulated actuators A and B, with a log-in to B after A's cards were read. What a page shows
// of a card that was not read over the link to B (B has no such card, or another kind in its
// slot) never goes to B, whether it came from A's read or from a file saved on A; a file saved
// from the EEPROM page holds only the cards read with its image; a part-turn Set converts turns
// to counts only with the drive size read over the link now up.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/comms/CommsLinks.h"
#include "app/comms/LinkGate.h"
#include "app/config/ConfigFile.h"
#include "app/config/OptionCardLines.h"
#include "app/config/OptionProbe.h"
#include "app/pages/configuration/ConfigureLimits.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

using OptionCards::Kind;

// The buttons of a card's page.
struct CardButtons {
    QAbstractButton* get;
    QAbstractButton* send;
    QAbstractButton* load;
    QAbstractButton* save;
};

template <typename W, typename G, typename S>
std::function<CardButtons()> cardPage(G get, S send) {
    return [get, send] {
        auto* w = linkLossShown(new W);
        return CardButtons{w->*get, w->*send, w->cmdLoad, w->cmdSave};
    };
}

// One kind of card: the slot it sits in, how the simulated actuator takes it, another kind of
// card for the same slot, its page, and the card's address (or another setting its file line
// holds) to set apart two cards of the kind.
struct CardKindRow {
    const char* name;
    Kind kind;
    int channel;
    LinkLossFit fit;
    LinkLossFit fitAnotherKind;
    std::function<CardButtons()> open;
    std::function<void(sim::OptionChannel&, int)> setAddress = [](sim::OptionChannel& c, int a) {
        c.registers[54] = std::uint8_t(a);
    };
};

void fitModbusOn3(sim::ActuatorModel& m) { sim::FitModbusCard(m.channel3); }

std::vector<CardKindRow> everyCardKind() {
    return {
        {"analogue positioner", Kind::Trevolant, 3, linkLossFitTrevolant, fitModbusOn3,
         cardPage<frmTrevolant>(&frmTrevolant::cmdGetFromZR, &frmTrevolant::cmdSendToZR),
         [](sim::OptionChannel& c, int deadband) { c.registers[52] = std::uint8_t(deadband); }},
        {"Modbus", Kind::Modbus, 3, linkLossFitModbus, linkLossFitProfibus,
         cardPage<frmModbus>(&frmModbus::cmdGetFromZR, &frmModbus::cmdSendToZR)},
        // A Modbus card answers the probe with the Vesk module's letter, in another version.
        {"fieldbus option", Kind::Vesk, 3, linkLossFitVesk, fitModbusOn3,
         cardPage<frmVeskOption>(&frmVeskOption::cmdGetFromZR, &frmVeskOption::cmdSendToZR),
         [](sim::OptionChannel& c, int address) { c.eepromWords[6] = std::uint16_t(address); }},
        {"Profibus", Kind::Profibus, 3, linkLossFitProfibus, fitModbusOn3,
         cardPage<frmProfibus>(&frmProfibus::cmdGetFromZR, &frmProfibus::cmdSendToZR)},
        {"two-wire network", Kind::Corvasc, 3, linkLossFitCorvasc, fitModbusOn3,
         cardPage<frmCorvasc>(&frmCorvasc::cmdGetCorvascFromZR, &frmCorvasc::cmdSendCorvascToZR)},
        {"DeviceNet", Kind::DeviceNet, 3, linkLossFitDeviceNet, fitModbusOn3,
         cardPage<frmDevicenet>(&frmDevicenet::cmdGetFromZR, &frmDevicenet::cmdSendToZR)},
        {"part-turn", Kind::PartTurn, 5, linkLossFitPartTurn,
         [](sim::ActuatorModel& m) { sim::FitModbusCard(m.channel5); },
         cardPage<frmZRT>(&frmZRT::cmdGetFromZR, &frmZRT::cmdSendToZR)},
    };
}

// The option lines of a saved configuration file.
QStringList optionLinesOf(const QString& path) {
    static const char* const kKeys[] = {"TREVOLANT_", "MODBUS_", "VSKBUS_",  "PROFIBUS_",
                                        "CORVASC_",   "DEVICENET_", "ZRT_5", "OPTION_"};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("(no file)")};
    QStringList lines;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QString text = QString::fromLatin1(line).trimmed();
        for (const char* key : kKeys)
            if (text.startsWith(QLatin1String(key))) lines << text;
    }
    return lines;
}

std::int64_t ramCount(const sim::ActuatorModel& m, int address) {
    return m.ram[std::size_t(address)] | m.ram[std::size_t(address) + 1] << 8 |
           std::int64_t(m.ram[std::size_t(address) + 2]) << 16;
}

class OptionCardOrigin : public TwoActuators {};

// A's card read (by its page's Get, or saved from there into a file that the page loads over the
// link to B), then B read by Get Settings: B has no such card in the slot, or another kind. The
// card's page, opened after B's Get, refuses its Send with one message naming what the slot
// holds, and nothing reaches B.
TEST_F(OptionCardOrigin, ACardPageWritesOnlyIntoTheSameKindOfCardFoundOverThisLink) {
    for (const CardKindRow& row : everyCardKind()) {
        for (const bool anotherKind : {false, true}) {
            for (const bool fromFile : {false, true}) {
                SCOPED_TRACE(std::string(row.name) + (anotherKind ? ", another kind in B's slot" : ", B's slot empty") +
                             (fromFile ? ", a file of A's loaded" : ", A's read"));
                logInToA(row.fit, anotherKind ? row.fitAnotherKind : LinkLossFit{});
                const QString saved = file("a.ucf");
                {
                    const CardButtons onA = row.open();
                    getAndSave(onA.get, onA.save, saved);
                }

                logInToB();
                getSettings();
                auto bBefore = b.model();
                const CardButtons onB = row.open();
                if (fromFile) {
                    boxes.fileAnswers.push_back(saved);
                    linkLossClick(onB.load);
                }
                EXPECT_EQ(clickOnB(onB.send), QStringList{LinkGate::CardNotFoundText(row.kind, row.channel)});
                EXPECT_FALSE(sentToB) << "nothing is sent";
                EXPECT_EQ(b.model().ram, bBefore.ram);
                EXPECT_EQ(b.model().channel(row.channel).registers, bBefore.channel(row.channel).registers);
                EXPECT_EQ(b.model().channel(row.channel).eepromWords, bBefore.channel(row.channel).eepromWords);
            }
        }
    }
}

// B holds the same kind of card as A, found by the probe of the link to B, but a configuration
// file without that card's line is what was read since the log-in: it vouches for the other
// settings, not for the card, whose values on its page are still A's. The page's own Get reads
// B's card; then its Send goes.
TEST_F(OptionCardOrigin, AFileWithoutTheCardsLineVouchesNothingForTheCard) {
    const QString noCards = file("nocards.ucf");
    logInToA({}, {});
    getSettings();  // an actuator without option cards
    ASSERT_TRUE(ConfigFile::SaveConfigFile(noCards));
    for (const CardKindRow& row : everyCardKind()) {
        SCOPED_TRACE(row.name);
        logInToA(row.fit, row.fit);
        linkLossClick(row.open().get);  // A's card on its page

        logInToB();
        CheckOptions();  // the main menu's scan of B's options: its card is found
        boxes.fileAnswers.push_back(noCards);
        linkLossClick(linkLossShown(new frmConfigure)->cmdLoad);
        closeWindows();
        const CardButtons onB = row.open();
        EXPECT_EQ(clickOnB(onB.send).size(), 1) << "one refusal";
        EXPECT_FALSE(sentToB) << "A's card settings are not sent to B";

        linkLossClick(onB.get);
        clickOnB(onB.send);
        EXPECT_TRUE(sentToB) << "after the page's own Get: " << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    }
}

// The EEPROM page's file joins no two actuators: after a log-in to B and a scan of its options,
// the image read by the page's Get data goes without A's card line; with the card read over the
// link to B (Get Settings) it carries B's, also once another window has loaded A's file with A's
// cards into memory (the page's lines are what the link to B knows, not memory's); a file the page
// loads itself saves again with that file's own card lines.
TEST_F(OptionCardOrigin, TheEepromPagesFileHoldsOnlyTheCardsReadWithItsImage) {
    const QString saved = file("page.ucf");
    const QString ofA = file("a.ucf");
    for (const CardKindRow& row : everyCardKind()) {
        SCOPED_TRACE(row.name);
        logInToA(row.fit, row.fit);
        row.setAddress(b.model().channel(row.channel), 99);  // B's card holds another address
        getSettings();
        boxes.fileAnswers.push_back(ofA);
        linkLossClick(linkLossShown(new frmConfigure)->cmdSave);
        closeWindows();
        const QStringList linesOfA = optionLinesOf(ofA);
        ASSERT_FALSE(linesOfA.isEmpty());

        logInToB();
        CheckOptions();
        auto* page = linkLossShown(new frmSoftware);
        const auto saveFromPage = [&] {
            QFile::remove(saved);
            boxes.fileAnswers.push_back(saved);
            linkLossClick(page->cmdSave);
            return optionLinesOf(saved);
        };
        linkLossClick(page->CmdGet);
        EXPECT_EQ(saveFromPage(), QStringList{}) << "no card of A's beside B's image";

        linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);  // B's card read
        linkLossClick(page->CmdGet);
        const QStringList linesOfB = saveFromPage();
        EXPECT_EQ(linesOfB.size(), 1);
        EXPECT_NE(linesOfB, linesOfA) << "B's card, not A's";

        boxes.fileAnswers.push_back(ofA);
        linkLossClick(linkLossShown(new frmConfigure)->cmdLoad);  // A's image and cards, elsewhere
        EXPECT_EQ(saveFromPage(), linesOfB) << "the page's image is B's: B's card beside it, none of A's";

        boxes.fileAnswers.push_back(ofA);
        linkLossClick(page->cmdLoad);  // A's image, with A's card lines
        EXPECT_EQ(saveFromPage(), linesOfA);
        closeWindows();
    }
}

// A part-turn Set converts the turns typed into counts by the drive's size. Over the link to B
// (a VUV1000: 3999 counts a turn) the configuration page still holds A's size (a DOV250: 4228):
// the position Set, and the span Set after the span was read from B, are refused with one
// message and write nothing, until Get Settings reads B's size; then 720 degrees (2 turns) are
// 7998 counts.
TEST_F(OptionCardOrigin, APartTurnSetConvertsOnlyWithTheSizeReadOverThisLink) {
    const auto vuv1000 = [](sim::ActuatorModel& m) {
        sim::FitPartTurnDrive(m);
        m.channel5.registers[55] = 3;
    };
    logInToA(linkLossFitPartTurn, vuv1000);
    auto* page = linkLossShown(new frmConfigure);
    linkLossClick(page->cmdGetFromZR);

    logInToB();
    page = linkLossShown(new frmConfigure);
    const QString refusal = LinkGate::SettingNotReadText(QStringLiteral("the ZRT type, which gives the counts of a turn,"));
    page->txtZRTCurrentPosition->setText(QStringLiteral("2"));
    boxes.messages.clear();
    boxes.answers.assign(2, platform::MsgResult::Ok);
    int before = bLink.writes;
    page->cmdSetZRTCurrentPosition_Click();
    EXPECT_EQ(boxes.texts(), QStringList{refusal});
    EXPECT_EQ(bLink.writes, before) << "nothing is set";

    page->cmdGetZRTTurns_Click();  // B's span, in turns of A's size
    page->txtZRTTurns->setText(QStringLiteral("2"));
    boxes.messages.clear();
    boxes.answers.assign(2, platform::MsgResult::Ok);
    before = bLink.writes;
    page->cmdSetZRTTurns_Click();
    EXPECT_EQ(boxes.messages.size(), 1u) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(bLink.writes, before) << "nothing is set";

    linkLossClick(page->cmdGetFromZR);
    page->OptDeg->setChecked(true);
    page->txtZRTCurrentPosition->setText(QStringLiteral("720"));
    boxes.messages.clear();
    boxes.answers.assign(2, platform::MsgResult::Ok);
    page->cmdSetZRTCurrentPosition_Click();
    EXPECT_EQ(ramCount(b.model(), ConfigureLimits::kPositionAddress), ConfigureLimits::kCountBase + 2 * 3999)
        << boxes.texts().join(QStringLiteral(" | ")).toStdString();
}

}  // namespace
