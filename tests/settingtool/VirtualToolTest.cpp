// The virtual setting tool against the simulated actuator in memory: key frames sent while a
// button is held, two-key presses, the display read back and drawn, the password byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/common/CommDef.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/Language.h"
#include "app/common/SpoolDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkGate.h"
#include "app/common/NumberEntry.h"
#include "app/config/ActuatorAsKnown.h"
#include "app/config/ConfigFetch.h"
#include "app/config/ConfigFile.h"
#include "app/config/OptionProbe.h"
#include "app/config/SettingsPacking.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/settingtool/VirtualToolKeys.h"
#include "app/pages/settingtool/frmSettingTool.h"
#include "platform/Sound.h"
#include "sim/ActuatorSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/MsgBoxRecorder.h"

namespace {

class VirtualTool : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        GetAndSaveSettings::SettingsLoaded = false;
        CommDef::LinkMode = 2;
        CommDef::ConnectMode = 2;
        CommDef::UsbIrdaMode = true;
        CommDef::CommsTimeout = 10;
        CommDef::CommsRetries = 1;
        CommsLinks::setSerialLinkFactory([this]() -> LinkTransport* { return &link; });
        frmSettingTool::ReadBackWaitMs = 0;
        platform::setSoundHook([this](const QString& path) { sounds << path; });
    }
    void TearDown() override {
        CommsLinks::reset();
        frmSettingTool::ReadBackWaitMs = 300;
        platform::setSoundHook({});
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    // The key-code frames the actuator received, as hex of their five code bytes.
    QStringList keyFrames() const {
        QStringList codes;
        for (const QByteArray& f : actuator.requestLog())
            if (std::uint8_t(f[5]) >= 0xF0) codes << QString::fromLatin1(f.mid(5, 5).toHex().toUpper());
        return codes;
    }
    // Presses a point with the left button and releases it after `ms`.
    void hold(frmSettingTool& w, int x, int y, int ms, Qt::MouseButton button = Qt::LeftButton) {
        if (button == Qt::RightButton) {  // a right press only selects: nothing waits for its release
            w.imgSetTool_MouseDown(button, x, y);
            w.imgSetTool_MouseUp(button, x, y);
            return;
        }
        QTimer::singleShot(ms, &w, [&w, x, y, button] { w.imgSetTool_MouseUp(button, x, y); });
        w.imgSetTool_MouseDown(button, x, y);
    }
    // Presses a point with the left button and releases it as soon as `released` holds, however
    // slowly a busy machine runs the repeat; a release that never comes is made after a generous
    // 20 s so that a fault ends the test instead of hanging it.
    void holdUntil(frmSettingTool& w, int x, int y, const std::function<bool()>& released) {
        auto* check = new QTimer(&w);
        QElapsedTimer since;
        since.start();
        QObject::connect(check, &QTimer::timeout, &w, [&w, x, y, check, released, since] {
            if (!released() && since.elapsed() < 20000) return;
            check->stop();
            check->deleteLater();
            w.imgSetTool_MouseUp(Qt::LeftButton, x, y);
        });
        check->start(10);
        w.imgSetTool_MouseDown(Qt::LeftButton, x, y);
    }

    MsgBoxRecorder boxes;
    QStringList sounds;  // the sound files played
    sim::ActuatorSim actuator;
    MemoryLink link{actuator};
};

TEST_F(VirtualTool, AClickSendsTheButtonsCodeOnceAndDrawsTheDisplay) {
    frmSettingTool w;
    hold(w, 450, 500, 0);  // Down
    EXPECT_EQ(keyFrames(), QStringList{"F000010110"});
    EXPECT_EQ(w.lblSetTool->text(), QStringLiteral("Click buttons to operate"));
    EXPECT_TRUE(boxes.messages.empty());
    // The actuator's display after Down: "S", setting 2, value 00, icon 2.
    EXPECT_EQ(SpoolDefs::SpoolDat.LcdDigit1, 0x6D);
    EXPECT_EQ(SpoolDefs::SpoolDat.LcdDigit2, 0x5B);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(!w.imgSegment[0][std::size_t(i)]->isHidden(), bool((0x6D >> i) & 1)) << i;
    EXPECT_FALSE(w.imgIconS[1]->isHidden());
    EXPECT_TRUE(w.imgIconS[0]->isHidden());
    for (QLabel* hot : w.imgHot) EXPECT_TRUE(hot->isHidden());
}

