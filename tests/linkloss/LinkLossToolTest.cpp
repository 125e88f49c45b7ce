// The link to the hand-held setting tool dies part-way through the explorer's commands: the slot
// list, a datalog or a configuration fetched into a file, a configuration and a program sent to
// the tool, and the clearing of the tool. One message at most, nothing sent after the loss, no
// file (nor a configuration file without its datalog file), and the progress bar and the tool's
// status no longer showing a transfer.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/common/EEPromDatDefs.h"
#include "app/config/ConfigFile.h"
#include "app/pages/settingtool/ToolTransfers.h"
#include "app/pages/settingtool/frmVeskSettingTool.h"
#include "tests/linkloss/LinkLossFixture.h"

namespace {

sim::ToolConfiguration linkLossToolConfiguration(const char* version) {
    sim::ToolConfiguration c;
    std::copy_n(version, 4, c.version.begin());
    for (int i = 0; i < 512; ++i) c.image[std::size_t(i)] = std::uint8_t(i * 3);
    return c;
}

class LinkLossTool : public LinkLoss {
protected:
    void SetUp() override {
        LinkLoss::SetUp();
        ToolTransfers::resetTimings();
        ToolTransfers::timings().blockPauseMs = 0;
        ToolTransfers::timings().recordPauseMs = 0;
        *tool.store().configuration(1) = linkLossToolConfiguration("V205");
        *tool.store().datalog(1) =
            sim::ToolDatalog{linkLossToolConfiguration("V103"), sim::SettingToolStore::makeDatalogData(155, 0)};
    }
    void TearDown() override {
        ToolTransfers::resetTimings();
        LinkLoss::TearDown();
    }
};

// Usable again, with no transfer still shown.
bool linkLossExplorerIdle(frmVeskSettingTool* explorer) {
    EXPECT_LE(explorer->ProgressBar1->value(), 0) << "the progress bar is back at 0 (or never started)";
    EXPECT_NE(explorer->lblStatus->text(), QStringLiteral("OK")) << "the tool's status is not shown as known";
    return explorer->cmdRefresh->isEnabled() && explorer->cmdSave->isEnabled();
}

// A row of the explorer: its slot list read on a whole link, a slot chosen, the answers given
// (Yes to a question, then a file path), and the link dying `requests` requests into the command.
LinkLossRow linkLossExplorerRow(const char* name, int requests, QPushButton* frmVeskSettingTool::*command,
                                const QString& fileAnswer = {}, std::function<void(frmVeskSettingTool*)> choose = {}) {
    return {name, 0,
            [=](LinkLoss& f) {
                auto* explorer = linkLossShown(new frmVeskSettingTool);
                explorer->cmdRefresh_Click();
                f.boxes.messages.clear();
                if (choose) choose(explorer);
                f.boxes.answers.push_back(platform::MsgResult::Yes);
                if (!fileAnswer.isEmpty()) f.boxes.fileAnswers.push_back(fileAnswer);
                f.dieAfterMore(requests);
                linkLossClick(explorer->*command);
                return linkLossExplorerIdle(explorer);
            },
            true};
}

TEST_F(LinkLossTool, ExplorerTransfersStopAtTheLoss) {
    const QString source = session.env.filePath(QStringLiteral("plant.ucf"));
    ASSERT_TRUE(ConfigFile::SaveToolConfigFile(source, QStringLiteral("V301")));
    const QString program = session.env.writeFile(QStringLiteral("upgrade.zr"), QByteArray(1100, 'p'));

    runRows({
        {"setting tool Refresh", 2,
         [](LinkLoss&) {
             auto* explorer = linkLossShown(new frmVeskSettingTool);
             explorer->cmdRefresh_Click();  // as the log-in does when it opens the explorer
             return linkLossExplorerIdle(explorer);
         },
         true},
        linkLossExplorerRow("setting tool datalog to file", 8, &frmVeskSettingTool::cmdSave, file(),
                            [](frmVeskSettingTool* e) { e->lbldataTitle_Click(0); }),
        linkLossExplorerRow("setting tool configuration to file", 1, &frmVeskSettingTool::cmdSave, writtenFiles()[1],
                            [](frmVeskSettingTool* e) { e->lblconfigTitle_Click(0); }),
        linkLossExplorerRow("setting tool configuration from file", 1, &frmVeskSettingTool::cmdLoad, source,
                            [](frmVeskSettingTool* e) { e->lblconfigTitle_Click(5); }),
        linkLossExplorerRow("setting tool program download", 2, &frmVeskSettingTool::cmdUpdateFlash, program),
        linkLossExplorerRow("setting tool language file", 2, &frmVeskSettingTool::cmdLoadLangFile, program),
        linkLossExplorerRow("setting tool Clear", 2, &frmVeskSettingTool::cmdClear),
    });
}

// The explorer's commands that open a file dialog after the gate, with the link going while the
// dialog is up: the notice alone, and nothing sent to the tool or written after it.
TEST_F(LinkLossTool, TheLinkLostInTheExplorersFileDialogGivesTheNoticeAlone) {
    const QString source = session.env.filePath(QStringLiteral("plant.ucf"));
    ASSERT_TRUE(ConfigFile::SaveToolConfigFile(source, QStringLiteral("V301")));
    const QString program = session.env.writeFile(QStringLiteral("upgrade.zr"), QByteArray(1100, 'p'));
    const auto row = [](const char* name, QPushButton* frmVeskSettingTool::*command, const QString& path,
                        std::function<void(frmVeskSettingTool*)> choose = {}) {
        return LinkLossRow{name, 1000,
                           [=](LinkLoss& f) {
                               auto* explorer = linkLossShown(new frmVeskSettingTool);
                               explorer->cmdRefresh_Click();
                               if (choose) choose(explorer);
                               f.boxes.answers.assign(4, platform::MsgResult::Yes);
                               f.loseWhileFileDialogIsUp(path);
                               linkLossClick(explorer->*command);
                               return linkLossExplorerIdle(explorer);
                           },
                           true};
    };
    runRows({
        row("Get from Tool, a datalog", &frmVeskSettingTool::cmdSave, file(),
            [](frmVeskSettingTool* e) { e->lbldataTitle_Click(0); }),
        row("Get from Tool, a configuration", &frmVeskSettingTool::cmdSave, writtenFiles()[1],
            [](frmVeskSettingTool* e) { e->lblconfigTitle_Click(0); }),
        row("Send to Tool", &frmVeskSettingTool::cmdLoad, source, [](frmVeskSettingTool* e) { e->lblconfigTitle_Click(5); }),
        row("program download", &frmVeskSettingTool::cmdUpdateFlash, program),
        row("language file", &frmVeskSettingTool::cmdLoadLangFile, program),
    });
}

}  // namespace
