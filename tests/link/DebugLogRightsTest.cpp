// The serial link window's comms log follows the session's rights as its "Deb&ug" box does: a
// session without the service tools has the transmitted frames in the log, below the short
// window's edge, but nothing shows them, copies them or clears them: not the text box, not the
// Copy and Clear buttons, not their handlers reached another way (a shortcut of a button below
// the edge). A session with the service tools has all three.
#include <QClipboard>
#include <QGuiApplication>

#include "app/comms/CoreExchange.h"
#include "platform/EventWait.h"
#include "tests/link/SerialLinkWindowBench.h"
#include "tests/support/DebugRightsCases.h"

namespace {

const QString kOnTheClipboard = QStringLiteral("put there before");

class SerialLogRights : public SerialLinkWindowBench {
protected:
    SerialLogRights() : SerialLinkWindowBench(9) {}
    void SetUp() override {
        SerialLinkWindowBench::SetUp();
        // A USB IrDA log-in: the serial link window on the adaptor's port.
        CommDef::LinkMode = 2;
        CommDef::UsbIrdaMode = true;
    }
};

TEST_F(SerialLogRights, OnlyTheServiceToolsShowCopyOrClearTheLog) {
    for (const DebugRightsCase& c : kDebugRightsCases) {
        SCOPED_TRACE(c.type);
        logIn(c.type);
        Comms* w = Comms::window();
        ASSERT_NE(w, nullptr);
        w->show();
        FuncRequest r = MakeRequest(0x0B);
        ASSERT_TRUE(ZRfunc(r));
        ASSERT_TRUE(w->log().text().contains(QStringLiteral("Tx"))) << "transmitted frames are always logged";

        // Shown: drawn within the box's redraw interval for the rights; an activation draws at once.
        if (c.rights) {
            EXPECT_TRUE(platform::PumpEvents(2000, [w] { return !w->txtDecode->toPlainText().isEmpty(); }));
        }
        w->Form_Activate();
        EXPECT_EQ(w->txtDecode->toPlainText().isEmpty(), !c.rights);

        // Copied: by the button, and by its handler however it is reached.
        EXPECT_EQ(w->cmdClipCopy->isEnabled(), c.rights);
        QGuiApplication::clipboard()->setText(kOnTheClipboard);
        w->cmdClipCopy->click();
        w->cmdClipCopy_Click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.rights ? w->log().text() : kOnTheClipboard);

        // Cleared: likewise.
        EXPECT_EQ(w->cmdClear->isEnabled(), c.rights);
        w->cmdClear->click();
        w->cmdClear_Click();
        EXPECT_EQ(w->log().text().isEmpty(), c.rights);

        w->Unload();
        deleteUnloaded();
    }
}

}  // namespace
