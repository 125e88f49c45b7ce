// Two simulated actuators, A and B. An option card page sends and saves what it shows: never
// settings that another window has read into the variables since, and a Save files them with the
// configuration the page's fill came with; a value its control could not show goes into a file as
// it was read; a file loaded on a page and saved again keeps its option lines and its version.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>

#include "app/comms/LinkGate.h"
#include "app/config/ConfigFetch.h"
#include "app/config/ConfigFile.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/options/OptionPageRules.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

class OptionPageShown : public TwoActuators {
protected:
    // Off line, as after an off-line log-in: no link, nothing read.
    void goOffLine() {
        LinkState::Clear();
        CommDef::ConnectMode = 0;
        CommDef::LinkMode = 0;
    }
    void backOnLine() {
        CommDef::ConnectMode = 3;
        CommDef::LinkMode = 2;
    }
};

// An option card page on the screen, as the rows drive it.
struct OptShownPage {
    OptionPageBase* page = nullptr;
    QAbstractButton* get = nullptr;
    QAbstractButton* send = nullptr;
    // The user's change of one setting, not sent.
    std::function<void()> edit;
};

template <typename W, typename G, typename S>
std::function<OptShownPage()> optShownOpen(G get, S send, std::function<void(W&)> edit = {}) {
    return [=] {
        auto* w = linkLossShown(new W);
        return OptShownPage{w, w->*get, w->*send, [w, edit] {
                                if (edit) edit(*w);
                            }};
    };
}

struct OptShownRow {
    const char* name;
    LinkLossFit fit;  // on channel 3
    std::function<OptShownPage()> open;
    int reg = 0;    // the card register the edit stands for
    int shown = 0;  // what the page shows there after the edit
};

// The three byte-register card pages whose edits go into the settings variables at once.
std::vector<OptShownRow> optShownEditedPages() {
    return {
        {"Modbus, the address", linkLossFitModbus,
         optShownOpen<frmModbus>(&frmModbus::cmdGetFromZR, &frmModbus::cmdSendToZR,
                                 std::function<void(frmModbus&)>([](frmModbus& w) { w.udnModBusAdd->setValue(26); })),
         54, 26},
        {"DeviceNet, the deadband", linkLossFitDeviceNet,
         optShownOpen<frmDevicenet>(&frmDevicenet::cmdGetFromZR, &frmDevicenet::cmdSendToZR,
                                    std::function<void(frmDevicenet&)>([](frmDevicenet& w) { w.hsbDeadband->setValue(18); })),
         52, 18},
        // Aux input 1 to "Open on opening contact": FF shown as FE.
        {"Profibus, an aux input", linkLossFitProfibus,
         optShownOpen<frmProfibus>(&frmProfibus::cmdGetFromZR, &frmProfibus::cmdSendToZR,
                                   std::function<void(frmProfibus&)>([](frmProfibus& w) { w.cbAuxInput[0]->setCurrentIndex(2); })),
         56, 0xFE},
    };
}

// On one link: the page's Get, the user's change not yet sent, then the configuration page's
// Get Settings, which reads the card's settings again into the variables. The page still shows
// the change, and its Send writes it.
TEST_F(OptionPageShown, APagesSendWritesWhatItShowsNotAnotherWindowsReadSince) {
    for (const OptShownRow& row : optShownEditedPages()) {
        SCOPED_TRACE(row.name);
        logInToA(row.fit, {});
        const OptShownPage w = row.open();
        linkLossClick(w.get);
        w.edit();
        const int read = sim.model().channel3.registers[std::size_t(row.reg)];
        ASSERT_NE(read, row.shown);
        linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);  // another window's read

        boxes.messages.clear();
        boxes.answers.assign(4, platform::MsgResult::Yes);
        linkLossClick(w.send);
        EXPECT_EQ(sim.model().channel3.registers[std::size_t(row.reg)], row.shown)
            << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(w.page->lblAlert->text(), QStringLiteral("ZR Settings Updated"));
        closeWindows();
    }
}

// The option lines of a saved configuration file, with its "OPT_SW_3" and "MAIN_SW" lines.
QStringList optShownLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("(no file)")};
    static const QRegularExpression kept(
        QStringLiteral("^(TREVOLANT_|MODBUS_|VSKBUS_|PROFIBUS_|CORVASC_|DEVICENET_|ZRT_5|OPTION_|OPT_SW_3|MAIN_SW)"));
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).filter(kept);
}

