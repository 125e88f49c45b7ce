// The configuration page's Save is held to its Send's rule: a file holds what was read or chosen.
// After a fill that left values out, Save (and Create .csv, which saves first) is refused with one
// message naming them; a page that shows an earlier link's values files the configuration it came
// with, so that no file joins A's page with B's image and cards; a refused or cancelled
// Save changes no settings variable; a Save leaves no edit that was never sent counting as read;
// and a file loaded and saved again keeps its option lines and its version as loaded.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include "app/comms/LinkGate.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/pages/configuration/ConfigureCollect.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/session/frmMenuPage.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

void cfgSaveHold(sim::ActuatorModel& m, int address, std::uint8_t value) {
    m.ram[std::size_t(address)] = value;
    m.eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(address))] = value;
}

QStringList cfgSaveLinesOf(const QString& path) { return TwoActuators::savedLines(path); }
QStringList cfgSaveLinesNotOf(const QStringList& lines, const QStringList& regions) {
    QStringList kept = lines;
    kept.removeIf([&](const QString& l) {
        for (const QString& r : regions)
            if (l.startsWith(r + QLatin1Char('\t'))) return true;
        return false;
    });
    return kept;
}
// The option lines, "OPT_SW_3" and "MAIN_SW": what is not a region of the image.
QStringList cfgSaveOtherLines(const QStringList& lines) {
    QStringList regions;
    for (const EEPromDatDefs::ImageRegion& r : EEPromDatDefs::EEPROMRegions) regions << QLatin1String(r.name);
    return cfgSaveLinesNotOf(lines, regions);
}

void cfgSaveFitModbusAndDeviceNet(sim::ActuatorModel& m) {
    sim::FitModbusCard(m.channel3);
    sim::FitDeviceNetCard(m.channel5);
}

class CfgSave : public TwoActuators {
public:
    // The settings variables and the image as they stand.
    struct Held {
        ConfigureCollect::Values settings = ConfigureCollect::currentValues(0);
        EEPromDatDefs::Image image = EEPromDatDefs::EEPROMImage;
        bool operator==(const Held&) const = default;
    };
    QStringList save(QAbstractButton* command, const QString& path) {
        QFile::remove(path);
        boxes.fileDialogs.clear();
        boxes.fileAnswers.assign(2, path);
        boxes.messages.clear();
        linkLossClick(command);
        boxes.fileAnswers.clear();
        return boxes.texts();
    }
    QString saved() const { return file("saved.ucf"); }
};

struct CfgSaveLeftOutRow {
    const char* name;
    std::function<void(sim::ActuatorModel&)> hold;  // in B
    const char* leftOut;
};

// B holds a value the page cannot show. Save and Create .csv after the Get over B are refused with
// one message naming it, before any file dialog; no file is written; the settings variables and
// the image stay as the Get left them.
TEST_F(CfgSave, ASaveAfterAFillThatLeftValuesOutIsRefusedNamingThemAndChangesNothing) {
    const CfgSaveLeftOutRow rows[] = {
        {"a close torque above 100", [](sim::ActuatorModel& m) { cfgSaveHold(m, 42, 110); }, "Close torque (read 110)"},
        {"a relay trip-on past its list", [](sim::ActuatorModel& m) { cfgSaveHold(m, 47, 2 * 31); },
         "Relay S4 trip-on (read 31), every setting after Relay S4 trip-on"},
        {"a display language past its list", [](sim::ActuatorModel& m) { cfgSaveHold(m, 2049, 3); },
         "Display language (read 3)"},
    };
    for (const CfgSaveLeftOutRow& row : rows) {
        for (const bool report : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (report ? ", Create .csv" : ", Save"));
            logInToA({}, {});
            row.hold(b.model());
            switchTo(bLink);
            auto* page = linkLossShown(new frmConfigure);
            linkLossClick(page->cmdGetFromZR);
            const Held before;
            const QStringList said = save(report ? page->cmdReportExcel : page->cmdSave, saved());
            const QStringList refusals = report ? said.mid(1) : said;
            ASSERT_EQ(refusals.size(), 1) << said.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(refusals[0].contains(QLatin1String(row.leftOut))) << refusals[0].toStdString();
            EXPECT_TRUE(boxes.fileDialogs.empty()) << "refused before the file dialog";
            EXPECT_FALSE(QFile::exists(saved()));
            EXPECT_TRUE(Held() == before) << "no settings variable and no image byte changed";
            closeWindows();
        }
    }
}

