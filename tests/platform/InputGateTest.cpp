// The input gate of event-running waits: input to the windows open when a wait began is refused
// until it ends; windows opened during the wait, controls kept usable, and the window a wait on
// the user leaves usable take input as usual.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QPushButton>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/EventWait.h"
#include "platform/InputGate.h"

namespace {

// A window with one button that counts its clicks.
struct CountingWindow {
    CountingWindow() : window(std::make_unique<QWidget>()), button(new QPushButton(QStringLiteral("Go"), window.get())) {
        button->setGeometry(10, 10, 80, 30);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window->resize(200, 100);
        window->show();
    }
    std::unique_ptr<QWidget> window;
    QPushButton* button;
    int clicks = 0;
};

// Runs `during` inside a short event-running wait (as the first event the wait handles) and
// returns the wait depth that `during` saw.
int insideAWait(const std::function<void()>& during, int depthAtStart = 0) {
    int depthSeen = -1;
    bool done = false;
    QTimer::singleShot(0, [&] {
        depthSeen = platform::WaitDepth();
        during();
        done = true;
    });
    platform::PumpEvents(5000, [&] { return done; });
    EXPECT_EQ(platform::WaitDepth(), depthAtStart);
    return depthSeen;
}

TEST(InputGate, AClickOnAWindowOpenBeforeTheWaitIsRefusedUntilTheWaitEnds) {
    CountingWindow before;
    std::unique_ptr<CountingWindow> during;
    const int depth = insideAWait([&] {
        QTest::mouseClick(before.button, Qt::LeftButton);
        QTest::keyClick(before.button, Qt::Key_Space);
        during = std::make_unique<CountingWindow>();
        QTest::mouseClick(during->button, Qt::LeftButton);
    });
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(before.clicks, 0) << "neither the mouse nor the keyboard starts a second command";
    EXPECT_EQ(during->clicks, 1) << "a window opened during the wait (a message, a dialog) works";

    QTest::mouseClick(before.button, Qt::LeftButton);
    EXPECT_EQ(before.clicks, 1) << "after the wait the window works again";
}

TEST(InputGate, ControlsKeptUsableWorkDuringWaitsUntilTheMarkIsTakenAway) {
    CountingWindow loop;
    platform::KeepUsableInWaits(loop.button);
    insideAWait([&] { QTest::mouseClick(loop.button, Qt::LeftButton); });
    EXPECT_EQ(loop.clicks, 1);

    platform::KeepUsableInWaits(loop.button, false);
    insideAWait([&] { QTest::mouseClick(loop.button, Qt::LeftButton); });
    EXPECT_EQ(loop.clicks, 1);
}

TEST(InputGate, AReleaseEndsWhatItsPressBeganButNotARefusedPress) {
    CountingWindow w;
    // Pressed before the wait, released in it: the click that began before the wait completes.
    QTest::mousePress(w.button, Qt::LeftButton);
    insideAWait([&] { QTest::mouseRelease(w.button, Qt::LeftButton); });
    EXPECT_EQ(w.clicks, 1);

    // Pressed in the wait (refused), released after it: no click either.
    insideAWait([&] { QTest::mousePress(w.button, Qt::LeftButton); });
    QTest::mouseRelease(w.button, Qt::LeftButton);
    EXPECT_EQ(w.clicks, 1);
    EXPECT_FALSE(w.button->isDown());
}

TEST(InputGate, TheUsersCloseIsRefusedTheProgramsOwnIsNot) {
    CountingWindow w;
    insideAWait([&] {
        // What the window system sends for the close box.
        QCloseEvent userClose;
        QSpontaneKeyEvent::setSpontaneous(&userClose);
        userClose.setAccepted(true);
        QCoreApplication::instance()->notify(w.window.get(), &userClose);
        EXPECT_FALSE(userClose.isAccepted());
    });
    EXPECT_TRUE(w.window->isVisible());
    insideAWait([&] { w.window->close(); });
    EXPECT_FALSE(w.window->isVisible());
}

TEST(InputGate, AWaitOnTheUserLeavesOneWindowUsableButNotInTheWaitsNestedInIt) {
    CountingWindow panel;
    CountingWindow caller;
    int nestedDepth = -1;
    int clicksInNested = -1;
    {
        const platform::UsableInNextWait dialling(panel.window.get());
        insideAWait([&] {
            QTest::mouseClick(panel.button, Qt::LeftButton);
            QTest::mouseClick(caller.button, Qt::LeftButton);
            // The panel's own command waits in turn: a second click on the panel is refused there.
            nestedDepth = insideAWait(
                [&] {
                    QTest::mouseClick(panel.button, Qt::LeftButton);
                    clicksInNested = panel.clicks;
                },
                1);
        });
    }
    EXPECT_EQ(panel.clicks, 1);
    EXPECT_EQ(caller.clicks, 0);
    EXPECT_EQ(nestedDepth, 2);
    EXPECT_EQ(clicksInNested, 1);

    // The allowance ends with its scope.
    insideAWait([&] { QTest::mouseClick(panel.button, Qt::LeftButton); });
    EXPECT_EQ(panel.clicks, 1);
}

}  // namespace
