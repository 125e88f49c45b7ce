// Where the program puts its windows under a real window manager (run by tests/run-under-wm.sh:
// Xvfb and openbox): the manager puts a frame with a title bar round each window, and only once it
// has done so is that frame known. What is checked is where the frame stands on the X server
// (xwininfo for the window's inside, _NET_FRAME_EXTENTS for the frame round it), as the user sees
// it: the whole frame, title bar included, on the screen, and clear of the window it keeps clear of.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <optional>

#include "app/common/CommDef.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/Language.h"
#include "app/common/OptionDefs.h"
#include "app/common/PageOpenFlags.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkState.h"
#include "app/comms/ModemDialling.h"
#include "app/links/Comms.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/session/Pages.h"
#include "app/session/frmConnect.h"
#include "platform/PortMap.h"
#include "platform/Twips.h"
#include "sim/ActuatorSim.h"
#include "sim/PtyPeerRunner.h"
#include "tests/support/CommsState.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TempEnvironment.h"
#include "tests/wm/XCommand.h"

namespace {

// Generous: the bound only ends a wait that would never end; the conditions end it at once.
constexpr int kFramedWithinMs = 20000;
constexpr int kLinkPort = 5;

// The frame the window manager put round the window, as the X server has it now; none while the
// window is not framed.
std::optional<QRect> frameOnServer(const QWidget* window) {
    const QString id = QString::number(window->winId());
    static const QRegularExpression extents(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)"));
    const QRegularExpressionMatch margins =
        extents.match(RunXCommand(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}));
    if (!margins.hasMatch()) return std::nullopt;
    const QString info = RunXCommand(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const auto field = [&](const char* name) -> std::optional<int> {
        const QRegularExpression re(QLatin1String(name) + QStringLiteral(":\\s*(-?\\d+)"));
        const QRegularExpressionMatch m = re.match(info);
        if (!m.hasMatch()) return std::nullopt;
        return m.captured(1).toInt();
    };
    const auto x = field("Absolute upper-left X"), y = field("Absolute upper-left Y");
    const auto w = field("Width"), h = field("Height");
    if (!x || !y || !w || !h) return std::nullopt;
    const QRect inside(*x, *y, *w, *h);
    return inside.adjusted(-margins.captured(1).toInt(), -margins.captured(3).toInt(), margins.captured(2).toInt(),
                           margins.captured(4).toInt());
}

// Where the window's frame stands once the window manager has framed it and it has stopped moving
// (read a quarter second apart until two reads agree).
QRect settledFrame(const QWidget* window) {
    std::optional<QRect> last;
    QTest::qWaitFor(
        [&] {
            QTest::qWait(250);
            const std::optional<QRect> now = frameOnServer(window);
            const bool same = now && last && *now == *last;
            last = now;
            return same;
        },
        kFramedWithinMs);
    if (!last) ADD_FAILURE() << "the window manager never framed the window";
    return last.value_or(QRect());
}

std::string text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class PlacementUnderWindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSessionState();
        ModemDialling::reset();
        OptionDefs::reset();
        GetAndSaveSettings::reset();
        language::reset();
        QFile::copy(QStringLiteral(ZR_PROGRAM_FOLDER "/english.txt"), env.filePath(QStringLiteral("english.txt")));
        language::LoadLanguageFile(QStringLiteral("english.txt"));
        UserDefs::setUserDataFolder(env.filePath(QStringLiteral("data")));
        // The serial link to a simulated actuator.
        PageOpenFlags::MenuPageOpen = true;
        CommDef::LinkMode = 3;
        CommDef::ConnectChan = kLinkPort;
        ASSERT_TRUE(runner.isRunning());
        platform::setDevicePathForPort(kLinkPort, runner.devicePath());
        Comms::InstallAsSerialLink();
        area = QGuiApplication::primaryScreen()->availableGeometry();
    }
    void TearDown() override {
        delete Pages::loaded<frmZRT>();
        delete Pages::loaded<frmConnect>();
        delete Comms::loadedWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CommsLinks::reset();
        LinkState::reset();
        UserDefs::reset();
        UserDefs::setUserDataFolder(QString());
    }

    // The frame stands whole on the screen and clear of `other`'s.
    void expectOnScreenClearOf(const QRect& frame, const QRect& other, const char* what) {
        EXPECT_GE(frame.top(), area.top()) << what << ": the title bar is above the screen; frame " << text(frame);
        EXPECT_TRUE(area.contains(frame)) << what << ": the frame " << text(frame) << " is not whole on the screen "
                                          << text(area);
        EXPECT_FALSE(frame.intersects(other)) << what << ": the frame " << text(frame) << " covers " << text(other);
    }

    TempEnvironment env;
    MsgBoxRecorder boxes;
    sim::ActuatorSim sim;
    sim::PtyPeerRunner runner{sim};
    QRect area;
};

// The log-in window up, then the link window, which grows with its log; the link window dragged to
// the top left-hand corner; then a page opened over it, and the log-in window shown again over it.
TEST_F(PlacementUnderWindowManagerTest, PagesMovedClearOfTheLinkWindowAndTheLinkWindowKeepTheirFramesOnTheScreen) {
    QPointer<frmConnect> login = Pages::load<frmConnect>();
    login->show();
    const QRect loginFrame = settledFrame(login);
    // Logged in, in a session with the debug log.
    UserDefs::CurrentUserType = QLatin1String(UserDefs::kServiceUser);
    UserDefs::LoggedInUser = QStringLiteral("someone");

    Comms* panel = Comms::window();
    ASSERT_NE(panel, nullptr);
    panel->show();
    expectOnScreenClearOf(settledFrame(panel), loginFrame, "the link window at its first showing");
    panel->chkDebug->setChecked(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->height() == platform::Twips(8370); }, kFramedWithinMs))
        << "the link window did not grow with its log";
    expectOnScreenClearOf(settledFrame(panel), QRect(), "the link window grown with its log");

    panel->move(area.topLeft());
    const QRect panelFrame = settledFrame(panel);
    ASSERT_EQ(panelFrame.topLeft(), area.topLeft()) << "the link window's frame is not in the corner";
    login->hide();

    QPointer<frmZRT> page = Pages::load<frmZRT>();
    page->show();
    expectOnScreenClearOf(settledFrame(page), panelFrame, "the part-turn page");
    page->hide();

    login->show();
    expectOnScreenClearOf(settledFrame(login), panelFrame, "the log-in window shown again");
}

}  // namespace
