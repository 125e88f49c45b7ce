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
#include "app/pages/configuration/ConfigureLimits.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmVirtualNameplate.h"
#include "app/session/frmMenuPage.h"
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
void fitDeviceNetOn5(sim::ActuatorModel& m) { sim::FitDeviceNetCard(m.channel5); }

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
    // A's file without its part-turn line: a configuration that names no card on channel 5, so
    // its load leaves the part-turn settings in memory as they were.
    QString fileWithoutPartTurnLine() const {
        QFile in(aFile());
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArrayList lines = in.readAll().split('\n');
        QByteArrayList kept;
        for (const QByteArray& line : lines)
            if (!line.startsWith("ZRT_5")) kept << line;
        EXPECT_EQ(kept.size(), lines.size() - 1) << "A's file held one part-turn line";
        return session.env.writeFile(QStringLiteral("parturn-no-card-line.ucf"), kept.join('\n'));
    }
    // The Virtual Nameplate's Load of `path`, which the user chose there.
    void loadOnNameplate(const QString& path) {
        auto* nameplate = linkLossShown(new frmVirtualNameplate);
        boxes.messages.clear();
        boxes.fileAnswers.assign(1, path);
        linkLossClick(nameplate->cmdLoad);
        EXPECT_EQ(boxes.texts(), QStringList{}) << "the file loads";
        nameplate->close();
    }
};

// B has no part-turn module (channel 5 empty, or another card there). However the page came to
// show A's part-turn settings over the link to B, its Send sends nothing (not B's relays, not the
// part-turn size and speed), and its one message says so and names what channel 5 holds.
TEST_F(ConfigurationPartTurnCard, SendWritesThePartTurnBlockOnlyIntoAPartTurnModuleFoundOverThisLink) {
    struct Way {
        const char* name;
        std::function<frmConfigure*(ConfigurationPartTurnCard&)> show;
        bool cardsFound;  // B's options found over this link
    };
    const Way ways[] = {
        {"A's file loaded after the page's Get over B",
         [](ConfigurationPartTurnCard& f) {
             frmConfigure* page = f.openPage();
             linkLossClick(page->cmdGetFromZR);
             f.load(page, f.aFile());
             return page;
         },
         true},
        {"A's file loaded, B's options not yet read",
         [](ConfigurationPartTurnCard& f) {
             frmConfigure* page = f.openPage();
             f.load(page, f.aFile());
             return page;
         },
         false},
        // A read of B that stops part of the way (its last block's answer lost) leaves A's read
        // in memory, while the probe has found B's options; the page, opened after it, shows A's.
        {"A's read, a read of B stopped part of the way",
         [](ConfigurationPartTurnCard& f) {
             f.b.faults().badCrcBlock = 3;
             f.b.faults().badCrcAlways = true;
             EXPECT_EQ(FetchActuatorConfig(), ConfigFetchResult::BlockFailed);
             f.b.faults() = sim::PeerFaults{};
             return linkLossShown(new frmConfigure);
         },
         true},
    };
    const struct {
        const char* name;
        LinkLossFit fitB;
        const char* holds;  // what channel 5 holds, as the message names it
    } channel5OfB[] = {{"B's channel 5 empty", {}, "no option card"},
                       {"a Modbus card in B's channel 5", fitModbusOn5, "a Modbus card"},
                       {"a DeviceNet card in B's channel 5", fitDeviceNetOn5, "a Devicenet card"}};
    const QString nothingSent = QStringLiteral("Nothing was sent (the settings go with the ZRT module settings): ");
    for (const auto& [slotName, fitB, holds] : channel5OfB) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(slotName) + ", " + way.name);
            readA(fitB);
            logInToB();
            frmConfigure* page = way.show(*this);
            ASSERT_TRUE(OptionDefs::IsZRTActuator) << "the page shows A's part-turn settings";
            const sim::ActuatorModel before = b.model();
            // Once B's options were found the message names what channel 5 holds; before, that
            // they have not been read.
            const QString said =
                way.cardsFound ? QStringLiteral("option channel 5 of the actuator now connected holds ") +
                                     QLatin1String(holds) + QLatin1Char('.')
                               : QStringLiteral("the option cards of the actuator now connected have not been found "
                                                "since the last Log In or call. Use Control Options on the main menu "
                                                "to find them, then try again.");
            EXPECT_EQ(sendOnB(page), QStringList{nothingSent + said});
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