TEST_F(VirtualTool, HoldingRepeatsWithARisingRepeatByteAndATwoKeyPressUsesTheFirstKey) {
    frmSettingTool w;
    holdUntil(w, 1000, 1000, [this] { return keyFrames().size() >= 2; });  // Increase, held for two sends
    const QStringList held = keyFrames();
    ASSERT_GE(held.size(), 2);
    for (const QString& code : held) EXPECT_EQ(code, QStringLiteral("F300010810"));
    EXPECT_GT(actuator.model().ram[0x57], 0);

    actuator.clearRequestLog();
    hold(w, 450, 500, 0, Qt::RightButton);  // Down as the first key
    EXPECT_EQ(w.FirstKey, 0);
    EXPECT_FALSE(w.imgHot[0]->isHidden());
    hold(w, 1000, 500, 0);  // Across
    EXPECT_EQ(keyFrames(), QStringList{"F700010310"});
    EXPECT_EQ(w.FirstKey, -1) << "a two-key press clears the selection";
    hold(w, 1000, 1000, 0, Qt::RightButton);
    hold(w, 1000, 1000, 0, Qt::RightButton);
    EXPECT_EQ(w.FirstKey, -1) << "a second right click deselects";
    EXPECT_TRUE(w.imgHot[3]->isHidden());
}

TEST_F(VirtualTool, AFailedExchangeEndsTheRepeatWithOneMessage) {
    // The actuator stops answering while Increase is held; the release does not come during the
    // test (made while a message was up, it never reached the picture): the failure alone ends it.
    actuator.faults().silentAlways = true;
    frmSettingTool w;
    holdUntil(w, 1000, 1000, [] { return false; });
    EXPECT_EQ(boxes.texts(), QStringList{"Timeout attempting to send message"});
    EXPECT_EQ(keyFrames().size(), 1) << "nothing more is sent after the failure";
    EXPECT_FALSE(w.Repeating);
    EXPECT_TRUE(w.cmdUpdate->isEnabled()) << "the page is usable again";
}

TEST_F(VirtualTool, KeypadKeysPressButtonsAndTheModemLinkRefusesOpenAndClose) {
    frmSettingTool w;
    QTimer::singleShot(0, &w, [&w] { w.KeyReleaseToToolButton(96); });
    w.KeyToToolButton(96);  // keypad 0: Enter
    EXPECT_EQ(keyFrames(), QStringList{"F400012010"});

    CommDef::UsbIrdaMode = false;  // a modem link
    actuator.clearRequestLog();
    w.KeyToToolButton(97);
    hold(w, 1000, 2200, 0);
    EXPECT_EQ(boxes.texts(), (QStringList{
                                 "Remote operation of actuator using the Virtual Setting Tool over a modem link is disabled",
                                 "Remote operation of actuator using the Virtual Setting Tool over a modem link is disabled"}));
    EXPECT_TRUE(keyFrames().isEmpty());
    hold(w, 800, 3500, 0);  // the logo sends nothing and plays the fanfare from the help folder
    EXPECT_TRUE(keyFrames().isEmpty());
    ASSERT_EQ(sounds.size(), 1);
    EXPECT_TRUE(sounds[0].endsWith(QStringLiteral("/WAVS/fanfare.wav"))) << sounds[0].toStdString();
}

TEST_F(VirtualTool, PasswordIsWrittenReadBackAndAnEmptyBoxIsRefused) {
    // Memory holds this actuator's settings, as read over the link now up (the read records the
    // image as the actuator holds it).
    GetAndSaveSettings::SettingsLoaded = true;
    GetAndSaveSettings::ActuatorPassword = 0x11;
    EEPromDatDefs::EEPROMImage[GetAndSaveSettings::kActuatorPasswordIndex] = 0x11;  // the byte it was unpacked from
    LinkGate::SetOrigin(LinkGate::Read::Settings, LinkGate::Origin::ThisLink());
    ActuatorAsKnown::ImageRead(EEPromDatDefs::EEPROMImage);
    frmSettingTool w;
    EXPECT_EQ(w.txtPassword->text(), QStringLiteral("11"));
    w.cmdGetPassword_Click();
    EXPECT_EQ(w.txtPassword->text(), QStringLiteral("11")) << "from the configuration in memory";

    w.txtPassword->setText(QStringLiteral("C"));
    boxes.answers.push_back(platform::MsgResult::Yes);
    w.cmdSetPassword_Click();
    EXPECT_EQ(actuator.model().ram[72], 0x0C);
    EXPECT_EQ(w.txtPassword->text(), QStringLiteral("0C")) << "read back, not the old value";
    EXPECT_EQ(GetAndSaveSettings::ActuatorPassword, 0x0C) << "memory takes what the actuator took";
    EXPECT_EQ(w.lblSetTool->text(), language::LangText[300]);
    EXPECT_TRUE(actuator.model().eepromProtected) << "protected again";

    // An empty box, "ZZ" (once written as 00 with "Password updated") and the unread "??" are
    // refused before the question, and nothing reaches the actuator.
    for (const char* text : {"", "ZZ", "??", "G", "-1"}) {
        SCOPED_TRACE(text);
        boxes.messages.clear();
        actuator.clearRequestLog();
        w.txtPassword->setText(QString::fromLatin1(text));
        boxes.answers.push_back(platform::MsgResult::Yes);
        w.cmdSetPassword_Click();
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0].text, QLatin1String(text) == "??"
                                              ? language::LangText[301]
                                              : NumberEntry::RefusalText(QString::fromLatin1(text),
                                                                         VirtualToolKeys::PasswordRule()));
        EXPECT_TRUE(actuator.requestLog().isEmpty());
        EXPECT_EQ(actuator.model().ram[72], 0x0C);
        EXPECT_EQ(w.txtPassword->text(), QString::fromLatin1(text)) << "kept for correcting";
    }
    boxes.answers.clear();
}

