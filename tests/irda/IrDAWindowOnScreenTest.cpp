// The IrDA link window grows with "Deb&ug" to show its log: it stays whole on the screen, shown
// when it grows or grown before it is shown.
#include "tests/irda/IrDACommsFixture.h"

#include <QScreen>

#include "platform/Twips.h"

TEST_F(IrDACommsTest, GrowingWithTheLogKeepsTheWindowWholeOnTheScreen) {
    UserDefs::LoggedInUser = QStringLiteral("someone");
    UserDefs::CurrentUserType = QLatin1String(UserDefs::kServiceUser);
    IrDAComms& w = load();
    w.show();
    const QRect screen = w.screen()->availableGeometry();
    ASSERT_GE(screen.height(), platform::Twips(6705)) << "the tall window fits the test screen";
    // The user has put the short window at the bottom of the screen.
    w.move(screen.left(), screen.bottom() + 1 - w.frameGeometry().height());
    for (const bool debug : {true, false, true}) {
        SCOPED_TRACE(debug ? "grown" : "shrunk");
        w.chkDebug->setChecked(debug);
        EXPECT_EQ(w.height(), platform::Twips(debug ? 6705 : 1635));
        EXPECT_TRUE(screen.contains(w.frameGeometry())) << "frame at " << w.frameGeometry().y() << " height "
                                                        << w.frameGeometry().height();
    }

    w.cmdHide->click();
    w.chkDebug->setChecked(false);
    w.move(screen.left(), screen.bottom() + 1 - w.frameGeometry().height());
    w.chkDebug->setChecked(true);
    w.show();
    EXPECT_TRUE(screen.contains(w.frameGeometry()));
}
