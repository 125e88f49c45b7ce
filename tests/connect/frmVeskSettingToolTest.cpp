// What the log-in relies on of the setting-tool explorer: disabled under the hourglass until the
// tool's status is read, the reading and its failure message, and the unload that takes the
// program off-line.
#include "tests/connect/ConnectFixture.h"

#include "app/common/OptionDefs.h"
#include "app/pages/settingtool/frmVeskSettingTool.h"
#include "platform/PortMap.h"
#include "sim/SettingToolSim.h"
#include "tests/support/MemoryLink.h"

namespace {

// QApplication::overrideCursor() returns null when no override is set, so the pointer is tested
// before its shape is read.
bool hourglass() { return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor; }

// Sets link mode 2 and has the serial link factory hand out the in-memory link to the simulated
// tool, so a reading needs no hardware.
class ExplorerTest : public ConnectTest {
protected:
    void SetUp() override {
        ConnectTest::SetUp();
        CommDef::LinkMode = 2;
        CommDef::ConnectMode = 2;
        CommsLinks::setSerialLinkFactory([this]() -> LinkTransport* { return &link; });
    }
    // Runs before the fixture's members are destroyed, so the links are reset while the link given
    // out by the factory still exists. Override cursors stack, so they are popped until none is
    // left to leak into the next test.
    void TearDown() override {
        CommsLinks::reset();
        ConnectTest::TearDown();
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
    sim::SettingToolSim tool;
    // Must stay declared after tool: members are built in declaration order and this one takes a
    // reference to it.
    MemoryLink link{tool};
};

TEST_F(ExplorerTest, ItWaitsDisabledUntilTheToolHasBeenRead) {
    frmVeskSettingTool explorer;
    EXPECT_EQ(explorer.windowTitle(), QStringLiteral("Tunewand Explorer"));
    EXPECT_FALSE(explorer.cmdRefresh->isEnabled());
    EXPECT_TRUE(explorer.cmdExit->isEnabled()) << "Exit works before the tool has been read";
    EXPECT_TRUE(hourglass());

    // Called directly as a slot, which works although the button is still disabled; the reading
    // has finished by the time it returns.
    explorer.cmdRefresh_Click();
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_TRUE(explorer.cmdRefresh->isEnabled());
    EXPECT_TRUE(explorer.cmdExit->isEnabled());
    EXPECT_FALSE(hourglass());
    EXPECT_EQ(OptionDefs::ToolVersion.size(), 4);
}

TEST_F(ExplorerTest, AFailedReadingIsReportedAndEndsEnabled) {
    tool.faults().silentAlways = true;
    frmVeskSettingTool explorer;
    explorer.cmdRefresh_Click();
    // Comparing the whole list also proves that no second box appeared.
    EXPECT_EQ(boxes.texts(), QStringList{"Communications Error - Check link to Setting Tool"});
    EXPECT_TRUE(explorer.cmdRefresh->isEnabled());
    EXPECT_FALSE(hourglass());
    EXPECT_EQ(tool.requestLog().size(), 1) << "the reading stops at the first failed request";
}

struct UnloadCase {
    const char* name;
    int linkMode;
    bool usb;
    bool irdaUnloaded;
    bool serialUnloaded;
};

TEST_F(ExplorerTest, ClosingItGoesOffLineAndUnloadsTheLinkThatServedTheTool) {
    const UnloadCase cases[] = {
        {"serial IrDA (its link window takes the serial one with it)", 1, false, true, true},
        {"USB IrDA", 2, true, false, true},
        {"modem", 2, false, false, false},
    };
    PageOpenFlags::MenuPageOpen = true;
    platform::setDevicePathForPort(4, env.filePath(QStringLiteral("no-such-port")));
    CommDef::ConnectChan = 4;
    Comms::InstallAsSerialLink();
    for (const UnloadCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.messages.clear();
        // Both windows are loaded in every case, each under its own link mode, so the null checks
        // below show which ones the close removed. With the modem case both must survive.
        CommDef::LinkMode = 2;
        auto* serial = Comms::window();  // loaded, its port not open
        ASSERT_NE(serial, nullptr);
        CommDef::LinkMode = 1;
        auto* irda = new IrDAComms;
        irda->setAttribute(Qt::WA_DeleteOnClose);
        ASSERT_EQ(CommsLinks::irdaLink(), &irda->link());

        CommDef::LinkMode = std::int16_t(c.linkMode);
        CommDef::UsbIrdaMode = c.usb;
        {
            frmVeskSettingTool explorer;
            explorer.show();
            explorer.close();
            // Checked inside the block, so that the close itself has to clear the hourglass, not
            // the explorer's destructor.
            EXPECT_FALSE(hourglass()) << "closed while still disabled: the hourglass goes with it";
        }
        EXPECT_EQ(boxes.texts(), QStringList{"Kestrix will resume in OFFLINE mode to allow downloaded files to be viewed"});
        EXPECT_EQ(boxes.messages[0].title, QStringLiteral("ZR-Kestrix"));
        EXPECT_EQ(CommDef::LinkMode, 0);
        EXPECT_EQ(CommsLinks::irdaLink() == nullptr, c.irdaUnloaded);
        EXPECT_EQ(CommsLinks::loadedSerialLink() == nullptr, c.serialUnloaded);
        if (auto* left = Comms::loadedWindow()) left->Unload();
        if (auto* left = IrDAComms::loadedWindow()) left->Unload();
        // No event loop runs between cases, so pending deferred deletions are delivered here,
        // before the next case creates its windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