// A fill that stopped at the display language never filled the version label ("?"). Once the
// user chooses a language, the file names the version read with the settings, and the language
// chosen.
TEST_F(CfgSave, AChosenValueSavesWithTheVersionReadWithTheSettings) {
    logInToA({}, {});
    cfgSaveHold(b.model(), 2049, 3);
    switchTo(bLink);
    auto* page = linkLossShown(new frmConfigure);
    linkLossClick(page->cmdGetFromZR);
    page->cmbLanguage->lineEdit()->selectAll();
    QTest::keyClicks(page->cmbLanguage->lineEdit(), QStringLiteral("2"));

    save(page->cmdSave, saved());
    const QStringList lines = cfgSaveLinesOf(saved());
    EXPECT_TRUE(lines.contains(QStringLiteral("MAIN_SW\tV205"))) << lines.join(QStringLiteral(" | ")).toStdString();
    const auto unused1 = std::find_if(lines.begin(), lines.end(),
                                      [](const QString& l) { return l.startsWith(QStringLiteral("UNUSED1\t")); });
    ASSERT_NE(unused1, lines.end());
    EXPECT_EQ(unused1->mid(int(qstrlen("UNUSED1\t")) + 2, 2), QStringLiteral("02")) << "image byte 369: the language";
}

// A Save the user cancels in its file dialog changes no settings variable and no image byte: the
// close torque moved on the page stays on the page alone.
TEST_F(CfgSave, ACancelledSaveChangesNoSettingsVariable) {
    logInToA({}, {});
    switchTo(bLink);
    auto* page = linkLossShown(new frmConfigure);
    linkLossClick(page->cmdGetFromZR);
    page->hsbCloseTorque->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const Held before;
    save(page->cmdSave, QString());  // cancelled
    EXPECT_TRUE(Held() == before);
    EXPECT_EQ(ConfigControlSettings::CLTor, 70);
}

// A Save writes the page's edit (the open torque moved to 81, never sent) into the file only: the
// settings variables and the image that hold it no longer count as read over this link, so no
// window sends it as read. A Save of what the Get showed leaves both read.
TEST_F(CfgSave, ASaveLeavesNoEditThatWasNeverSentCountingAsRead) {
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "the open torque moved" : "nothing changed");
        logInToA({}, {});
        switchTo(bLink);
        auto* page = linkLossShown(new frmConfigure);
        linkLossClick(page->cmdGetFromZR);
        if (edited) page->hsbOpenTorque->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        save(page->cmdSave, saved());
        ASSERT_TRUE(QFile::exists(saved()));
        const bool holdsEdit = EEPromDatDefs::EEPROMImage[299] != 80 || ConfigControlSettings::OPTor != 80;
        EXPECT_EQ(holdsEdit, edited);
        EXPECT_EQ(LinkGate::ReadOverThisLink(LinkGate::Read::EepromImage), !edited);
        EXPECT_EQ(LinkGate::ReadOverThisLink(LinkGate::Read::Settings), !edited);
        closeWindows();
    }
}

