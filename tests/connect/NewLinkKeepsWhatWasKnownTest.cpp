// A Log In over a session, without Log Out (the way back after a lost link), is a new link: what
// was known of the earlier link's actuator when it ended stays with the windows filled over it.
// Over the log-in window, to a simulated actuator with a DeviceNet card behind a USB IrDA adaptor
// on a pseudo-terminal: Get Settings, the torque profile page's and the DeviceNet page's Gets;
// then the Virtual Setting Tool sets password 5A and the configuration page's Send sets bit 7 of
// image byte 424. The torque profile page's Save All and the DeviceNet page's Save file the
// actuator as it now holds them; a Log In again as the same user, nothing read or written since,
// and the same two Saves file exactly what they filed before it. The EEPROM page's image keeps
// the card lines known of the link it was read over, whatever the new link reaches.
#include "tests/connect/ConnectFixture.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "app/common/EEPromDatDefs.h"
#include "app/config/OptionProbe.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/settingtool/frmSettingTool.h"
#include "sim/OptionCardDemo.h"
#include "tests/support/SavedConfigurationLines.h"

namespace {

constexpr int kPasswordByte = 328;
constexpr int kPartialStrokeByte = 424;

class NewLinkKeepsWhatWasKnown : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        writeStandardUsers();
        setStored("Dongle Type", "2");
        probeTiming = OptionProbe::timing();
        // The Gets' option probe without its pauses.
        OptionProbe::setTiming({.startDelayMs = 0, .versionTimeoutSteps = 50, .optionTimeoutSteps = 25,
                                .pauseBetweenMs = 0, .pauseAtEndMs = 0});
        actuator.model().fillDemoConfiguration();
        sim::FitDeviceNetCard(actuator.model().channel3);
        runOnPort(actuator);
        frmConnect& w = open();
        w.optMode[3]->click();  // USB IrDA, to the actuator
        w.OptConMode[0]->click();
        w.optMode[3]->click();
    }
    void TearDown() override {
        pages.clear();
        OptionProbe::setTiming(probeTiming);
        LinkTest::TearDown();
    }

    template <class W>
    W* shown() {
        auto* w = new W;
        pages.emplace_back(w);
        w->show();
        return w;
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A command that writes to the actuator, its question answered Yes: nothing said but the
    // question.
    void send(QAbstractButton* command) {
        boxes.messages.clear();
        boxes.answers.assign(1, platform::MsgResult::Yes);
        click(command);
        boxes.answers.clear();
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0].buttons, platform::MsgButtons::YesNo) << boxes.messages[0].text.toStdString();
    }
    // A Save into `name`, replaced: the file's lines without "DATIM", and nothing said.
    QStringList saveBy(QAbstractButton* save, const char* name) {
        const QString path = env.filePath(QLatin1String(name));
        QFile::remove(path);
        boxes.messages.clear();
        boxes.fileAnswers.assign(1, path);
        click(save);
        boxes.fileAnswers.clear();
        EXPECT_EQ(boxes.texts(), QStringList{});
        return SavedConfigurationLines(path);
    }
    // Image byte `index` as a file's region line gives it.
    static int imageByte(const QStringList& lines, int index) {
        for (const EEPromDatDefs::ImageRegion& r : EEPromDatDefs::EEPROMRegions) {
            if (index < r.start || index >= r.start + r.length) continue;
            const QString key = QLatin1String(r.name) + QLatin1Char('\t');
            for (const QString& line : lines)
                if (line.startsWith(key)) return line.mid(key.size() + 2 * (index - r.start), 2).toInt(nullptr, 16);
        }
        return -1;
    }

    OptionProbe::Timing probeTiming;
    std::vector<std::unique_ptr<QWidget>> pages;
};

