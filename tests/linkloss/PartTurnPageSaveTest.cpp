// The part-turn page's Save files what the page shows (the user's edits, sent or not) with the
// configuration its own fill came with; its Send, once the actuator took it, is what the page's
// configuration and memory hold, so a Save afterwards, in any window, files what the actuator
// holds; a failed Send changes neither; a page that holds no configuration saves nothing. Two
// actuators, each with the part-turn drive module: A (V205, a DOV250 at 60 %) and B (V103, a
// VUV1000 at 70 %, close torque 55, its own calibration).
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/common/OptionDefs.h"
#include "app/common/UserDefs.h"
#include "app/config/HeldConfiguration.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmZRT.h"
#include "sim/ActuatorTorqueCal.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/TwoActuatorsFixture.h"

namespace {

constexpr int kZrtCloseTorqueRam = 42;
// The module's line of A as read: ident "Q101", DOV250, 60 %, 30 %, 20 ms, 40 ms, gain 12, time 8.
const QString kZrtLineOfA = QStringLiteral("ZRT_5\t51313031013C1E14280C08");

void zrtFitA(sim::ActuatorModel& m) {
    sim::FitPartTurnDrive(m);
    sim::SetTorqueCalibration(m, {200, 80, 81, 8, 2, 210});
}
void zrtFitB(sim::ActuatorModel& m) {
    sim::FitPartTurnDrive(m);
    m.channel5.registers[55] = 3;  // VUV1000
    m.channel5.registers[54] = 70;
    m.setVersion("V103");
    m.ram[kZrtCloseTorqueRam] = 55;
    m.eeprom[std::size_t(*sim::ActuatorModel::eepromIndexOfRam(kZrtCloseTorqueRam))] = 55;
    sim::SetTorqueCalibration(m, {123, 114, 114, 9, 1, 123});
}

std::string zrtText(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }
// `lines` with their module line replaced by `zrtLine`.
QStringList withZrtLine(QStringList lines, const QString& zrtLine) {
    for (QString& line : lines)
        if (line.startsWith(QLatin1String("ZRT_5\t"))) line = zrtLine;
    return lines;
}

class PartTurnPageSave : public TwoActuators {
public:
    void TearDown() override {
        UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kServiceUser);
        TwoActuators::TearDown();
    }
    // B's configuration file, then A's, each the configuration in memory as Get Settings read it;
    // the test goes on over a link to A, A's configuration in memory.
    void saveFilesOfBAndA(const LinkLossFit& fitA) {
        logInToA(fitA, zrtFitB);
        for (auto [over, path] : {std::pair{&bLink, ofB()}, std::pair{&link, ofA()}}) {
            switchTo(*over);
            saveAsReadNow(path);
        }
    }
    // Get Settings of the actuator now connected, and the configuration as read filed in `path`
    // (with no window's values: its checksums brought up to date, as every Save does).
    void saveAsReadNow(const QString& path) {
        getSettings();
        QFile::remove(path);
        ASSERT_TRUE(HeldConfigurationSave::Write(HeldConfiguration::FromMemory(LinkGate::Origin::ThisLink()), [] {}, path));
    }
    // Runs a command that saves, its file dialog answered `path` (replaced): what it said.
    QStringList saveTo(QAbstractButton* command, const QString& path) {
        QFile::remove(path);
        boxes.messages.clear();
        boxes.fileDialogs.clear();
        boxes.fileAnswers.assign(1, path);
        linkLossClick(command);
        boxes.fileAnswers.clear();
        return boxes.texts();
    }
    // A part-turn page opened now (it holds the configuration in memory) and saved into `path`.
    QStringList saveFromANewPage(const QString& path) { return saveTo(linkLossShown(new frmZRT)->cmdSave, path); }
    void loadBOnConfigurationPage() {
        boxes.fileAnswers.assign(1, ofB());
        linkLossClick(linkLossShown(new frmConfigure)->cmdLoad);
    }
    // The user's own choice of a type on the page.
    static void chooseType(frmZRT* page, int type) {
        page->cbType->setCurrentIndex(type);
        emit page->cbType->activated(type);
    }
    void send(frmZRT* page) {
        boxes.messages.clear();
        boxes.answers.assign(1, platform::MsgResult::Yes);
        linkLossClick(page->cmdSendToZR);
    }
    QString ofA() const { return file("a.ucf"); }
    QString ofB() const { return file("b.ucf"); }
    QString saved() const { return file("part-turn.ucf"); }
    std::array<std::uint8_t, 256>& registersOfA() { return sim.model().channel5.registers; }
};

struct ZrtSaveRow {
    const char* name;
    const char* userType;
    LinkLossFit fitA;
    std::function<void(frmZRT*)> edit;              // on the page after its Get
    std::function<void(PartTurnPageSave&)> between;  // after the edit, before the Save
    QString zrtLine;                                 // the module's line the file holds
};