// The two-wire network page over B, after it showed A's low point of 33: B's 120 is more than its
// slider shows, so the Get names the value and the slider shows none (not A's 33). A Save writes B's 120 as it
// was read, and leaves it in the variable; a cancelled Save changes no variable.
TEST_F(OptionPageShown, ATwoWireNetworkSaveWritesAValueLeftOutAsItWasRead) {
    logInToA(linkLossFitCorvasc, linkLossFitCorvasc);
    sim.model().channel3.registers[50] = 33;
    b.model().channel3.registers[50] = 120;
    auto* page = linkLossShown(new frmCorvasc);
    linkLossClick(page->cmdGetCorvascFromZR);
    switchTo(bLink);
    linkLossClick(page->cmdGetCorvascFromZR);
    ASSERT_TRUE(page->lblAlert->text().contains(QStringLiteral("not shown: Low-Point (read 120)")))
        << page->lblAlert->text().toStdString();
    ASSERT_EQ(page->lblPLowSet->text(), QString());
    ASSERT_NE(page->hsbPLowSet->value(), 33);

    page->hsbPDeadband->setValue(77);  // the user's, not saved
    const OptionCardSettings before = OptionDefs::Settings;
    boxes.fileAnswers.clear();
    linkLossClick(page->cmdSave);  // the dialog cancelled
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("No File Selected"));
    EXPECT_TRUE(OptionDefs::Settings == before) << "a cancelled Save changes no variable";

    const QString saved = file("corvasc.ucf");
    boxes.fileAnswers.push_back(saved);
    linkLossClick(page->cmdSave);
    EXPECT_EQ(page->lblAlert->text(), QStringLiteral("File Saved"));
    const QStringList lines = optShownLines(saved);
    ASSERT_FALSE(lines.filter(QStringLiteral("CORVASC_DIG_3")).isEmpty()) << lines.join('|').toStdString();
    const QString corvasc = lines.filter(QStringLiteral("CORVASC_DIG_3")).first();
    EXPECT_EQ(corvasc.mid(14, 2), QStringLiteral("78")) << "the low point as read (120): " << corvasc.toStdString();
    EXPECT_EQ(corvasc.mid(18, 2), QStringLiteral("4D")) << "the user's deadband (77)";
    EXPECT_EQ(OptionDefs::Settings.CorvascLowSetPoint, 120);
}

struct OptShownSaveRow {
    const char* name;
    LinkLossFit fit;
    std::function<OptShownPage()> open;
};

std::vector<OptShownSaveRow> optShownCardPages() {
    return {
        {"analogue positioner", linkLossFitTrevolant, optShownOpen<frmTrevolant>(&frmTrevolant::cmdGetFromZR, &frmTrevolant::cmdSendToZR)},
        {"Modbus", linkLossFitModbus, optShownOpen<frmModbus>(&frmModbus::cmdGetFromZR, &frmModbus::cmdSendToZR)},
        {"Profibus", linkLossFitProfibus, optShownOpen<frmProfibus>(&frmProfibus::cmdGetFromZR, &frmProfibus::cmdSendToZR)},
        {"two-wire network", linkLossFitCorvasc,
         optShownOpen<frmCorvasc>(&frmCorvasc::cmdGetCorvascFromZR, &frmCorvasc::cmdSendCorvascToZR)},
        {"DeviceNet", linkLossFitDeviceNet, optShownOpen<frmDevicenet>(&frmDevicenet::cmdGetFromZR, &frmDevicenet::cmdSendToZR)},
    };
}

// A page opened on B without a read, and a file loaded on the page: its Save files the page's
// card with the configuration it opened with or loaded, with no message.
TEST_F(OptionPageShown, APageOpenedAfterALogInSavesWhatItOpenedWithOrLoaded) {
    const QString saved = file("page.ucf");
    for (const OptShownSaveRow& row : optShownCardPages()) {
        SCOPED_TRACE(row.name);
        logInToA(row.fit, row.fit);
        const OptShownPage w = row.open();
        linkLossClick(w.get);
        QFile::remove(saved);
        boxes.messages.clear();
        boxes.fileAnswers.assign(1, saved);
        linkLossClick(w.page->cmdSave);
        EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(w.page->lblAlert->text(), QStringLiteral("File Saved"));

        closeWindows();
        switchTo(bLink);
        const OptShownPage fresh = row.open();
        for (const bool loadFirst : {false, true}) {
            SCOPED_TRACE(loadFirst ? "a file loaded" : "nothing read");
            if (loadFirst) {
                boxes.fileAnswers.assign(1, saved);
                linkLossClick(fresh.page->cmdLoad);
            }
            const QString again = file("again.ucf");
            QFile::remove(again);
            boxes.messages.clear();
            boxes.fileAnswers.assign(1, again);
            linkLossClick(fresh.page->cmdSave);
            EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(QFile::exists(again));
        }
        closeWindows();
    }
}

