// The alert while a message box waits for the user: a real box, shown by the program's own
// message-box path with its event loop running, and clicks delivered through the windows, so
// that the box's refusal of input to other windows applies as it does for the user.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "app/links/ShowMessageDialog.h"
#include "platform/MsgBox.h"

namespace {

using platform::MsgResult;

// A click as the window system delivers it: to the button's window, which a modal box may refuse.
void clickThroughWindow(QAbstractButton* button) {
    QWidget* window = button->window();
    ASSERT_NE(window->windowHandle(), nullptr);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, button->mapTo(window, button->rect().center()));
}

QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// What the user reads and presses on the box.
std::vector<QRect> textAndButtons(QMessageBox* box) {
    std::vector<QRect> parts;
    if (auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) parts.push_back(onScreen(text));
    for (QAbstractButton* b : box->buttons()) parts.push_back(onScreen(b));
    return parts;
}

bool clearOf(const QRect& frame, const std::vector<QRect>& parts) {
    for (const QRect& r : parts)
        if (frame.intersects(r)) return false;
    return true;
}

// Whether the alert comes to stand clear of the box's text and buttons, once the events pending
// have run.
bool comesClearOf(const QPointer<dlgDialogMessage>& alert, QMessageBox* box) {
    const std::vector<QRect> parts = textAndButtons(box);
    return QTest::qWaitFor([&] { return alert && clearOf(alert->frameGeometry(), parts); }, 1000);
}

// Runs `whileUp` once the program's message box is up and waiting; whatever happens in it, the box
// is answered afterwards. The box's answer.
MsgResult withBoxUp(const std::function<void(QMessageBox*)>& whileUp,
                    const QString& text = QStringLiteral("Failed fetching configuration from actuator - Error: 0")) {
    QTimer::singleShot(0, [whileUp] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box waits for the user";
            return;
        }
        QPointer<QMessageBox> guard = box;
        whileUp(box);
        if (guard && guard->isVisible()) {
            ADD_FAILURE() << "the box was still waiting";
            guard->reject();
        }
    });
    return platform::MsgBox(text);
}

class AlertOverModalBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setMsgBoxHook({});  // the real box, as the program shows it
        platform::NextUserAction();
        page.setWindowTitle(QStringLiteral("Configuration"));
        page.resize(640, 420);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            page.move(screen->availableGeometry().center() - page.rect().center());
        page.show();
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    }
    void TearDown() override { closeAlert(); }

    static void closeAlert() {
        if (dlgDialogMessage* alert = dlgDialogMessage::loaded()) alert->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Each case starts with no alert and the page active, whatever the case before left.
    void freshStart() {
        closeAlert();
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    }

    QWidget page;  // the page the user works in
};

enum class WhileBoxUp { PressHide, CountdownEnds, AnswerTheBoxFirst };

