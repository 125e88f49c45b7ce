// The alert: its countdown, "Hide", replacing an open alert, and the IrDA link window's alerts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include "app/links/ShowMessageDialog.h"
#include "tests/irda/IrDACommsFixture.h"

namespace {

// Lets a closed alert finish deleting itself.
void deleteClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// What the alert's countdown does when its time is up.
void expire(QTimer* timer) { ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout")); }

// Cases share the one alert that dlgDialogMessage::loaded() hands out. A later ShowMessageDialog
// call reuses an open alert, so one left behind by a case would carry over into the next; TearDown
// therefore closes and deletes it.
class AlertTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (dlgDialogMessage* alert = dlgDialogMessage::loaded()) alert->close();
        // No event loop runs here between steps, so the deferred deletion has to be delivered by
        // hand before the alert is really gone.
        deleteClosed();
    }
    // Null stands for both "no alert exists" and "it exists but is not visible", so a non-null
    // result proves that the alert is on show.
    static dlgDialogMessage* shown() {
        dlgDialogMessage* alert = dlgDialogMessage::loaded();
        return alert && alert->isVisible() ? alert : nullptr;
    }
};

// The interval is (seconds + 1) * 1000 ms: 3 gives 4000, and 32767 gives 32768000. Zero and
// negative seconds start no countdown at all.
TEST_F(AlertTest, ShowsTheTextsAndCountsDownSecondsPlusOne) {
    struct Case {
        int seconds;
        int intervalMs;  // 0: no countdown
    };
    // 40 s and more did not fit the old 16-bit interval.
    const std::vector<Case> cases = {{3, 4000},          {7, 8000},      {10, 11000}, {31, 32000},
                                     {40, 41000},        {32767, 32768000}, {0, 0},    {-5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        ShowMessageDialog(QStringLiteral("Tazmek ZR/ZRT Actuator Connected"), QStringLiteral("ZR Identified"), c.seconds);
        dlgDialogMessage* alert = shown();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->windowTitle(), QStringLiteral("ZR Identified"));
        EXPECT_EQ(alert->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(),
                  QStringLiteral("Tazmek ZR/ZRT Actuator Connected"));
        QTimer* timer = alert->findChild<QTimer*>(QStringLiteral("Timer1"));
        EXPECT_EQ(timer->isActive(), c.intervalMs > 0);
        if (c.intervalMs > 0) {
            EXPECT_EQ(timer->interval(), c.intervalMs);
        }
        EXPECT_FALSE(alert->isModal());
        // Each row needs a new alert; otherwise the timer state of one row could pass for that of
        // the next.
        alert->close();
        deleteClosed();
    }
}

// The timer's timeout signal is fired directly, so the case does not wait out the 4 s that 3
// seconds would take. The QPointer turns null only on deletion, which tells a closed and deleted
// alert from a hidden one.
TEST_F(AlertTest, ClosesAndGoesWhenTheCountdownEnds) {
    ShowMessageDialog(QStringLiteral("Link lost"), QStringLiteral("IrDA"), 3);
    QPointer<dlgDialogMessage> alert = shown();
    ASSERT_TRUE(alert);
    expire(alert->findChild<QTimer*>(QStringLiteral("Timer1")));
    deleteClosed();
    EXPECT_FALSE(alert) << "the alert is closed and deleted, not hidden";

    // The next call brings up a fresh alert.
    ShowMessageDialog(QStringLiteral("Again"), QStringLiteral("IrDA"), 0);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->lblMessage->text(), QStringLiteral("Again"));
}

TEST_F(AlertTest, WithZeroSecondsStaysUntilHide) {
    ShowMessageDialog(QStringLiteral("Failed to Initialise Infrared Link "), QStringLiteral("IrDA Initialisation Failed"),
                      0);
    QPointer<dlgDialogMessage> alert = shown();
    ASSERT_TRUE(alert);
    QTest::qWait(50);  // events run; nothing closes it
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isVisible());

    auto* hide = alert->findChild<QPushButton*>(QStringLiteral("cmdHide"));
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->text(), QStringLiteral("Hide"));
    QTest::mouseClick(hide, Qt::LeftButton);
    deleteClosed();
    EXPECT_FALSE(alert);
}

// All three calls must land on the same object. The 7 s countdown is cancelled by 0, then a call
// with 3 starts it anew at 4000 ms, so nothing of the first interval survives.
TEST_F(AlertTest, ASecondCallReplacesTheTextAndRestartsOrCancelsTheCountdown) {
    ShowMessageDialog(QStringLiteral("first"), QStringLiteral("one"), 7);
    dlgDialogMessage* first = shown();
    ASSERT_NE(first, nullptr);

    ShowMessageDialog(QStringLiteral("second"), QStringLiteral("two"), 0);
    EXPECT_EQ(shown(), first) << "one alert at a time";
    EXPECT_EQ(first->lblMessage->text(), QStringLiteral("second"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("two"));
    EXPECT_FALSE(first->Timer1->isActive()) << "0 cancels the running countdown";

    ShowMessageDialog(QStringLiteral("third"), QStringLiteral("three"), 3);
    EXPECT_EQ(shown(), first);
    EXPECT_TRUE(first->Timer1->isActive());
    EXPECT_EQ(first->Timer1->interval(), 4000);
}

using IrDAAlertTest = IrDACommsTest;

// The alert hook is cleared and the failing stack prepared before load(), because the alert is
// expected as soon as load() returns.
TEST_F(IrDAAlertTest, TheLinkWindowsAlertIsTheSessionAlert) {
    IrDAComms::setAlertHook({});
    prepareStack = [](FakeIrDAStack& s) { s.failInitialise(QStringLiteral("Could not open COM port"), ZandrellIrDA::IRDA_E_FAILED); };
    load();
    dlgDialogMessage* alert = dlgDialogMessage::loaded();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("IrDA Initialisation Failed"));
    EXPECT_EQ(alert->lblMessage->text(), QStringLiteral("Failed to Initialise Infrared Link "));
    EXPECT_FALSE(alert->Timer1->isActive());
    // This case runs on the link window's fixture, so AlertTest's TearDown does not clear up after
    // it.
    alert->close();
    deleteClosed();
}

}  // namespace