// Get on the part-turn page over A, an edit not sent, and whatever another window read or loaded
// since: the page's Save files A's configuration line for line, the module's line holding what the
// page shows. No message.
TEST_F(PartTurnPageSave, SaveFilesWhatThePageShowsWithTheConfigurationOfItsGet) {
    const auto stepSpeed = [](frmZRT* page) { page->hsbZRTSpeed->triggerAction(QAbstractSlider::SliderSingleStepAdd); };
    const ZrtSaveRow rows[] = {
        {"the speed moved to 61, not sent", UserDefs::kServiceUser, zrtFitA, stepSpeed, {},
         QStringLiteral("ZRT_5\t51313031013D1E14280C08")},
        {"B's file loaded on the configuration page since", UserDefs::kServiceUser, zrtFitA, {},
         [](PartTurnPageSave& f) { f.loadBOnConfigurationPage(); }, kZrtLineOfA},
        {"the speed moved, then B's file loaded on the configuration page", UserDefs::kServiceUser, zrtFitA, stepSpeed,
         [](PartTurnPageSave& f) { f.loadBOnConfigurationPage(); }, QStringLiteral("ZRT_5\t51313031013D1E14280C08")},
        {"the Wizard's ramp typed, not sent", UserDefs::kWizardType, zrtFitA,
         [](frmZRT* page) {
             page->txtRamp->selectAll();
             QTest::keyClicks(page->txtRamp, QStringLiteral("33 ms"));
         },
         {}, QStringLiteral("ZRT_5\t51313031013C1E21280C08")},
        // The bar cannot show 10 and keeps its 40: the speed goes as read.
        {"a speed of 10 read, which the bar cannot show", UserDefs::kServiceUser,
         [](sim::ActuatorModel& m) {
             zrtFitA(m);
             m.channel5.registers[54] = 10;
         },
         {}, {}, QStringLiteral("ZRT_5\t51313031010A1E14280C08")},
    };
    for (const ZrtSaveRow& row : rows) {
        SCOPED_TRACE(row.name);
        saveFilesOfBAndA(row.fitA);
        UserDefs::CurrentUserType = QString::fromLatin1(row.userType);
        auto* page = linkLossShown(new frmZRT);
        linkLossClick(page->cmdGetFromZR);
        if (row.edit) row.edit(page);
        if (row.between) row.between(*this);

        EXPECT_EQ(saveTo(page->cmdSave, saved()), QStringList{});
        EXPECT_EQ(page->lblAlert->text(), QStringLiteral("File Saved"));
        EXPECT_EQ(zrtText(savedLines(saved())), zrtText(withZrtLine(savedLines(ofA()), row.zrtLine)));
        closeWindows();
        UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kServiceUser);
    }
}

// Opened after a new log-in (to B, nothing read), the page shows none of A's module, which was not
// read over this link, but holds A's configuration, which memory still holds: its Save files A as
// read, with no message, its start values going nowhere; a type the user then chooses goes in
// with A's other values.
TEST_F(PartTurnPageSave, APageOpenedAfterALogInFilesTheConfigurationItOpenedWith) {
    saveFilesOfBAndA(zrtFitA);
    switchTo(bLink);
    auto* page = linkLossShown(new frmZRT);
    ASSERT_EQ(page->cbType->currentIndex(), -1);
    ASSERT_EQ(page->hsbZRTSpeed->value(), 40) << "the page's start value";
    EXPECT_EQ(saveTo(page->cmdSave, saved()), QStringList{});
    EXPECT_EQ(zrtText(savedLines(saved())), zrtText(savedLines(ofA())));

    chooseType(page, 2);
    EXPECT_EQ(saveTo(page->cmdSave, saved()), QStringList{});
    EXPECT_EQ(zrtText(savedLines(saved())),
              zrtText(withZrtLine(savedLines(ofA()), QStringLiteral("ZRT_5\t51313031023C1E14280C08"))));
}

// A Wizard's box that holds no byte is refused on Save as on Send: one message naming it, before
// any dialog, and no file.
TEST_F(PartTurnPageSave, AWizardsBoxWithoutAByteIsRefusedBeforeTheDialog) {
    saveFilesOfBAndA(zrtFitA);
    UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kWizardType);
    auto* page = linkLossShown(new frmZRT);
    linkLossClick(page->cmdGetFromZR);
    page->txtPICont->setText(QStringLiteral("300"));
    const QStringList said = saveTo(page->cmdSave, saved());
    ASSERT_EQ(said.size(), 1) << said.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("PI Gain: \"300\""))) << said[0].toStdString();
    EXPECT_TRUE(boxes.fileDialogs.empty());
    EXPECT_FALSE(QFile::exists(saved()));
}

