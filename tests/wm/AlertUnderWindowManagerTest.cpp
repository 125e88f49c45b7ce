// The alert and a message box under a real window manager (run by tests/run-under-wm.sh: Xvfb and
// openbox). Only the window manager decides which window stands above which, and so whether a
// click of the real pointer reaches the alert's Hide: the stacking order is read from the manager
// (_NET_CLIENT_LIST_STACKING) and the clicks are the X server's own pointer (xdotool).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

#include "app/links/ShowMessageDialog.h"
#include "platform/MsgBox.h"
#include "tests/wm/XCommand.h"

namespace {

using platform::MsgResult;

// Generous: the bound only ends a wait that would never end; the conditions end it at once.
constexpr int kSettleMs = 20000;

// The managed windows from bottom to top, as the window manager stacks them.
std::vector<WId> stacking() {
    std::vector<WId> order;
    const QString out = RunXCommand(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = id.globalMatch(out.section(QLatin1Char('#'), 1)); it.hasNext();)
        order.push_back(it.next().captured().toULongLong(nullptr, 16));
    return order;
}

// Whether the window manager stacks `upper` above `lower`, both on view.
bool stacksAbove(const QWidget* upper, const QWidget* lower) {
    const std::vector<WId> order = stacking();
    const auto up = std::find(order.begin(), order.end(), upper->winId());
    const auto low = std::find(order.begin(), order.end(), lower->winId());
    return up != order.end() && low != order.end() && up > low;
}

// A press and release of the real pointer at `at` inside the widget, at the place the X server has
// its window now: the click goes to whatever window the user sees there. The server takes the
// pointer's move before the press. (Not --sync: it waits for a motion that never comes when the
// pointer is there already.)
void realClick(const QWidget* widget, QPoint at) {
    at = widget->mapTo(widget->window(), at);
    RunXCommand(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                    QString::number(widget->window()->winId()), QString::number(at.x()),
                                    QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}
void realClick(const QAbstractButton* button) { realClick(button, button->rect().center()); }

// The alert stands above the page and, with a box up, beside the box: its frame clear of the box's.
// When it does not, what it does instead.
bool standsInReach(const QPointer<dlgDialogMessage>& alert, const QWidget& page, const QWidget* box) {
    const auto stands = [&] {
        return alert && alert->isVisible() && stacksAbove(alert, &page) &&
               (!box || !alert->frameGeometry().intersects(box->frameGeometry()));
    };
    if (QTest::qWaitFor(stands, kSettleMs)) return true;
    if (!alert || !alert->isVisible()) {
        ADD_FAILURE() << "the alert is not on view";
        return false;
    }
    QStringList order;
    for (const WId w : stacking())
        order << (w == alert->winId() ? QStringLiteral("alert") : w == page.winId() ? QStringLiteral("page")
                  : box && w == box->winId() ? QStringLiteral("box") : QString::number(w, 16));
    const auto text = [](const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
    ADD_FAILURE() << "stacked (bottom to top): " << order.join(' ').toStdString() << "; alert's frame "
                  << text(alert->frameGeometry()).toStdString()
                  << (box ? "; box's frame " + text(box->frameGeometry()).toStdString() : std::string());
    return false;
}

// Where the alert's frame stands once it has stopped moving (read a few times, a quarter second
// apart, until two reads agree).
QPoint settledAt(const QPointer<dlgDialogMessage>& alert) {
    QPoint last = alert ? alert->frameGeometry().topLeft() : QPoint();
    QTest::qWaitFor(
        [&] {
            QTest::qWait(250);
            const QPoint now = alert ? alert->frameGeometry().topLeft() : QPoint();
            return std::exchange(last, now) == now;
        },
        kSettleMs);
    return last;
}

bool closes(const QPointer<dlgDialogMessage>& alert) {
    return QTest::qWaitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !alert;
        },
        kSettleMs);
}

class AlertUnderWindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setMsgBoxHook({});  // the real box, as the program shows it
        page.setWindowTitle(QStringLiteral("Configuration"));
        page.resize(640, 420);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            page.move(screen->availableGeometry().center() - page.rect().center());
        page.show();
        page.raise();
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page, kSettleMs));
    }
    void TearDown() override {
        if (dlgDialogMessage* alert = dlgDialogMessage::loaded()) alert->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget page;  // the page the user works in
};