// A configuration file of A (a V103 actuator with a Modbus card on channel 3 and a DeviceNet card
// on channel 5), loaded on each card page over the link to B (a V205 actuator with a Profibus card
// after Get Settings) and saved again: the same option lines and version. A change made on the
// page is the one difference. A page whose card the file lacks shows none of it and would save
// none of what it shows: refused with one message naming the file, and no file.
TEST_F(OptionPageShown, AFileLoadedOnAPageAndSavedAgainKeepsItsCardsAndVersion) {
    const QString ofA = file("a.ucf");
    const QString again = file("again.ucf");
    for (const OptShownSaveRow& row : optShownCardPages()) {
        SCOPED_TRACE(row.name);
        const bool fileHoldsCard = row.name == std::string("Modbus") || row.name == std::string("DeviceNet");
        logInToA(
            [](sim::ActuatorModel& m) {
                sim::FitModbusCard(m.channel3);
                sim::FitDeviceNetCard(m.channel5);
            },
            linkLossFitProfibus);
        sim.model().setVersion("V103");
        getSettings();
        QFile::remove(ofA);
        ASSERT_TRUE(ConfigFile::SaveConfigFile(ofA));
        const QStringList linesOfA = optShownLines(ofA);
        ASSERT_EQ(linesOfA.size(), 4) << linesOfA.join('|').toStdString();  // 2 cards, OPT_SW_3, MAIN_SW
        ASSERT_TRUE(linesOfA.contains(QStringLiteral("MAIN_SW\tV103")));

        logInToB();
        getSettings();
        const OptShownPage w = row.open();
        boxes.fileAnswers.assign(1, ofA);
        linkLossClick(w.page->cmdLoad);
        QFile::remove(again);
        boxes.messages.clear();
        boxes.fileAnswers.assign(1, again);
        linkLossClick(w.page->cmdSave);
        if (fileHoldsCard) {
            EXPECT_EQ(optShownLines(again), linesOfA) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("The file a.ucf holds no ") + OptionCards::NameOf(w.page->CardKind()) +
                                                 QStringLiteral(" settings, so nothing is saved. Use Get Settings (or Load) before saving.")});
            EXPECT_FALSE(QFile::exists(again));
        }
        closeWindows();
    }

    // The Modbus page: the user's deadband of 3.3 % is the one change.
    auto* modbus = linkLossShown(new frmModbus);
    boxes.fileAnswers.assign(1, ofA);
    linkLossClick(modbus->cmdLoad);
    modbus->hsbDeadband->setValue(33);
    QFile::remove(again);
    boxes.fileAnswers.assign(1, again);
    linkLossClick(modbus->cmdSave);
    QStringList expected = optShownLines(ofA);
    for (QString& line : expected)
        if (line.startsWith(QLatin1String("MODBUS_3"))) line.replace(15, 2, QStringLiteral("21"));
    EXPECT_EQ(optShownLines(again), expected);
}