// The page shows A (a part-turn actuator); a log-in to B (a Modbus card on channel 3, DeviceNet on
// 5) without Log Out leaves it loaded. Its Save, after Control Options read B or with nothing read
// over B, files A's configuration as the page holds it, line for line as a Save before the log-in
// did, with no message; after the page's own Get over B it saves B whole, with B's cards.
TEST_F(CfgSave, ASaveFromAPageThatShowsAnEarlierLinksValuesFilesThatConfigurationWhole) {
    const QString beforeLogIn = file("before.ucf");
    for (const bool controlOptions : {true, false}) {
        SCOPED_TRACE(controlOptions ? "Control Options read B" : "nothing read over B");
        logInToA(linkLossFitPartTurn, cfgSaveFitModbusAndDeviceNet);
        auto* page = linkLossShown(new frmConfigure);
        linkLossClick(page->cmdGetFromZR);
        save(page->cmdSave, beforeLogIn);
        switchTo(bLink);
        if (controlOptions) {
            auto* menu = linkLossShown(new frmMenuPage);
            linkLossClick(menu->cmdOptions);
            menu->mnOptions->hide();
            ASSERT_TRUE(LinkGate::ReadOverThisLink(LinkGate::Read::Settings));
        }
        const Held before;
        EXPECT_EQ(save(page->cmdSave, saved()), QStringList{});
        EXPECT_EQ(cfgSaveLinesOf(saved()).join(QLatin1Char('\n')).toStdString(),
                  cfgSaveLinesOf(beforeLogIn).join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(cfgSaveOtherLines(cfgSaveLinesOf(saved())).filter(QRegularExpression(QStringLiteral("^ZRT_5\t"))).size(), 1)
            << "A's part-turn module";
        EXPECT_TRUE(Held() == before) << "memory holds B's, as Control Options left it";

        linkLossClick(page->cmdGetFromZR);
        save(page->cmdSave, saved());
        const QStringList other = cfgSaveOtherLines(cfgSaveLinesOf(saved()));
        const QStringList cards = other.filter(QRegularExpression(QStringLiteral("^[A-Z]+_[35]\t")));
        EXPECT_EQ(cards.size(), 2) << other.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(cards.filter(QRegularExpression(QStringLiteral("^(MODBUS_3|DEVICENET_5)\t"))).size(), 2)
            << "B's cards: " << other.join(QStringLiteral(" | ")).toStdString();
        closeWindows();
    }
}

// A file loaded on the page over another actuator and saved again, unchanged, holds what it held:
// its regions, its option lines (or none), its option module text and its version, whatever the
// actuator now connected holds (B: a V205 part-turn actuator, read first on the page).
TEST_F(CfgSave, AFileLoadedAndSavedAgainKeepsWhatItHeld) {
    const QString loaded = file("loaded.ucf");
    const std::pair<const char*, LinkLossFit> filesOfA[] = {{"a V103 file with a Modbus and a DeviceNet card",
                                                             cfgSaveFitModbusAndDeviceNet},
                                                            {"a V103 file without option lines", {}}};
    for (const auto& [name, fitA] : filesOfA) {
        SCOPED_TRACE(name);
        logInToA(fitA, linkLossFitPartTurn);
        sim.model().setVersion("V103");
        auto* pageOfA = linkLossShown(new frmConfigure);
        linkLossClick(pageOfA->cmdGetFromZR);
        save(pageOfA->cmdSave, loaded);
        const QStringList held = cfgSaveLinesOf(loaded);
        ASSERT_FALSE(held.isEmpty());

        logInToB();
        auto* page = linkLossShown(new frmConfigure);
        linkLossClick(page->cmdGetFromZR);
        boxes.fileAnswers.push_back(loaded);
        linkLossClick(page->cmdLoad);
        save(page->cmdSave, saved());
        const QStringList again = cfgSaveLinesOf(saved());
        ASSERT_EQ(again.size(), held.size()) << cfgSaveOtherLines(again).join(QStringLiteral(" | ")).toStdString();
        for (qsizetype k = 0; k < held.size(); ++k) EXPECT_EQ(again[k].toStdString(), held[k].toStdString());
        closeWindows();
        sim.model().setVersion("V205");
    }
}

}  // namespace
