// Keeping a window whole on the screen when it grows: moved as little as it can be.
#include <gtest/gtest.h>

#include "platform/WindowPlacement.h"

namespace {

TEST(WholeInside, MovesAWindowBackOntoTheAreaAsLittleAsItCan) {
    const QRect screen(0, 0, 1280, 1024);
    struct Case {
        const char* name;
        QRect area;
        QRect frame;
        QPoint expected;
    };
    const Case cases[] = {
        {"inside: stays", screen, QRect(100, 200, 600, 558), {100, 200}},
        // The panel placed at the bottom right at its short height, then grown with its log.
        {"grown below the bottom: up by the overhang", screen, QRect(680, 851, 600, 558), {680, 466}},
        {"past the right edge: left by the overhang", screen, QRect(900, 10, 600, 173), {680, 10}},
        {"past the top and left edges: to them", screen, QRect(-30, -5, 600, 173), {0, 0}},
        {"an area that does not start at zero", QRect(100, 50, 1000, 700), QRect(900, 600, 300, 200), {800, 550}},
        {"larger than the area: its top left in view", QRect(0, 0, 800, 600), QRect(300, 300, 1080, 728), {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::WholeInside(c.area, c.frame), c.expected);
    }
}

}  // namespace