TEST_F(NewLinkKeepsWhatWasKnown, WindowsFilledBeforeALogInOverTheSessionSaveWhatTheyDidBeforeIt) {
    logIn(1, QStringLiteral("Hammer"));
    ASSERT_EQ(UserDefs::CurrentUserType, kService);

    auto* configuration = shown<frmConfigure>();
    click(configuration->cmdGetFromZR);
    ASSERT_TRUE(GetAndSaveSettings::SettingsLoaded);
    auto* profile = shown<frmTorqueProfile>();
    click(profile->cmdGetFromZR);
    auto* deviceNet = shown<frmDevicenet>();
    click(deviceNet->cmdGetFromZR);

    auto* tool = shown<frmSettingTool>();
    tool->txtPassword->setText(QStringLiteral("5A"));
    send(tool->cmdSetPassword);
    send(configuration->cmdSendToZR);
    runner->call([this] {
        EXPECT_EQ(actuator.model().eeprom[kPasswordByte], 0x5A);
        EXPECT_EQ(actuator.model().eeprom[kPartialStrokeByte] & 0x80, 0x80);
    });

    const QStringList profileBefore = saveBy(profile->cmdSave, "profile-before.ucf");
    const QStringList deviceNetBefore = saveBy(deviceNet->cmdSave, "devicenet-before.ucf");
    for (const QStringList* lines : {&profileBefore, &deviceNetBefore}) {
        EXPECT_EQ(imageByte(*lines, kPasswordByte), 0x5A) << "as the actuator holds it";
        EXPECT_EQ(imageByte(*lines, kPartialStrokeByte) & 0x80, 0x80);
    }

    logIn(1, QStringLiteral("Hammer"));  // a Log In over the session, nothing read since
    ASSERT_FALSE(LinkState::Lost());

    EXPECT_EQ(saveBy(profile->cmdSave, "profile-after.ucf"), profileBefore);
    EXPECT_EQ(saveBy(deviceNet->cmdSave, "devicenet-after.ucf"), deviceNetBefore);
}

// The EEPROM page's Get data over A (a Modbus card on channel 3 and a DeviceNet card on channel 5,
// found by Get Settings) and its Save, which files A's image with both card lines; then a Log In
// over the session, to A again or to B on the same port (no card), with or without a Get Settings
// over it: the page still holds A's image, and its Save files it with the card lines it filed
// before, neither none nor the new link's cards.
TEST_F(NewLinkKeepsWhatWasKnown, TheEepromPagesImageKeepsTheCardLinesOfTheLinkItWasReadOver) {
    const struct {
        const char* name;
        bool toB;          // the Log In reaches B, put on the port in A's place
        bool settingsRead; // Get Settings over the new link before the Save
    } rows[] = {
        {"A again", false, false},
        {"A again, its settings read since", false, true},
        {"B on the same port", true, false},
        {"B on the same port, its settings read since", true, true},
    };
    const QRegularExpression cardLine(QStringLiteral("^(MODBUS_3|DEVICENET_5)\t"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        runner->call([this] {  // A
            sim::ActuatorModel& m = actuator.model();
            m.fillDemoConfiguration();
            m.channel3 = sim::OptionChannel{};
            m.channel5 = sim::OptionChannel{};
            sim::FitModbusCard(m.channel3);
            sim::FitDeviceNetCard(m.channel5);
        });
        logIn(1, QStringLiteral("Hammer"));
        click(shown<frmConfigure>()->cmdGetFromZR);
        ASSERT_TRUE(GetAndSaveSettings::SettingsLoaded);
        auto* page = shown<frmSoftware>();
        click(page->CmdGet);
        const QStringList before = saveBy(page->cmdSave, "eeprom-before.ucf");
        ASSERT_EQ(before.filter(cardLine).size(), 2) << before.join(QLatin1Char('\n')).toStdString();

        if (row.toB)
            runner->call([this] {
                sim::ActuatorModel& m = actuator.model();
                m.channel3 = sim::OptionChannel{};
                m.channel5 = sim::OptionChannel{};
                m.eeprom[kPartialStrokeByte] ^= 0x80;
            });
        logIn(1, QStringLiteral("Hammer"));
        ASSERT_FALSE(LinkState::Lost());
        if (row.settingsRead) click(shown<frmConfigure>()->cmdGetFromZR);

        EXPECT_EQ(saveBy(page->cmdSave, "eeprom-after.ucf"), before);
        pages.clear();
    }
}

}  // namespace