// A page whose card the configuration it holds lacks would save a file holding none of what it
// shows: its Save is refused with one message, before any dialog, and writes no file. A holds
// each page's card, B a card of another kind (a Modbus card for the Vesk option module, which
// shares its bit); the page's Get over B says the card is not fitted. Opened over B, or left open
// since it showed A's card, the page then shows none of A's card and holds B's configuration:
// refused.
TEST_F(OptionPageShown, APageWhoseCardTheConfigurationLacksSavesNothing) {
    const QString saved = file("page.ucf");
    std::vector<OptShownSaveRow> pages = optShownCardPages();
    pages.push_back({"Vesk option module", linkLossFitVesk,
                     optShownOpen<frmVeskOption>(&frmVeskOption::cmdGetFromZR, &frmVeskOption::cmdSendToZR)});
    for (const OptShownSaveRow& row : pages) {
        for (const bool openSinceA : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (openSinceA ? ", the page showing A's card" : ", the page opened over B"));
            const LinkLossFit otherCard =
                row.name == std::string("Modbus") ? linkLossFitProfibus : linkLossFitModbus;
            logInToA(row.fit, otherCard);
            OptShownPage w;
            if (openSinceA) {
                w = row.open();
                linkLossClick(w.get);
                switchTo(bLink);  // a new log-in, the page left open
            } else {
                logInToB();
                w = row.open();
            }
            linkLossClick(w.get);
            ASSERT_EQ(w.page->lblAlert->text(), OptionPageRules::NotFittedAlert());

            QFile::remove(saved);
            boxes.messages.clear();
            boxes.fileDialogs.clear();
            boxes.fileAnswers.assign(1, saved);
            linkLossClick(w.page->cmdSave);
            EXPECT_EQ(boxes.texts(), QStringList{OptionPageRules::NoCardInFileText(w.page->CardKind(),
                                                                                  QStringLiteral("Get Settings (or Load)"))});
            EXPECT_TRUE(boxes.fileDialogs.empty()) << "refused before the dialog";
            EXPECT_FALSE(QFile::exists(saved));
            EXPECT_NE(w.page->lblAlert->text(), QStringLiteral("File Saved"));
        }
    }
    closeWindows();
}

// The value of a saved file's TREVOLANT_3 line: registers 48 to 53 in hex.
QString optShownTrevolantValue(const QString& path) {
    const QStringList lines = optShownLines(path).filter(QStringLiteral("TREVOLANT_3\t"));
    return lines.isEmpty() ? QStringLiteral("(none)") : lines.first().section(QLatin1Char('\t'), 1);
}

// The analogue positioner page files what it shows: the values its fill put there with the user's
// edits, whatever filled it: its own Get, or A's file loaded on it on line, off line, or after a
// log-in to B. A and B hold the card as read: current, 20 mA (48 = 04), stay put (49 = 05), 5 %,
// 95 %, 2.5 % (19) and 5 s; the edits: voltage, 10 V range, low set point 20 % and deadband 3.0 %.
TEST_F(OptionPageShown, ThePositionerPageSavesWhatItShowsWithItsEdits) {
    const QString ofA = file("positioner-a.ucf");
    const QString saved = file("positioner.ucf");
    const auto load = [this, &ofA](frmTrevolant* page) {
        boxes.fileAnswers.assign(1, ofA);
        linkLossClick(page->cmdLoad);
    };
    const struct {
        const char* name;
        std::function<void(frmTrevolant*)> fill;
    } rows[] = {
        {"its Get", [](frmTrevolant* page) { linkLossClick(page->cmdGetFromZR); }},
        {"A's file loaded on line", load},
        {"A's file loaded off line",
         [this, load](frmTrevolant* page) {
             goOffLine();
             load(page);
         }},
        {"A's file loaded after a log-in to B",
         [this, load](frmTrevolant* page) {
             switchTo(bLink);  // a new log-in, the page left open
             load(page);
         }},
        {"its Get after a log-in to B",
         [this](frmTrevolant* page) {
             switchTo(bLink);  // a new log-in, the page left open
             linkLossClick(page->cmdGetFromZR);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        logInToA(linkLossFitTrevolant, linkLossFitTrevolant);
        getSettings();
        QFile::remove(ofA);
        ASSERT_TRUE(ConfigFile::SaveConfigFile(ofA));
        ASSERT_EQ(optShownTrevolantValue(ofA), QStringLiteral("0405055F1905"));

        auto* page = linkLossShown(new frmTrevolant);
        row.fill(page);
        page->optV->setChecked(true);
        page->cboRanges->setCurrentIndex(1);
        page->hsbLowSet->setValue(20);
        page->hsbDeadband->setValue(30);
        QFile::remove(saved);
        boxes.messages.clear();
        boxes.fileAnswers.assign(1, saved);
        linkLossClick(page->cmdSave);
        EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("File Saved"));
        EXPECT_EQ(optShownTrevolantValue(saved), QStringLiteral("0305145F1E05"));
        backOnLine();
    }
    closeWindows();
}

}  // namespace
