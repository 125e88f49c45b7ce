// The IrDA link window's comms log follows the session's rights as its "Deb&ug" box does: for a
// session without the service tools nothing shows, copies or clears it (the text box, the Copy and
// Clear buttons, their handlers however reached); for a session with them all three do.
#include <QClipboard>
#include <QGuiApplication>

#include "tests/irda/IrDACommsFixture.h"
#include "tests/support/DebugRightsCases.h"

TEST_F(IrDACommsTest, OnlyTheServiceToolsShowCopyOrClearTheLog) {
    const QString onTheClipboard = QStringLiteral("put there before");
    for (const DebugRightsCase& c : kDebugRightsCases) {
        SCOPED_TRACE(c.type);
        UserDefs::CurrentUserType = QLatin1String(c.type);
        UserDefs::LoggedInUser = UserDefs::CurrentUserType.isEmpty() ? QString() : QStringLiteral("someone");
        IrDAComms& w = load();
        w.show();
        w.commsLog().AppendText(QStringLiteral("a frame sent"));

        // Shown: drawn within the box's redraw interval for the rights; an activation draws at once.
        if (c.rights) {
            EXPECT_TRUE(settle([&w] { return w.txtDecode->toPlainText().contains(QStringLiteral("a frame sent")); }));
        }
        w.Form_Activate();
        EXPECT_EQ(w.txtDecode->toPlainText().contains(QStringLiteral("a frame sent")), c.rights);
        EXPECT_EQ(w.txtDecode->toPlainText().isEmpty(), !c.rights);

        // Copied: by the button, and by its handler however it is reached.
        EXPECT_EQ(w.cmdClipCopy->isEnabled(), c.rights);
        QGuiApplication::clipboard()->setText(onTheClipboard);
        w.cmdClipCopy->click();
        w.cmdClipCopy_Click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.rights ? w.commsLog().text() : onTheClipboard);

        // Cleared: likewise.
        EXPECT_EQ(w.cmdClear->isEnabled(), c.rights);
        w.cmdClear->click();
        w.cmdClear_Click();
        EXPECT_EQ(w.commsLog().text().isEmpty(), c.rights);
    }
}
