// The serial link window grows with "Deb&ug" to show its log and shrinks back without it: each
// time it stays whole on the screen, wherever its first showing put it.
#include <QScreen>

#include "platform/Twips.h"
#include "tests/link/SerialLinkWindowBench.h"

namespace {

class GrowingSerialWindow : public SerialLinkWindowBench {
protected:
    GrowingSerialWindow() : SerialLinkWindowBench(8) {}
    void SetUp() override {
        SerialLinkWindowBench::SetUp();
        logIn(UserDefs::kServiceUser);  // a session with the debug log
    }
};

TEST_F(GrowingSerialWindow, GrowingWithTheLogAndShrinkingBackKeepItWholeOnTheScreen) {
    Comms* w = Comms::window();
    ASSERT_NE(w, nullptr);
    w->show();
    const QRect screen = w->screen()->availableGeometry();
    ASSERT_GE(screen.height(), platform::Twips(8370)) << "the tall window fits the test screen";
    // Placed at its short height in the bottom right-hand corner.
    EXPECT_EQ(w->frameGeometry().bottom(), screen.bottom());
    for (const bool debug : {true, false, true}) {
        SCOPED_TRACE(debug ? "grown" : "shrunk");
        w->chkDebug->setChecked(debug);
        EXPECT_EQ(w->height(), platform::Twips(debug ? 8370 : 2600));
        EXPECT_TRUE(screen.contains(w->frameGeometry())) << "frame at " << w->frameGeometry().y() << " height "
                                                         << w->frameGeometry().height();
    }

    // Grown while hidden: whole again when it is shown.
    w->hide();
    w->chkDebug->setChecked(false);
    w->move(screen.right() + 1 - w->frameGeometry().width(), screen.bottom() + 1 - w->frameGeometry().height());
    w->chkDebug->setChecked(true);
    w->show();
    EXPECT_TRUE(screen.contains(w->frameGeometry()));
}

}  // namespace