// The password Get against what memory holds: the actuator holds 33 unless a row says otherwise.
class VirtualToolPassword : public VirtualTool {
protected:
    static constexpr int kPasswordRam = 72;
    void SetUp() override {
        VirtualTool::SetUp();
        language::SelectLanguage(1);
        resetConfigurationState();
        LinkGate::reset();  // a new log-in: nothing read over it yet
        CommDef::CommsBusy = false;
        // A probe channel without a module costs one short wait.
        OptionProbe::setTiming({.startDelayMs = 1, .versionTimeoutSteps = 2, .optionTimeoutSteps = 1,
                                .pauseBetweenMs = 0, .pauseAtEndMs = 0});
        actuatorHolds(0x33);
    }
    void TearDown() override {
        OptionProbe::reset();
        resetConfigurationState();
        language::reset();
        VirtualTool::TearDown();
    }
public:
    // The password the actuator connected holds.
    void actuatorHolds(std::uint8_t password) {
        actuator.model().ram[kPasswordRam] = password;
        actuator.model().eeprom[328] = password;
    }
    // Memory holds this actuator's configuration, as a Get Settings reads it.
    void readActuator() {
        ASSERT_EQ(FetchActuatorConfig(), ConfigFetchResult::Success);
        ASSERT_EQ(GetAndSaveSettings::ActuatorPassword, 0x33);
    }
    // Memory holds another actuator's configuration file, password 77, as the configuration
    // page's Load loads it.
    void loadAnotherActuatorsFile() {
        EEPromDatDefs::EEPROMImage[328] = 0x77;
        const QString path = files.filePath(QStringLiteral("other.ucf"));
        ASSERT_TRUE(ConfigFile::SaveConfigFile(path));
        ASSERT_TRUE(ConfigFile::LoadConfigFile(path));
        ConfigControlSettings::UnpackEEPROMImage();
        GetAndSaveSettings::SettingsLoaded = true;
        ASSERT_EQ(GetAndSaveSettings::ActuatorPassword, 0x77);
    }
    // The EEPROM page's Factory Defaults, answered Yes: the actuator rewrites its configuration
    // itself, and the defaults may hold another password.
    void factoryDefaults(std::uint8_t passwordAfter) {
        frmSoftware page;
        boxes.answers.assign(1, platform::MsgResult::Yes);
        page.cmdFD_Click();
        boxes.answers.clear();
        actuatorHolds(passwordAfter);
    }
    // The EEPROM page's Get data: the actuator's image read alone, memory's settings variables
    // left as they were unpacked before it.
    void eepromPageGetData() {
        frmSoftware page;
        boxes.answers.assign(2, platform::MsgResult::Yes);
        page.CmdGet_Click();
        boxes.answers.clear();
    }
    // The requests for the password byte alone.
    int passwordReads() const {
        int reads = 0;
        for (const QByteArray& f : actuator.requestLog())
            if (std::uint8_t(f[5]) == 0xA0 && std::uint8_t(f[6]) == kPasswordRam) ++reads;
        return reads;
    }

    QTemporaryDir files;
};

// What memory holds of the configuration, to see that a Get leaves it as it was.
struct PasswordMemorySeen {
    bool loaded = GetAndSaveSettings::SettingsLoaded;
    std::uint8_t password = GetAndSaveSettings::ActuatorPassword;
    EEPromDatDefs::Image image = EEPromDatDefs::EEPROMImage;
    LinkGate::Origin settings = LinkGate::OriginOf(LinkGate::Read::Settings);
    LinkGate::Origin imageStamp = LinkGate::OriginOf(LinkGate::Read::EepromImage);
    bool operator==(const PasswordMemorySeen&) const = default;
};

