// Log Out over the serial IrDA link as a user meets it: the log-in window brings the link up
// through the stack library by its ProgID, to a simulated actuator port at 9600 bit/s on a
// pseudo-terminal, and Log Out takes it down again while the user clicks about.
#include "tests/connect/ConnectFixture.h"

#include <QLabel>
#include <QTest>

#include "platform/EventWait.h"
#include "sim/IrDAActuatorPeer.h"
#include "tests/irdacom/RegisteredStack.h"

namespace {

using ZandrellIrDA::S_FALSE;
using ZandrellIrDA::S_OK;

// The texts a label is painted with while the IrDA link window is still loaded.
class PaintedWhileLinked : public QObject {
public:
    explicit PaintedWhileLinked(QLabel* label) : label_(label) { label_->installEventFilter(this); }
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver == label_ && event->type() == QEvent::Paint && IrDAComms::loadedWindow()) texts << label_->text();
        return false;
    }
    QStringList texts;

private:
    QLabel* label_;
};

class IrDALogOut : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ASSERT_TRUE(stackLibrary.registered());
        IrDAStackFactory::reset();  // no test creator: by ProgID, as the program does
        writeStandardUsers();
        runner = std::make_unique<sim::PtyPeerRunner>(peer, 9600);
        ASSERT_TRUE(runner->isRunning());
        platform::setDevicePathForPort(kPort, runner->devicePath());
    }

    RegisteredStack stackLibrary{env};
    sim::IrDAActuatorPeer peer{actuator};
};

// Log In clicked (and reached by code) while Log Out waits for the link to close does nothing:
// the window says it is logging out all through the wait, with Log In disabled, and afterwards
// nobody is logged in and nothing of the link is left: no stack object, no worker thread, the
// port free.
TEST_F(IrDALogOut, LogInDuringTheLogOutLeavesNobodyAndNothingOfTheLink) {
    frmConnect& w = open();
    w.optMode[1]->click();
    logIn(0, QStringLiteral("Secret1"));
    ASSERT_EQ(UserDefs::LoggedInUser, QStringLiteral("alice"));
    IrDAComms* link = IrDAComms::loadedWindow();
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(platform::PumpEvents(20000, [&] { return link->commsLog().text().contains("IrDA Link Established"); }))
        << link->commsLog().text().toStdString();
    const LoadedStackLibrary library;
    ASSERT_TRUE(library.loaded());
    ASSERT_EQ(library.canUnloadNow(), S_FALSE) << "the link's object and worker are up";

    IrDAComms::waits.unloadMs = 400;
    QStringList statusMeanwhile;
    int logInEnabledMeanwhile = 0;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        statusMeanwhile << w.lblStatus->text();
        if (w.cmdLogin->isEnabled()) ++logInEnabledMeanwhile;
        QTest::mouseClick(w.cmdLogin, Qt::LeftButton);
        w.cmdLogin_Click();
    });
    user.start(50);
    const PaintedWhileLinked painted(w.lblStatus);
    w.cmdLogout->click();
    user.stop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_FALSE(statusMeanwhile.isEmpty()) << "the user was there during the wait";
    statusMeanwhile.removeDuplicates();
    EXPECT_EQ(statusMeanwhile, QStringList{"Status: Logging out - closing the link..."});
    EXPECT_EQ(logInEnabledMeanwhile, 0);
    // Closing the link blocks for up to a second before the wait lets events run: the window
    // shows it is logging out before that.
    EXPECT_TRUE(painted.texts.contains(QStringLiteral("Status: Logging out - closing the link...")))
        << painted.texts.join('|').toStdString();
    EXPECT_EQ(w.lblStatus->text(), QStringLiteral("Status: No user logged in."));
    EXPECT_TRUE(UserDefs::LoggedInUser.isEmpty());
    EXPECT_EQ(IrDAComms::loadedWindow(), nullptr);
    EXPECT_EQ(CommsLinks::irdaLink(), nullptr);
    EXPECT_EQ(Comms::loadedWindow(), nullptr);
    EXPECT_EQ(library.canUnloadNow(), S_OK) << "no stack object, no worker thread";
    EXPECT_TRUE(PortFree(runner->devicePath())) << "the port is closed and no lock of it is left";
    EXPECT_TRUE(w.cmdLogin->isEnabled()) << "the window is usable again";
}

}  // namespace