TEST_F(AlertUnderWindowManagerTest, StandsAbovePageBesideTheBoxAndARealClickReachesItsHide) {
    struct Case {
        const char* name;
        bool alertFirst;       // the alert was up before the box came
        bool hideWhileBoxUp;   // Hide pressed while the box waits; else the box is answered first
    };
    const Case cases[] = {
        {"box up, then the alert; Hide while the box waits", false, true},
        {"alert up, then the box; Hide while the box waits", true, true},
        {"box up, then the alert; box answered, then Hide", false, false},
        {"alert up, then the box; box answered, then Hide", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();  // no alert of the case before
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page, kSettleMs));
        const QString message = QStringLiteral("Infrared Beam Interrupted...");
        QPointer<dlgDialogMessage> alert;
        if (c.alertFirst) {
            ShowMessageDialog(message, QStringLiteral("IrDA Problem?"), 0);
            alert = dlgDialogMessage::loaded();
            ASSERT_TRUE(alert);
            ASSERT_TRUE(standsInReach(alert, page, nullptr)) << "the alert came up under the page";
        }

        bool boxAnswered = false;
        QPoint besideTheBox;
        QTimer::singleShot(0, [&] {
            QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no message box waits for the user";
                return;
            }
            if (!QTest::qWaitForWindowExposed(box, kSettleMs)) ADD_FAILURE() << "the box never showed";
            if (!c.alertFirst) {
                ShowMessageDialog(message, QStringLiteral("IrDA Problem?"), 0);
                alert = dlgDialogMessage::loaded();
            }
            EXPECT_TRUE(standsInReach(alert, page, box)) << "the alert is under the page or over the box";
            // Where the alert stands by the box once both have settled: the window manager frames
            // the box a moment after it shows, and the alert then keeps clear of the frame.
            if (alert && box && !c.hideWhileBoxUp) {
                QTest::qWaitFor([&] { return !box || box->frameGeometry() != box->geometry(); }, kSettleMs);
                besideTheBox = settledAt(alert);
            }
            if (alert && c.hideWhileBoxUp) {
                realClick(alert->cmdHide);
                EXPECT_TRUE(closes(alert)) << "a click on Hide did not reach the alert while the box waits";
            }
            if (box) {
                realClick(box->button(QMessageBox::Ok));
                boxAnswered = QTest::qWaitFor([&] { return !box || !box->isVisible(); }, kSettleMs);
            }
            if (box && box->isVisible()) {
                const auto text = [](const QRect& r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString(); };
                const QAbstractButton* ok = box->button(QMessageBox::Ok);
                ADD_FAILURE() << "a click on OK did not answer the box; box " << text(box->frameGeometry()) << " OK at "
                              << text(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size()))
                              << (alert ? "; alert " + text(alert->frameGeometry()) : std::string("; no alert"))
                              << " active " << (QApplication::activeWindow() == box ? "box" : "other");
                box->reject();
            }
        });
        const MsgResult answer = platform::MsgBox(QStringLiteral("Settings Not Sent"));
        EXPECT_TRUE(boxAnswered);
        EXPECT_EQ(answer, MsgResult::Ok);
        if (c.hideWhileBoxUp) continue;

        // The box is answered: the alert stays on view above the page, where it stood, and its Hide
        // takes a click.
        ASSERT_TRUE(alert) << "the alert went with the box";
        // Once it has been shown again on its own (the box's going is handled a moment later).
        const QPoint standsAlone = settledAt(alert);
        EXPECT_TRUE(standsInReach(alert, page, nullptr)) << "the alert fell under the page when the box went";
        ASSERT_TRUE(alert);
        // Within a frame border's width: it may still have been settling by the box when it was read.
        EXPECT_LE((standsAlone - besideTheBox).manhattanLength(), 4)
            << "the alert moved when the box went";
        realClick(alert->cmdHide);
        EXPECT_TRUE(closes(alert)) << "a click on Hide did not reach the alert after the box went";
    }
}

}  // namespace
