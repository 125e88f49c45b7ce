// Answers that come after their command gave up, over the serial link window on a
// pseudo-terminal with the simulated actuator at its far end: the beam is blocked until Get
// Settings fails, then clears, and the actuator's answers arrive late and whole. They are nobody's
// answers: logged and dropped, and the next Get goes out at once and reads.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/common/CommDef.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/Language.h"
#include "app/common/OptionDefs.h"
#include "app/common/SessionState.h"
#include "app/comms/CommsLinks.h"
#include "app/config/OptionProbe.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/session/dlgDialog.h"
#include "platform/EventWait.h"
#include "platform/SettingsStore.h"
#include "tests/link/SerialLinkWindowBench.h"
#include "tests/support/TopLevelWindows.h"

namespace {

constexpr int kLateReplyPort = 12;
const QString kNoVersion =
    QStringLiteral("Failed fetching configuration from actuator - no answer to the software version request");
const QString kLateLine = QStringLiteral("Late reply dropped: function 0B, no command waiting");

class LateReplyOverThePort : public SerialLinkWindowBench {
protected:
    LateReplyOverThePort() : SerialLinkWindowBench(kLateReplyPort) {}

    void SetUp() override {
        SerialLinkWindowBench::SetUp();
        QFile::copy(QStringLiteral(ZR_PROGRAM_FOLDER "/english.txt"), env.filePath(QStringLiteral("english.txt")));
        language::SelectLanguage(1);
        GetAndSaveSettings::reset();
        OptionDefs::reset();
        CommDef::ConnectMode = 2;  // USB IrDA
        CommDef::UsbIrdaMode = true;
        // As the serial link window loads them: half a second a try, three tries.
        platform::SaveSetting("Comms", "Timeout", QStringLiteral("25"));
        platform::SaveSetting("Comms", "Retries", QStringLiteral("3"));
        logIn(UserDefs::kServiceUser);
        InstallProbeDialog();
        probeTiming_ = OptionProbe::timing();
        OptionProbe::setTiming({.startDelayMs = 0, .versionTimeoutSteps = 50, .optionTimeoutSteps = 25,
                                .pauseBetweenMs = 0, .pauseAtEndMs = 0});
        runner.call([this] { sim.model().fillDemoConfiguration(); });
    }
    void TearDown() override {
        deleteTopLevelWindows();
        OptionProbe::setTiming(probeTiming_);
        OptionProbe::setProbeDialog({});
        SerialLinkWindowBench::TearDown();
        GetAndSaveSettings::reset();
        OptionDefs::reset();
        SessionState::reset();
        language::reset();
    }

    // The function codes of the requests the actuator received, in order.
    QList<int> requestCodes() {
        QList<int> codes;
        for (const QByteArray& r : runner.requestLog())
            if (r.size() == 11) codes << std::uint8_t(r[5]);
        return codes;
    }

    OptionProbe::Timing probeTiming_;
};

TEST_F(LateReplyOverThePort, AGetAfterOneWhoseAnswersCameLateReadsWithNoBox) {
    // The beam blocked: everything the actuator sends is held until the test clears it.
    runner.call([this] {
        sim.faults().pauseOutputAfter = 0;
        sim.faults().pauseMs = 3600 * 1000;
    });
    auto* page = new frmConfigure;
    page->show();
    // The beam clears while the user reads the failure: the three answers to the version request
    // arrive whole, with no command waiting for them.
    boxes.whileMessageIsUp = [this] {
        if (boxes.messages.back().text != kNoVersion) return;
        runner.call([this] { sim.endPause(); });
        ASSERT_TRUE(platform::PumpEvents(20000, [] { return CommsLinks::serialLog().text().count(kLateLine) == 3; }))
            << CommsLinks::serialLog().text().toStdString();
    };
    QTest::mouseClick(page->cmdGetFromZR, Qt::LeftButton);
    ASSERT_EQ(boxes.texts(), QStringList{kNoVersion});
    const QList<int> failedGet = requestCodes();
    ASSERT_EQ(failedGet, QList<int>(CommDef::CommsRetries, 0x0B));
    EXPECT_FALSE(CommDef::datawaiting);
    EXPECT_FALSE(GetAndSaveSettings::SettingsLoaded);

    boxes.messages.clear();
    boxes.whileMessageIsUp = {};
    QTest::mouseClick(page->cmdGetFromZR, Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(GetAndSaveSettings::SettingsLoaded);
    EXPECT_EQ(page->lblAlert->text(), language::LangText[188]);
    // The Get's version read and the option probe's each answered at the first request.
    EXPECT_EQ(requestCodes().mid(failedGet.size(), 3), (QList<int>{0x0B, 0x0B, 0x3B}));
}

}  // namespace
