// The lost-link table over the IrDA link: the simulated actuator behind the IrDA link window's
// stack object stops answering and the stack reports the disconnection, as when the actuator
// leaves the beam for good. The same checks as over the serial link, and the command waits less
// than one reply wait after the loss on the program's own account of its waits.
#include "tests/linkloss/LinkLossFixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <vector>

#include "app/comms/IrDAStackFactory.h"
#include "app/links/IrDAComms.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/datalog/frmDatalog.h"
#include "app/pages/monitor/frmSpool.h"
#include "tests/support/FakeIrDAStack.h"

namespace {

class IrDALinkLoss : public LinkLoss {
protected:
    void SetUp() override {
        LinkLoss::SetUp();
        CommDef::ConnectMode = 1;
        CommDef::LinkMode = 1;
        CommDef::UsbIrdaMode = false;
        savedWaits = IrDAComms::waits;
        IrDAComms::waits = {0, 0, 0, 0};
        IrDAComms::setAlertHook([](const QString&, const QString&, int) {});
        // The stack holds the port: nothing here may bring the serial link window up.
        CommsLinks::setSerialLinkFactory([this]() -> LinkTransport* {
            ++serialLinkLoads;
            return nullptr;
        });
        IrDAStackFactory::setIrDAStackCreator([this]() -> ZandrellIrDA::IIrDAStack* {
            stacks.push_back(std::make_unique<FakeIrDAStack>());
            FakeIrDAStack* stack = stacks.back().get();
            sim.setOutput([stack](const QByteArray& bytes) { stack->deliver(bytes); });
            stack->onOutput = [this, stack](const QByteArray& frame) { output(*stack, frame); };
            return stack;
        });
    }
    void TearDown() override {
        delete window.data();
        EXPECT_EQ(serialLinkLoads, 0) << "the serial link window was brought up";
        LinkLoss::TearDown();
        IrDAComms::setAlertHook({});
        IrDAComms::waits = savedWaits;
        IrDAStackFactory::reset();
    }

    // A frame the window handed to the stack. The frame after which the link goes still reaches
    // the actuator, which answers nothing more; the stack then reports the disconnection through
    // its event, as the module does.
    void output(FakeIrDAStack& stack, const QByteArray& frame) {
        if (LinkState::Lost()) ++link.writesAfterLoss;
        if (++link.writes == link.dieAfter) {
            sim.faults().silentAlways = true;
            link.sinceLoss.start();
            stack.raise(ZandrellIrDA::irdaEvDisconnect);
        }
        sim.receive(frame);
    }

public:
    // Each row starts on a new IrDA link window, as after a log-in (the table closes every
    // window after a row), and checks its waits after the loss.
    template <typename W>
    W* openOnTheIrDALink() {
        delete window.data();
        window = new IrDAComms;
        // The link is up, as after a log-in: a disconnection from here on is a lost link.
        stacks.back()->raise(ZandrellIrDA::irdaEvConnect);
        QCoreApplication::processEvents();
        return linkLossShown(new W);
    }
    static void expectNoLongWaitAfterTheLoss() {
        EXPECT_LT(LinkState::WaitedSinceLossMs(), kTimeoutSteps * 20) << "the program waited a reply wait after the loss";
    }

    QPointer<IrDAComms> window;
    std::vector<std::unique_ptr<FakeIrDAStack>> stacks;  // outlive the windows that release them
    IrDAComms::Waits savedWaits{};
    int serialLinkLoads = 0;
};

IrDALinkLoss& irdaLinkLoss(LinkLoss& f) { return static_cast<IrDALinkLoss&>(f); }

TEST_F(IrDALinkLoss, EveryCommandStopsAtTheDisconnectionWithOneMessage) {
    runRows({
        {"configuration Get Settings", 3,
         [](LinkLoss& f) {
             auto* page = irdaLinkLoss(f).openOnTheIrDALink<frmConfigure>();
             linkLossClick(page->cmdGetFromZR);
             IrDALinkLoss::expectNoLongWaitAfterTheLoss();
             return page->cmdGetFromZR->isEnabled();
         }},
        {"data logger Get Data From ZR", 4,
         [](LinkLoss& f) {
             auto* page = irdaLinkLoss(f).openOnTheIrDALink<frmDatalog>();
             page->txtFileName->setText(f.file());
             linkLossClick(page->cmdGet);
             IrDALinkLoss::expectNoLongWaitAfterTheLoss();
             return page->cmdGet->isEnabled();
         }},
        {"event monitor Start", 1,
         [](LinkLoss& f) {
             auto* page = irdaLinkLoss(f).openOnTheIrDALink<frmSpool>();
             linkLossClick(page->cmdStartSpool);
             IrDALinkLoss::expectNoLongWaitAfterTheLoss();
             return page->cmdStartSpool->isEnabled() && !CommDef::SpoolActive;
         }},
    });
    EXPECT_EQ(LinkState::LostReason(), QStringLiteral("Warning - Infrared Link Disconnected"));
}

}  // namespace
