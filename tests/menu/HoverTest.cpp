// The pointer moving over the windows, as the window system delivers it (to the control under the
// pointer, passed on to the window behind only when the control does not take it): the main
// menu's hot images light and go out, and the "Main Menu" links light while the pointer is on them.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "app/common/UserDefs.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/session/frmConnect.h"
#include "app/session/frmMenuPage.h"
#include "platform/Twips.h"
#include "tests/menu/MenuEnvironment.h"
#include "tests/support/MsgBoxRecorder.h"

namespace {

using platform::Twips;

class Hover : public ::testing::Test {
protected:
    void TearDown() override { delete shown.data(); }

    template <class W>
    W* show() {
        auto* window = new W;
        shown = window;
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }

    // The pointer moves to a point of the window: the event goes to the window as the window
    // system hands it over, which gives it to the control under the pointer and passes it on to
    // the controls behind while they do not take it.
    static void movePointer(QWidget* window, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window->windowHandle(), &move);
    }
    static void moveTo(QWidget* window, int xTwips, int yTwips) { movePointer(window, QPoint(Twips(xTwips), Twips(yTwips))); }
    static void moveOnto(QWidget* control) {
        movePointer(control->window(), control->mapTo(control->window(), control->rect().center()));
    }

    MenuEnvironment session;
    MsgBoxRecorder boxes;
    QPointer<QWidget> shown;
};

QList<int> lit(const frmMenuPage& menu) {
    QList<int> on;
    for (int i = 1; i <= 8; ++i)
        if (menu.imgHot[std::size_t(i)]->isVisible()) on << i;
    return on;
}

// The picture's regions (twips from its top left corner, at 3120, 360 in the window) and what
// each lights; a lit image stays lit while the pointer moves on over it.
TEST_F(Hover, EachRegionOfThePictureLightsItsHotImageWhichStaysLitUnderThePointer) {
    frmMenuPage* menu = show<frmMenuPage>();
    struct Case {
        int x, y;  // in the picture
        QList<int> lit;
    };
    const Case cases[] = {
        {1000, 2000, {1, 8}}, {2000, 3000, {2, 8}}, {2000, 5000, {8}},    {5800, 3500, {4, 8}},
        {4000, 3000, {5, 8}}, {3500, 5000, {6, 8}}, {3000, 1000, {7, 8}}, {7400, 2000, {8}},
    };
    for (const Case& c : cases) {
        moveTo(menu, 3120 + c.x, 360 + c.y);
        EXPECT_EQ(lit(*menu), c.lit) << c.x << "," << c.y;
        // A small step on: the pointer is now over the lit image (or still over the picture).
        moveTo(menu, 3120 + c.x + 30, 360 + c.y + 30);
        EXPECT_EQ(lit(*menu), c.lit) << "moved on from " << c.x << "," << c.y;
    }
}

TEST_F(Hover, HotImageFiveHandsOverToFourOnItsRightPart) {
    frmMenuPage* menu = show<frmMenuPage>();
    moveTo(menu, 3120 + 4000, 360 + 3000);
    ASSERT_EQ(lit(*menu), (QList<int>{5, 8}));
    // Over image 5, 2500 twips from its left edge (6600): image 4 lies there.
    moveTo(menu, 6600 + 2500, 3300);
    EXPECT_EQ(lit(*menu), (QList<int>{4, 8}));
}

TEST_F(Hover, LitImagesGoOutOverTheBackgroundTheTitleAndMostButtons) {
    frmMenuPage* menu = show<frmMenuPage>();
    const auto lightOne = [&] {
        moveTo(menu, 3120 + 1000, 360 + 2000);
        ASSERT_EQ(lit(*menu), (QList<int>{1, 8}));
    };
    lightOne();
    moveTo(menu, 2800, 5900);  // the window's background
    EXPECT_EQ(lit(*menu), (QList<int>{8}));
    lightOne();
    moveOnto(menu->lblmenu);
    EXPECT_EQ(lit(*menu), (QList<int>{8})) << "title line";
    for (QPushButton* button : {menu->cmdUserLogin, menu->cmdConfiguration, menu->cmdOptions, menu->cmdDatalogger,
                                menu->cmdMonitor, menu->cmdSoftware, menu->cmdLCSU, menu->cmdTest}) {
        lightOne();
        moveOnto(button);
        EXPECT_EQ(lit(*menu), (QList<int>{8})) << button->objectName().toStdString();
    }
    // The three buttons beside the picture leave the lit image alone.
    for (QPushButton* button : {menu->cmdTorque, menu->cmdDiagnostic, menu->cmdVirtualNamePlate}) {
        lightOne();
        moveOnto(button);
        EXPECT_EQ(lit(*menu), (QList<int>{1, 8})) << button->objectName().toStdString();
    }
}

// The "Main Menu" links light (a yellow square behind the image, the label's red background)
// while the pointer is over the image or the label, and go out over the window's background.
TEST_F(Hover, TheLogInWindowsMainMenuLinkLightsUnderThePointer) {
    frmConnect* window = show<frmConnect>();
    for (QWidget* link : {static_cast<QWidget*>(window->imgMainMenu), static_cast<QWidget*>(window->lblMain)}) {
        moveOnto(link);
        EXPECT_TRUE(window->shpHotSquare->isVisible()) << link->objectName().toStdString();
        EXPECT_TRUE(window->lblMain->autoFillBackground()) << link->objectName().toStdString();
        movePointer(window, QPoint(window->width() / 2, window->height() - 8));
        EXPECT_FALSE(window->shpHotSquare->isVisible());
        EXPECT_FALSE(window->lblMain->autoFillBackground());
    }
}

TEST_F(Hover, TheEepromPagesMainMenuLinkLightsUnderThePointer) {
    UserDefs::LoggedInUser = QStringLiteral("Ann");
    UserDefs::CurrentUserType = QStringLiteral("End User");
    frmSoftware* page = show<frmSoftware>();
    moveOnto(page->imgMainMenu);
    EXPECT_TRUE(page->shpHotSquare->isVisible());
    movePointer(page, QPoint(page->width() / 2, page->height() - 4));
    EXPECT_FALSE(page->shpHotSquare->isVisible());
}

}  // namespace
