// Keeping a window whole on the screen when it grows: moved as little as it can be.
#include <gtest/gtest.h>

#include "platform/WindowPlacement.h"

namespace {

TEST(WholeInside, MovesAWindowBackOntoTheAreaAsLittleAsItCan) {
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        const char* name;
        QRect area;
        QRect inside;
        QPoint expected;
        QMargins frame;  // the window manager's frame round the window
    };
    const Case cases[] = {
        {"inside: stays", screen, QRect(100, 200, 600, 558), {100, 200}},
        // The panel placed at the bottom right at its short height, then grown with its log.
        {"grown below the bottom: up by the overhang", screen, QRect(680, 851, 600, 558), {680, 466}},
        {"past the right edge: left by the overhang", screen, QRect(900, 10, 600, 173), {680, 10}},
        {"past the top and left edges: to them", screen, QRect(-30, -5, 600, 173), {0, 0}},
        {"an area that does not start at zero", QRect(100, 50, 1000, 700), QRect(900, 600, 300, 200), {800, 550}},
        {"larger than the area: its top left in view", QRect(0, 0, 800, 600), QRect(300, 300, 1080, 728), {0, 0}},
        // The frame is what must be on the area: a title bar above the top, a handle below the bottom.
        {"framed, its inside at the top: down by the title bar", screen, QRect(619, 0, 660, 500), {619, 20},
         {1, 20, 1, 1}},
        {"framed, its inside at the bottom: up by the handle", screen, QRect(679, 851, 600, 173), {679, 846},
         {1, 20, 1, 5}},
        {"framed, larger than the area: its title bar in view", QRect(0, 0, 800, 600), QRect(300, 300, 1080, 728),
         {1, 20}, {1, 20, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::WholeInside(c.area, c.inside, c.frame), c.expected);
    }
}

}  // namespace