TEST_F(AlertOverModalBoxTest, StandsClearOfTheBoxAndItsHideWorksWhileTheBoxWaits) {
    struct Case {
        const char* name;
        bool alertFirst;   // the alert was up before the box came
        bool alertActive;  // ... and the user had clicked into it
        int seconds;
        WhileBoxUp action;
    };
    const Case cases[] = {
        {"box up, then an alert that stays until Hide; Hide pressed", false, false, 0, WhileBoxUp::PressHide},
        {"box up, then a counting alert; Hide pressed", false, false, 10, WhileBoxUp::PressHide},
        {"box up, then an alert that stays until Hide; box answered", false, false, 0, WhileBoxUp::AnswerTheBoxFirst},
        {"box up, then a counting alert; box answered", false, false, 7, WhileBoxUp::AnswerTheBoxFirst},
        {"box up, then a counting alert that ends", false, false, 10, WhileBoxUp::CountdownEnds},
        {"alert up, then the box; Hide pressed", true, false, 0, WhileBoxUp::PressHide},
        {"counting alert up, then the box; box answered", true, false, 10, WhileBoxUp::AnswerTheBoxFirst},
        {"alert the user clicked into, then the box; Hide pressed", true, true, 0, WhileBoxUp::PressHide},
        {"counting alert the user clicked into, then the box; it ends", true, true, 7, WhileBoxUp::CountdownEnds},
        {"alert the user clicked into, then the box; box answered", true, true, 0, WhileBoxUp::AnswerTheBoxFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        const QString message = QStringLiteral("Infrared Beam Interrupted...");
        QPointer<dlgDialogMessage> alert;
        if (c.alertFirst) {
            ShowMessageDialog(message, QStringLiteral("IrDA Problem?"), c.seconds);
            alert = dlgDialogMessage::loaded();
            ASSERT_TRUE(alert);
            if (c.alertActive) {
                alert->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(alert.data()));
            }
        }

        bool boxStillUp = false;
        const MsgResult answer = withBoxUp([&](QMessageBox* box) {
            if (!c.alertFirst) {
                ShowMessageDialog(message, QStringLiteral("IrDA Problem?"), c.seconds);
                alert = dlgDialogMessage::loaded();
            }
            ASSERT_TRUE(alert);
            ASSERT_TRUE(alert->isVisible());
            EXPECT_EQ(alert->lblMessage->text(), message);

            // The box's text and buttons stay in view, and the alert stays on the screen.
            ASSERT_GE(textAndButtons(box).size(), 2u);
            EXPECT_TRUE(comesClearOf(alert, box)) << "the alert covers the box";
            ASSERT_TRUE(alert);
            EXPECT_TRUE(alert->screen()->availableGeometry().contains(alert->frameGeometry()));

            switch (c.action) {
            case WhileBoxUp::PressHide:
                clickThroughWindow(alert->cmdHide);
                EXPECT_TRUE(!alert || !alert->isVisible()) << "Hide did nothing while the box waits";
                break;
            case WhileBoxUp::CountdownEnds:
                ASSERT_TRUE(alert->Timer1->isActive());
                ASSERT_TRUE(QMetaObject::invokeMethod(alert->Timer1, "timeout"));
                QTest::qWait(20);  // a closed window goes; the box must not go with it
                EXPECT_TRUE(!alert || !alert->isVisible());
                break;
            case WhileBoxUp::AnswerTheBoxFirst: break;
            }
            boxStillUp = box->isVisible();
            if (boxStillUp) clickThroughWindow(box->button(QMessageBox::Ok));
        });
        EXPECT_TRUE(boxStillUp) << "the box went before the user answered it";
        EXPECT_EQ(answer, MsgResult::Ok);

        if (c.action != WhileBoxUp::AnswerTheBoxFirst) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(alert) << "closed and deleted";
            continue;
        }
        // The alert outlives the box, its countdown (or its wait for Hide) going on, and now its
        // Hide takes the click with no box up.
        QTest::qWait(20);
        ASSERT_TRUE(alert) << "the alert went with the box";
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->Timer1->isActive(), c.seconds > 0);
        clickThroughWindow(alert->cmdHide);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(alert) << "Hide closes the alert once the box is answered";
    }
}

// A box shown while another waits: the alert stands by the top one, then by the one beneath once
// the top one is answered, and its Hide works all along.
TEST_F(AlertOverModalBoxTest, StandsByTheBoxBeneathOnceTheTopBoxIsAnswered) {
    QPointer<dlgDialogMessage> alert;
    bool hiddenByTheLowerBox = false;
    const MsgResult lowerAnswer = withBoxUp(
        [&](QMessageBox* lower) {
            const MsgResult topAnswer = withBoxUp([&](QMessageBox* top) {
                const QString caption = QStringLiteral("IrDA Problem?");
                ShowMessageDialog(QStringLiteral("Warning - Infrared Link Disconnected"), caption, 0);
                alert = dlgDialogMessage::loaded();
                EXPECT_TRUE(comesClearOf(alert, top)) << "the alert covers the top box";
                clickThroughWindow(top->button(QMessageBox::Ok));
            });
            EXPECT_EQ(topAnswer, MsgResult::Ok);
            ASSERT_TRUE(alert) << "the alert went with the top box";
            EXPECT_TRUE(comesClearOf(alert, lower)) << "the alert covers the box beneath";
            ASSERT_TRUE(alert);
            clickThroughWindow(alert->cmdHide);
            hiddenByTheLowerBox = !alert || !alert->isVisible();
            clickThroughWindow(lower->button(QMessageBox::Ok));
        },
        QStringLiteral("Error 2202: Called new ZRfunc while 'datawaiting'"));
    EXPECT_EQ(lowerAnswer, MsgResult::Ok);
    EXPECT_TRUE(hiddenByTheLowerBox) << "Hide did nothing while the box beneath waits";
}

}  // namespace
