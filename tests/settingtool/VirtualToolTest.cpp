// The virtual setting tool against the simulated actuator in memory: key frames sent while a
// button is held, two-key presses, the display read back and drawn, the password byte.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

#include "app/common/CommDef.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/Language.h"
#include "app/common/SpoolDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkGate.h"
#include "app/common/NumberEntry.h"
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
    // Memory holds this actuator's settings, as read over the link now up.
    GetAndSaveSettings::SettingsLoaded = true;
    GetAndSaveSettings::ActuatorPassword = 0x11;
    LinkGate::SetOrigin(LinkGate::Read::Settings, LinkGate::Origin::ThisLink());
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

}  // namespace
