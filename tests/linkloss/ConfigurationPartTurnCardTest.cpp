// The configuration page's Send writes the part-turn drive's size and speed into option channel 5
// whenever it shows a part-turn actuator, and turns the span shown into counts with that size. Two
// simulated actuators: A, a part-turn actuator whose settings the page shows (read, or saved to a
// file), and B behind a new link. The part-turn block goes only into a part-turn module found
// over the link to B, and only with a size read over that link (or loaded from a file the user
// chose there); otherwise the Send is refused with one message before its question, and nothing
// at all reaches B.
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>

#include "app/comms/LinkGate.h"
#include "app/common/OptionDefs.h"
#include "app/config/ConfigFetch.h"
#include "app/config/OptionProbe.h"
#include "app/pages/configuration/frmConfigure.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

using OptionCards::Kind;

constexpr int kPartTurnChannel = 5;
constexpr int kSpeedRegister = 54;
constexpr int kTypeRegister = 55;

// A part-turn drive of another size and speed than A's (a VUV1000 at 80 %).
void fitOtherPartTurnDrive(sim::ActuatorModel& m) {
    sim::FitPartTurnDrive(m);
    m.channel5.registers[kTypeRegister] = 3;
    m.channel5.registers[kSpeedRegister] = 80;
}
void fitModbusOn5(sim::ActuatorModel& m) { sim::FitModbusCard(m.channel5); }

// Actuator A is a part-turn DOV250 at 60 %. The link to B is a new link for the gate
// (LinkState::Clear), as at a new modem call: the part-turn flag stays as A's read left it.
class ConfigurationPartTurnCard : public TwoActuators {
public:
    // A link to A, which has read A's settings on the configuration page and saved them in
    // `aFile`; B holds `fitB`.
    void readA(const LinkLossFit& fitB) {
        logInToA(linkLossFitPartTurn, fitB);
        QFile::remove(aFile());
        auto* page = openPage();
        linkLossClick(page->cmdGetFromZR);
        ASSERT_TRUE(OptionDefs::IsZRTActuator);
        boxes.fileAnswers.push_back(aFile());
        linkLossClick(page->cmdSave);
        ASSERT_TRUE(QFile::exists(aFile()));
        closeWindows();
    }
    // The configuration page as it opens (shown from the settings in memory).
    frmConfigure* openPage() { return linkLossShown(new frmConfigure); }
    void load(frmConfigure* page, const QString& path) {
        boxes.fileAnswers.push_back(path);
        linkLossClick(page->cmdLoad);
    }
    QStringList sendOnB(frmConfigure* page) { return clickOnB(page->cmdSendToZR); }
    QString aFile() const { return file("parturn-a.ucf"); }
    // A's file with its part-turn line damaged: the reader refuses the file whole.
    QString damagedFile() const {
        QFile in(aFile());
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        const qsizetype at = text.indexOf("ZRT_5");
        EXPECT_GE(at, 0);
        const qsizetype value = text.indexOf("51", at);
        text[value] = '0';
        text[value + 1] = '0';
        return session.env.writeFile(QStringLiteral("parturn-damaged.ucf"), text);
    }
};