// The window opens showing memory's byte only while memory holds this actuator's configuration as
// the actuator holds it (read over this link, no defaults command since); its Get shows what the
// actuator holds: memory's byte without asking while that is so, else the byte read from the actuator with memory left as it was (a
// file as loaded), and with nothing in memory the configuration fetched. A read that fails gives
// one message and leaves "??".
TEST_F(VirtualToolPassword, GetShowsThePasswordTheActuatorHolds) {
    enum class Asked { Nothing, PasswordByte, Configuration };
    struct Row {
        const char* name;
        std::function<void(VirtualToolPassword&)> fill;
        bool silent;           // the actuator answers nothing once memory is filled
        const char* opened;    // the box as the window opens
        Asked asked;
        const char* shown;     // the box after Get
        int label;             // LangText entry of the label after Get
        std::vector<int> said; // LangText entries of the messages
    };
    const Row rows[] = {
        {"this actuator's configuration read over this link", [](VirtualToolPassword& f) { f.readActuator(); },
         false, "33", Asked::Nothing, "33", 191, {}},
        {"another actuator's file loaded after this actuator's read",
         [](VirtualToolPassword& f) {
             f.readActuator();
             f.loadAnotherActuatorsFile();
         },
         false, "??", Asked::PasswordByte, "33", 191, {}},
        {"a configuration read over the link before the last log-in, another actuator connected now",
         [](VirtualToolPassword& f) {
             f.readActuator();
             LinkGate::reset();
             f.actuatorHolds(0x44);
         },
         false, "??", Asked::PasswordByte, "44", 191, {}},
        {"this actuator's configuration read, then the EEPROM page's Factory Defaults",
         [](VirtualToolPassword& f) {
             f.readActuator();
             f.factoryDefaults(0x55);
         },
         false, "??", Asked::PasswordByte, "55", 191, {}},
        {"Factory Defaults, then the image read alone by the EEPROM page's Get data",
         [](VirtualToolPassword& f) {
             f.readActuator();
             f.factoryDefaults(0x55);
             f.eepromPageGetData();
         },
         false, "??", Asked::PasswordByte, "55", 191, {}},
        {"another actuator's file, the actuator not answering", [](VirtualToolPassword& f) { f.loadAnotherActuatorsFile(); },
         true, "??", Asked::PasswordByte, "??", 193, {182}},
        {"nothing in memory", [](VirtualToolPassword&) {}, false, "??", Asked::Configuration, "33", 191, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        resetConfigurationState();
        LinkGate::reset();
        actuator.faults().silentAlways = false;
        actuatorHolds(0x33);
        row.fill(*this);
        actuator.faults().silentAlways = row.silent;
        actuator.clearRequestLog();
        boxes.messages.clear();
        const PasswordMemorySeen before;

        frmSettingTool w;
        EXPECT_EQ(w.txtPassword->text(), QLatin1String(row.opened));
        EXPECT_TRUE(actuator.requestLog().isEmpty()) << "opening asks nothing";
        w.cmdGetPassword_Click();
        EXPECT_EQ(w.txtPassword->text(), QLatin1String(row.shown));
        EXPECT_EQ(w.lblSetTool->text(), language::LangText[std::size_t(row.label)]);
        QStringList said;
        for (const int entry : row.said) said << language::LangText[std::size_t(entry)];
        EXPECT_EQ(boxes.texts(), said);
        EXPECT_TRUE(w.cmdGetPassword->isEnabled());
        switch (row.asked) {
        case Asked::Nothing:
            EXPECT_TRUE(actuator.requestLog().isEmpty());
            EXPECT_EQ(PasswordMemorySeen{}, before);
            break;
        case Asked::PasswordByte:
            EXPECT_GE(passwordReads(), 1);
            EXPECT_EQ(passwordReads(), actuator.requestLog().size()) << "nothing but the password byte";
            EXPECT_EQ(PasswordMemorySeen{}, before) << "memory stays as it was loaded";
            break;
        case Asked::Configuration:
            EXPECT_GT(actuator.requestLog().size(), 1);
            EXPECT_TRUE(GetAndSaveSettings::SettingsLoaded);
            EXPECT_EQ(GetAndSaveSettings::ActuatorPassword, 0x33);
            break;
        }
    }
    actuator.faults().silentAlways = false;
}

}  // namespace