// B is a part-turn actuator too, and its module was found over the link to B, but the page shows
// A's read of the earlier link: the Send is refused with one message, and nothing reaches B;
// after the page's Get it goes with B's own size.
TEST_F(ConfigurationPartTurnCard, APageShownSinceTheEarlierLinkSendsNothingUntilItsGet) {
    readA(fitOtherPartTurnDrive);
    logInToB();
    CheckOptions();  // the probe alone: B's module found, not read
    ASSERT_TRUE(LinkGate::CardsFoundOverThisLink());
    frmConfigure* page = openPage();
    ASSERT_TRUE(OptionDefs::IsZRTActuator);
    ASSERT_EQ(page->cbType->currentIndex(), 1) << "A's size shown";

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

// How the main menu came to know B's option cards after the log-in to B, its pop-up closed again.
struct MenuScan {
    const char* name;
    std::function<void(frmMenuPage*)> scan;
    bool partTurnRead;  // B's part-turn module read over this link, not only found
};
const MenuScan menuScans[] = {
    // The picture's option region, lit as the pointer moves over it: the probe alone finds
    // the cards (the slot words are empty after a new link) and reads none of them.
    {"the picture's option region",
     [](frmMenuPage* menu) {
         menu->imgHot[5]->setVisible(true);
         QTest::mouseClick(menu->imgHot[5], Qt::LeftButton);
     },
     false},
    // Control Options scans the actuator: the probe, then every card it found is read.
    {"Control Options", [](frmMenuPage* menu) { linkLossClick(menu->cmdOptions); }, true},
};

// The page shows what was loaded over the link to B, and B's module was found there, but the
// size with which the Send turns the span into counts (and which it writes) must have been read
// there too. A's file without its part-turn line, loaded on the Virtual Nameplate, leaves the
// part-turn settings in memory as they were: A's read of the earlier link when the menu only found
// B's module (one message names the size, before the question, and nothing reaches B), B's own
// when Control Options read it (the Send writes B's size back).
TEST_F(ConfigurationPartTurnCard, SendConvertsAndWritesOnlyWithAPartTurnSizeReadOverThisLink) {
    for (const MenuScan& menuScan : menuScans) {
        SCOPED_TRACE(menuScan.name);
        readA(fitOtherPartTurnDrive);
        const QString withoutCard = fileWithoutPartTurnLine();
        logInToB();
        auto* menu = linkLossShown(new frmMenuPage);
        menuScan.scan(menu);
        menu->mnOptions->hide();
        ASSERT_TRUE(LinkGate::CardsFoundOverThisLink());
        ASSERT_EQ(LinkGate::OriginOfCard(Kind::PartTurn).IsThisLink(), menuScan.partTurnRead);
        loadOnNameplate(withoutCard);
        frmConfigure* page = openPage();
        ASSERT_TRUE(OptionDefs::IsZRTActuator) << "the page shows the part-turn settings";

        const sim::ActuatorModel before = b.model();
        const QStringList said = sendOnB(page);
        if (menuScan.partTurnRead) {
            EXPECT_TRUE(sentToB) << said.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(b.model().channel5.registers[kTypeRegister], 3) << "B's own VUV1000";
        } else {
            EXPECT_EQ(said, QStringList{LinkGate::SettingNotReadText(ConfigureLimits::kPartTurnTypeSetting)})
                << said.join(QStringLiteral(" | ")).toStdString();
            EXPECT_FALSE(sentToB) << "nothing is sent";
            EXPECT_EQ(b.model().ram, before.ram);
            EXPECT_EQ(b.model().channel5.registers, before.channel5.registers);
        }
        closeWindows();
    }
}

}  // namespace
