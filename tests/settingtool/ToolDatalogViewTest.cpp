// The whole road of a datalog that the setting tool brought back from an actuator: the tool as
// `zrsim tool` fills it, Get from Tool on its datalog, and the saved file loaded on the
// data-logger page with its four charts and the statistics.
#include "tests/settingtool/ExplorerFixture.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include "app/common/BlockDefsAndFuncs.h"
#include "app/common/ConfigControlSettings.h"
#include "app/common/GlobalsAndDefs.h"
#include "app/common/TorqueDefs.h"
#include "app/pages/datalog/ColumnChart.h"
#include "app/pages/datalog/frmDatalog.h"
#include "sim/DemoPeers.h"

namespace {

using ToolDatalogView = ExplorerOnPty;

TEST_F(ToolDatalogView, TheDemoToolsDatalogLoadsOnTheDataLoggerPageWithAllFourCharts) {
    onTool([](sim::SettingToolSim& t) { sim::FillDemo(t); });
    const QString dfg = path(QStringLiteral("fromtool.dfg"));
    {
        frmVeskSettingTool explorer;
        explorer.cmdRefresh_Click();
        explorer.lbldataTitle_Click(0);
        nextPath = dfg;
        explorer.cmdSave_Click();
        ASSERT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
        ASSERT_TRUE(QFile::exists(dfg));
    }
    if (auto* serial = Comms::loadedWindow()) serial->Unload();

    TorqueDefs::reset();
    ConfigControlSettings::reset();
    BlockDefsAndFuncs::BlockDat = BlockStore{};
    GlobalsAndDefs::MainSoftwareType = 4;  // known: the page does not ask an actuator
    UserDefs::CurrentUserType = QStringLiteral("Commissioning");
    frmDatalog page;
    page.show();
    nextPath = dfg;
    QTest::mouseClick(page.cmdFileLoad, Qt::LeftButton);
    EXPECT_TRUE(boxes.messages.empty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(page.lblStatus->text(), QStringLiteral("File Loaded"));
    EXPECT_EQ(GlobalsAndDefs::MainSoftwareType, 4);
    for (int tab = 0; tab < 4; ++tab) EXPECT_TRUE(page.SSTab1->isTabVisible(tab)) << tab;

    // Each chart holds the demo's shape: more at the ends of travel than in the middle.
    for (ColumnChart* chart : {page.shpOpenBorder, page.shpCloseBorder, page.shpOpenBorderStarts, page.shpCloseBorderStarts}) {
        SCOPED_TRACE(chart->objectName().toStdString());
        const auto& values = chart->latest();
        ASSERT_EQ(values.size(), 100u);
        const double ends = std::max(values.front(), values.back());
        EXPECT_GT(ends, 0);
        EXPECT_GT(ends, values[70]);
    }
    EXPECT_EQ(page.lblMiscStat[4]->text(), QStringLiteral("15890"));
}

}  // namespace