// A Send the actuator took: the page's Save files A's configuration as a Get of A now gives it,
// though B's file was loaded on the configuration page between the page's Get and its Send. Memory
// holds B's file, which the Send leaves as it is: a part-turn page opened afterwards files B's.
TEST_F(PartTurnPageSave, AfterASendTheActuatorTookEverySaveFilesWhatTheActuatorHolds) {
    saveFilesOfBAndA(zrtFitA);
    auto* page = linkLossShown(new frmZRT);
    linkLossClick(page->cmdGetFromZR);
    loadBOnConfigurationPage();
    chooseType(page, 3);
    page->hsbZRTSpeed->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    send(page);
    ASSERT_EQ(page->lblAlert->text(), QStringLiteral("ZR Settings Updated"));
    ASSERT_EQ(registersOfA()[55], 3);
    ASSERT_EQ(registersOfA()[54], 61);

    EXPECT_EQ(saveTo(page->cmdSave, saved()), QStringList{});
    const QString afterSend = file("after-send.ucf");
    EXPECT_EQ(saveFromANewPage(afterSend), QStringList{});
    closeWindows();
    const QString readNow = file("read-now.ucf");
    saveAsReadNow(readNow);
    const QStringList linesOfA = savedLines(readNow);
    ASSERT_EQ(zrtText(linesOfA), zrtText(withZrtLine(savedLines(ofA()), QStringLiteral("ZRT_5\t51313031033D1E14280C08"))));
    EXPECT_EQ(zrtText(savedLines(saved())), zrtText(linesOfA)) << "the page's Save";
    EXPECT_EQ(zrtText(savedLines(afterSend)), zrtText(savedLines(ofB()))) << "a part-turn page opened after the Send";
}

// A Send the module did not take whole (the speed not echoed, the type written before it) changes
// neither the page's configuration nor memory: a part-turn page opened afterwards files A as read
// before the Send; the page's own Save files what it shows, with that configuration.
TEST_F(PartTurnPageSave, AFailedSendChangesNeitherThePagesConfigurationNorMemory) {
    saveFilesOfBAndA(zrtFitA);
    auto* page = linkLossShown(new frmZRT);
    linkLossClick(page->cmdGetFromZR);
    chooseType(page, 3);
    page->hsbZRTSpeed->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    sim.model().channel5.fixedRegisters = {54};
    send(page);
    ASSERT_EQ(page->lblAlert->text(), QStringLiteral("ZR Communications Error"));

    EXPECT_EQ(OptionDefs::Settings.ZRTType, 1);
    EXPECT_EQ(OptionDefs::Settings.ZRTSpeed, 60);
    const QString fromMemory = file("memory.ucf");
    EXPECT_EQ(saveFromANewPage(fromMemory), QStringList{});
    EXPECT_EQ(zrtText(savedLines(fromMemory)), zrtText(savedLines(ofA())));

    EXPECT_EQ(saveTo(page->cmdSave, saved()), QStringList{});
    EXPECT_EQ(zrtText(savedLines(saved())),
              zrtText(withZrtLine(savedLines(ofA()), QStringLiteral("ZRT_5\t51313031033D1E14280C08"))));
}

// A page opened before anything was read holds no configuration: its Save, whatever was read in
// another window since and whatever the user chose on it, is one message before any dialog, and
// no file. Its own Get gives it A's configuration, which it then files.
TEST_F(PartTurnPageSave, APageThatHoldsNoConfigurationSavesNothing) {
    const struct {
        const char* name;
        std::function<void(PartTurnPageSave&, frmZRT*)> since;
    } rows[] = {
        {"nothing read since", [](PartTurnPageSave&, frmZRT*) {}},
        {"A read on the configuration page since, a type and speed chosen on the page",
         [](PartTurnPageSave&, frmZRT* page) {
             linkLossClick(linkLossShown(new frmConfigure)->cmdGetFromZR);
             chooseType(page, 1);
             page->hsbZRTSpeed->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        logInToA(zrtFitA, zrtFitB);
        auto* page = linkLossShown(new frmZRT);
        row.since(*this, page);

        EXPECT_EQ(saveTo(page->cmdSave, saved()),
                  QStringList{HeldConfigurationSave::NoConfigurationText(QStringLiteral("Get Settings (or Load)"))});
        EXPECT_TRUE(boxes.fileDialogs.empty()) << "refused before the dialog";
        EXPECT_FALSE(QFile::exists(saved()));
        EXPECT_NE(page->lblAlert->text(), QStringLiteral("File Saved"));

        linkLossClick(page->cmdGetFromZR);
        EXPECT_EQ(saveTo(page->cmdSave, saved()), QStringList{});
        EXPECT_EQ(savedLines(saved()).filter(QStringLiteral("ZRT_5\t")), QStringList{kZrtLineOfA});
        closeWindows();
    }
}

}  // namespace
