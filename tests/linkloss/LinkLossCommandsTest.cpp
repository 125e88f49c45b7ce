// The link dies part-way through the main command of each window that talks to the actuator:
// the simulated actuator stops answering and the port reports an error, as when a USB adaptor
// is pulled out. Every command stops at its first failed exchange with at most one message (the
// lost link's, which says to log in again), sends nothing more, writes no file, leaves its window
// usable, and ends within one exchange time-out of the loss.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/common/CommDef.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/Language.h"
#include "app/common/SpoolDefs.h"
#include "app/common/UserDefs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/LinkState.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmVirtualNameplate.h"
#include "app/pages/datalog/frmDatalog.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/pages/monitor/frmDoctor.h"
#include "app/pages/monitor/frmSpool.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/settingtool/frmSettingTool.h"
#include "app/session/Pages.h"
#include "sim/ActuatorSim.h"
#include "sim/ActuatorDatalog.h"
#include "tests/menu/MenuEnvironment.h"
#include "tests/support/CommsState.h"
#include "tests/support/MemoryLink.h"
#include "tests/support/MsgBoxRecorder.h"
#include "tests/support/TopLevelWindows.h"

namespace {

// A link to the simulated actuator that dies after a number of requests: the actuator answers
// nothing more, and shortly after the port reports that its device has gone.
class DyingLink : public MemoryLink {
public:
    DyingLink(sim::ActuatorSim& actuator) : MemoryLink(actuator), actuator_(actuator) {}

    int dieAfter = 1;
    int writes = 0;
    int writesAfterLoss = 0;
    QElapsedTimer sinceLoss;

    void writeBytes(const QByteArray& frame) override {
        if (LinkState::Lost()) ++writesAfterLoss;
        if (++writes != dieAfter) return MemoryLink::writeBytes(frame);
        actuator_.faults().silentAlways = true;
        MemoryLink::writeBytes(frame);
        QTimer::singleShot(30, [this] {
            sinceLoss.start();
            LinkState::ReportPortError(QSerialPort::ResourceError);
        });
    }

private:
    sim::ActuatorSim& actuator_;
};

class LinkLoss : public ::testing::Test {
protected:
    static constexpr int kTimeoutSteps = 100;  // one reply wait: 2 s