// B has no part-turn module (channel 5 empty, or a Modbus card there). However the page came to
// show A's part-turn settings over the link to B, its Send names what channel 5 holds and sends
// nothing: not B's relays, not the part-turn size and speed.
TEST_F(ConfigurationPartTurnCard, SendWritesThePartTurnBlockOnlyIntoAPartTurnModuleFoundOverThisLink) {
    struct Way {
        const char* name;
        std::function<frmConfigure*(ConfigurationPartTurnCard&)> show;
    };
    const Way ways[] = {
        {"A's file loaded after the page's Get over B",
         [](ConfigurationPartTurnCard& f) {
             frmConfigure* page = f.openPage();
             linkLossClick(page->cmdGetFromZR);
             f.load(page, f.aFile());
             return page;
         }},
        {"A's file loaded, B's options not yet read",
         [](ConfigurationPartTurnCard& f) {
             frmConfigure* page = f.openPage();
             f.load(page, f.aFile());
             return page;
         }},
        // The main menu's option scan reads B's settings; the page, opened after it, shows them
        // on the part-turn tab that A's probe chose.
        {"A's read, B read by the option scan",
         [](ConfigurationPartTurnCard&) {
             EXPECT_EQ(FetchActuatorConfig(), ConfigFetchResult::Success);
             return linkLossShown(new frmConfigure);
         }},
    };
    const std::pair<const char*, LinkLossFit> channel5OfB[] = {{"B's channel 5 empty", {}},
                                                               {"a Modbus card in B's channel 5", fitModbusOn5}};
    for (const auto& [slotName, fitB] : channel5OfB) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(slotName) + ", " + way.name);
            readA(fitB);
            logInToB();
            frmConfigure* page = way.show(*this);
            ASSERT_TRUE(OptionDefs::IsZRTActuator) << "the page shows A's part-turn settings";
            const sim::ActuatorModel before = b.model();
            // Once B's options were found the message names what channel 5 holds; before, that
            // they have not been read.
            EXPECT_EQ(sendOnB(page), QStringList{LinkGate::CardNotFoundText(Kind::PartTurn, kPartTurnChannel)});
            EXPECT_FALSE(sentToB) << "nothing is sent";
            EXPECT_EQ(b.model().ram, before.ram);
            EXPECT_EQ(b.model().channel5.registers, before.channel5.registers);
            closeWindows();
        }
    }
}

// B has a part-turn module of its own, found over the link to B: A's file loaded there is the
// user's choice, and its Send writes the file's size and speed into B's module.
TEST_F(ConfigurationPartTurnCard, AFileOfAnotherPartTurnActuatorGoesIntoAPartTurnModuleFoundOverThisLink) {
    readA(fitOtherPartTurnDrive);
    logInToB();
    frmConfigure* page = openPage();
    linkLossClick(page->cmdGetFromZR);
    load(page, aFile());
    const QStringList said = sendOnB(page);
    EXPECT_TRUE(sentToB) << said.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(b.model().channel5.registers[kTypeRegister], 1) << "A's DOV250";
    EXPECT_EQ(b.model().channel5.registers[kSpeedRegister], 60);
}

// B is a part-turn actuator too, and its options were found over the link to B, but the size the
// page shows (with which the Send turns the span into counts, and which it writes) was not read
// there: A's file with a damaged part-turn line is not loaded at all, so the page still shows A's
// read of the earlier link. The Send is refused with one message, and nothing reaches B; after the
// page's Get it goes with B's own size.
TEST_F(ConfigurationPartTurnCard, SendConvertsAndWritesOnlyWithAPartTurnSizeReadOverThisLink) {
    readA(fitOtherPartTurnDrive);
    const QString damaged = damagedFile();
    logInToB();
    CheckOptions();  // the probe alone, as the file writer runs it: B's module found, not read
    ASSERT_TRUE(LinkGate::CardsFoundOverThisLink());
    frmConfigure* page = openPage();
    boxes.messages.clear();
    load(page, damaged);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Incorrect number of bytes on Line: ZRT_5 File not loaded")});
    ASSERT_TRUE(OptionDefs::IsZRTActuator);
    ASSERT_EQ(page->cbType->currentIndex(), 1) << "A's size still shown";

    const sim::ActuatorModel before = b.model();
    EXPECT_EQ(sendOnB(page), QStringList{LinkGate::ReadBeforeSendingText(QStringLiteral("Get Settings (or Load)"))});
    EXPECT_FALSE(sentToB) << "nothing is sent";
    EXPECT_EQ(b.model().ram, before.ram);
    EXPECT_EQ(b.model().channel5.registers, before.channel5.registers);

    linkLossClick(page->cmdGetFromZR);
    ASSERT_EQ(page->cbType->currentIndex(), 3);
    sendOnB(page);
    EXPECT_TRUE(sentToB) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(b.model().channel5.registers[kTypeRegister], 3) << "B's own VUV1000";
}

}  // namespace
