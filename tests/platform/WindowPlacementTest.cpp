// Placing a window in a corner of the screen where it covers no open window, or beside another.
#include <gtest/gtest.h>

#include "platform/WindowPlacement.h"

namespace {

using platform::Corner;

// Gives the top left of the window's inside, not of its frame, so a frame shifts the result by its
// margins. In the bottom right of a 1366 by 768 screen a 600 by 173 panel goes to 1366 - 600 = 766
// and 768 - 173 = 595.
TEST(ClearCorner, TheFirstCornerInOrderThatCoversNothingOrElseTheLeastCovered) {
    const QRect screen(0, 0, 1366, 768);
    const QSize panel(600, 173);
    const QRect page(0, 0, 1080, 728);  // the configuration page at the top left
    const std::vector<Corner> bottomRightFirst{Corner::BottomRight, Corner::BottomLeft, Corner::TopRight, Corner::TopLeft};
    struct Case {
        const char* name;
        QRect area;
        QSize size;
        std::vector<QRect> occupied;
        std::vector<Corner> order;
        QPoint expected;
        // Last in the struct so that unframed cases can leave it out; its margins are then all
        // zero.
        QMargins frame;  // the window manager's frame round the window
    };
    // With the page open every corner overlaps it: bottom right by 314 x 133 pixels, top right by
    // 314 x 173, bottom left by 600 x 133 and top left by 600 x 173, so bottom right wins. In the
    // last case the top right frame would begin at 1280 - 678 - 2 = 600, over the window's last
    // two columns, 600 and 601.
    const Case cases[] = {
        {"nothing open: the first corner", screen, panel, {}, bottomRightFirst, {766, 595}},
        {"the first corner is covered: the next that is not", screen, panel, {QRect(700, 500, 666, 268)},
         bottomRightFirst, {0, 595}},
        {"every corner covered: the least covered", screen, panel, {page}, bottomRightFirst, {766, 595}},
        {"a wide screen leaves the page clear", QRect(0, 0, 1920, 1080), panel, {page}, bottomRightFirst, {1320, 907}},
        {"an area that does not start at zero", QRect(100, 50, 1000, 700), QSize(200, 100), {}, {Corner::TopRight},
         {900, 50}},
        {"a window larger than the area keeps its top left in view", QRect(0, 0, 800, 600), QSize(1080, 728), {},
         {Corner::BottomRight}, {0, 0}},
        // The frame is what stands in the corner: the inside goes below its title bar and inside
        // its borders, and the frame is what must cover nothing.
        {"framed, the panel in the top left: the frame in the top right, its title bar on the screen",
         QRect(0, 0, 1280, 1024), QSize(660, 500), {QRect(0, 0, 602, 579)},
         {Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight}, {619, 20}, {1, 20, 1, 1}},
        {"framed with a handle at the bottom: the frame's bottom on the screen's", QRect(0, 0, 1280, 1024),
         panel, {}, bottomRightFirst, {679, 846}, {1, 20, 1, 5}},
        {"framed: a corner whose frame would touch an open window is passed over", QRect(0, 0, 1280, 1024),
         QSize(678, 300), {QRect(0, 0, 602, 579)}, {Corner::TopRight, Corner::BottomLeft}, {1, 723}, {1, 20, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = platform::ClearCorner(c.area, c.size, c.occupied, c.order, c.frame);
        EXPECT_EQ(at, c.expected);
        // A window larger than the area cannot lie whole on it, so for that case only the expected
        // point is checked.
        if (c.size.width() <= c.area.width() && c.size.height() <= c.area.height())
            EXPECT_TRUE(c.area.contains(QRect(at, c.size).marginsAdded(c.frame)));
    }
}

// The 8 passed below is the gap kept between the windows. Under a window at y 284 and 200 high the
// alert goes to 284 + 200 + 8 = 492.
TEST(BesideWindow, BelowAboveRightOrLeftOfTheOtherWholeOnTheAreaOrElseTheLeastCovering) {
    const QRect screen(0, 0, 1024, 768);
    const QSize alert(310, 100);
    struct Case {
        const char* name;
        QRect area;
        QRect other;
        QPoint expected;
    };
    // Centring counts from the middle pixel, rounded down: (312 + 711) / 2 = 511, less half of
    // 310, gives 356. In the fifth case the right side would start at 720 and end 6 pixels past
    // the screen; moved back to 714 it still clears the other window, whose last column is 711.
    const Case cases[] = {
        {"room below: below, centred under it", screen, QRect(312, 284, 400, 200), {356, 492}},
        {"no room below: above", screen, QRect(312, 600, 400, 150), {356, 492}},
        {"as tall as the screen: to its right", screen, QRect(312, 0, 380, 768), {700, 333}},
        {"tall at the right edge: to its left", screen, QRect(600, 0, 424, 768), {282, 333}},
        {"to the right, moved back onto the area without touching it", screen, QRect(312, 0, 400, 768), {714, 333}},
        {"the whole screen: the first place, kept on the area", screen, screen, {356, 668}},
        {"an area that does not start at zero", QRect(100, 50, 800, 600), QRect(300, 60, 400, 100), {344, 168}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = platform::BesideWindow(c.area, alert, c.other, 8);
        EXPECT_EQ(at, c.expected);
        // Needs no size guard, as the alert is smaller than each area in the table.
        EXPECT_TRUE(c.area.contains(QRect(at, alert)));
    }
}

}  // namespace