    void SetUp() override {
        language::SelectLanguage(1);
        CommDef::ConnectMode = 3;
        CommDef::LinkMode = 2;
        CommDef::UsbIrdaMode = true;
        CommDef::CommsTimeout = kTimeoutSteps;
        CommDef::CommsRetries = 3;
        CommsLinks::setSerialLinkFactory([this]() -> LinkTransport* { return &link; });
        UserDefs::LoggedInUser = QStringLiteral("Ann");
        UserDefs::CurrentUserType = QString::fromLatin1(UserDefs::kServiceUser);
        sim.model().setVersion("V205");
        sim::FillDemoDatalog(sim);
        frmSettingTool::ReadBackWaitMs = 0;
    }
    void TearDown() override {
        deleteTopLevelWindows();
        Pages::reset();
        CommsLinks::reset();
        LinkState::reset();
        frmSettingTool::ReadBackWaitMs = 300;
        resetConfigurationState();
        language::reset();
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }

public:
    MenuEnvironment session;
    sim::ActuatorSim sim;
    DyingLink link{sim};
    MsgBoxRecorder boxes;
};

struct Command {
    const char* name;
    int dieAfter;  // the request after which the link dies
    // Opens the window, runs its command and returns whether the window is usable again.
    std::function<bool(LinkLoss&, const QString& file)> run;
};

void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

template <typename W>
W* shownWindow(W* w) {
    w->show();
    return w;
}

TEST_F(LinkLoss, EveryCommandStopsAtTheLossWithOneMessage) {
    const QString file = session.env.filePath(QStringLiteral("out.dfg"));
    const Command commands[] = {
        {"configuration Get Settings", 3,
         [](LinkLoss&, const QString&) {
             auto* page = shownWindow(new frmConfigure);
             click(page->cmdGetFromZR);
             return page->cmdGetFromZR->isEnabled();
         }},
        {"configuration Send Settings", 1000,
         [](LinkLoss& f, const QString&) {
             auto* page = shownWindow(new frmConfigure);
             click(page->cmdGetFromZR);  // on a whole link
             f.link.dieAfter = f.link.writes + 4;
             f.boxes.answers.push_back(platform::MsgResult::Yes);  // send them
             click(page->cmdSendToZR);
             return page->cmdSendToZR->isEnabled() && page->cmdGetFromZR->isEnabled();
         }},
        {"torque profile Get Setting", 2,
         [](LinkLoss&, const QString&) {
             auto* page = shownWindow(new frmTorqueProfile);
             click(page->cmdGetFromZR);
             return page->cmdGetFromZR->isEnabled();
         }},
        {"virtual nameplate Get", 2,
         [](LinkLoss&, const QString&) {
             auto* page = shownWindow(new frmVirtualNameplate);
             click(page->cmdGet);
             return page->cmdGet->isEnabled();
         }},
        {"data logger Get Data From ZR", 4,
         [](LinkLoss&, const QString& path) {
             auto* page = shownWindow(new frmDatalog);
             page->txtFileName->setText(path);
             click(page->cmdGet);
             return page->cmdGet->isEnabled();
         }},
        {"virtual setting tool key held", 1,
         [](LinkLoss&, const QString&) {
             auto* page = shownWindow(new frmSettingTool);
             QTimer::singleShot(4000, page, [page] { page->imgSetTool_MouseUp(Qt::LeftButton, 1000, 1000); });
             page->imgSetTool_MouseDown(Qt::LeftButton, 1000, 1000);  // Increase
             return page->cmdUpdate->isEnabled() && !page->Repeating;
         }},
        {"event monitor Start", 1,
         [](LinkLoss&, const QString&) {
             auto* page = shownWindow(new frmSpool);
             click(page->cmdStartSpool);
             return page->cmdStartSpool->isEnabled() && !CommDef::SpoolActive;
         }},
        {"diagnostics Begin Diagnostics", 2,
         [](LinkLoss&, const QString&) {
             auto* page = shownWindow(new frmDoctor);
             click(page->cmdStart);
             return page->cmdStart->isEnabled();
         }},
        {"Modbus card Get Settings", 3,
         [](LinkLoss&, const QString&) {
             auto* page = shownWindow(new frmModbus);
             click(page->cmdGetFromZR);
             return page->cmdGetFromZR->isEnabled();
         }},
        {"torque calibration Get", 1,
         [](LinkLoss&, const QString&) {
             auto* status = new QLabel;  // the page's status line, which the window writes
             auto* window = shownWindow(new frmTorqueCal(status));
             status->setParent(window);
             click(window->cmdGet);
             return window->cmdGet->isEnabled();
         }},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        // Each command starts on a whole link, as after a log-in.
        LinkState::Clear();
        resetConfigurationState();
        GetAndSaveSettings::SettingsLoaded = false;
        CommDef::datawaiting = false;
        CommDef::CommsBusy = false;
        sim.faults().silentAlways = false;
        link.dieAfter = c.dieAfter;
        link.writes = link.writesAfterLoss = 0;
        boxes.messages.clear();
        boxes.answers.clear();
        QFile::remove(file);

        const bool usable = c.run(*this, file);
        const qint64 afterLoss = link.sinceLoss.isValid() ? link.sinceLoss.elapsed() : -1;

        EXPECT_TRUE(LinkState::Lost());
        // Messages, not the questions the command asks before it sends anything.
        QStringList messages;
        for (const platform::MsgBoxRequest& m : boxes.messages)
            if (m.buttons == platform::MsgButtons::Ok) messages << m.text;
        EXPECT_LE(messages.size(), 1) << messages.join(QStringLiteral(" | ")).toStdString();
        if (!messages.isEmpty()) {
            EXPECT_EQ(messages[0], LinkState::NoticeText());
        }
        EXPECT_EQ(link.writesAfterLoss, 0) << "nothing is sent after the loss";
        EXPECT_FALSE(QFile::exists(file)) << "no file is written";
        EXPECT_TRUE(usable) << "the window is usable again";
        EXPECT_FALSE(CommDef::CommsBusy);
        EXPECT_GE(afterLoss, 0);
        EXPECT_LT(afterLoss, kTimeoutSteps * 20) << "ended within one reply wait of the loss";
        deleteTopLevelWindows();
        Pages::reset();
    }
}

// A live event-monitor run whose link goes: the run ends at its next tick instead of waiting
// for records that cannot come, with the lost link's one message.
TEST_F(LinkLoss, ALiveEventMonitorRunEndsWhenTheLinkGoes) {
    link.dieAfter = 1000;
    auto* page = shownWindow(new frmSpool);
    click(page->cmdStartSpool);
    ASSERT_TRUE(CommDef::SpoolActive);
    ASSERT_TRUE(page->run().Running());
    const int writes = link.writes;

    LinkState::ReportPortError(QSerialPort::ReadError);
    page->tmrCheckForData_Timer();

    EXPECT_FALSE(page->run().Running());
    EXPECT_FALSE(CommDef::SpoolActive);
    EXPECT_EQ(page->lblStatus->text(), QStringLiteral("Spool Stopped - link lost"));
    EXPECT_TRUE(page->cmdStartSpool->isEnabled());
    EXPECT_EQ(boxes.texts(), QStringList{LinkState::NoticeText()});
    EXPECT_EQ(link.writes, writes) << "nothing is sent";
}

}  // namespace
