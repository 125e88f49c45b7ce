// What a page's status line reports of a command it ran over a link ("ZR Settings Updated",
// "Data Cleared") is of that link's actuator. Two simulated actuators: a command over the first,
// then a new log-in (or a new call) reaches the second, and no page still reports what was done
// over the first: each line shows again what it showed when the page opened.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/comms/CommsLinks.h"
#include "app/comms/LinkGate.h"
#include "app/pages/configuration/frmConfigure.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/datalog/frmDatalog.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "app/pages/eeprom/frmSoftware.h"
#include "app/pages/monitor/frmSpool.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "app/session/frmMenuPage.h"
#include "tests/linkloss/LinkLossFixture.h"

namespace {

// A page opened on the first actuator: what its status line shows, and its command that reports
// there what it did over the link.
struct ReportingPage {
    std::function<QString()> status;
    std::function<void()> command;
};

struct StatusRow {
    const char* name;
    LinkLossFit fit;  // fitted into both actuators
    std::function<ReportingPage()> open;
};

// The line as the user sees it: its text, and whether it is there at all.
QString seen(const QLabel* line) { return line->isHidden() ? QStringLiteral("(hidden) ") + line->text() : line->text(); }

template <class W, class Status, class Command>
StatusRow statusRow(const char* name, Status status, Command command, LinkLossFit fit = {}) {
    return {name, fit, [status, command] {
                W* w = linkLossShown(new W);
                return ReportingPage{[w, status] { return status(w); }, [w, command] { command(w); }};
            }};
}

// Get, then Send (its questions answered Yes).
void getThenSend(QAbstractButton* get, QAbstractButton* send) {
    linkLossClick(get);
    linkLossClick(send);
}

// A register of the card that does not answer: the fetch's option read fails.
void fitSilentProfibus(sim::ActuatorModel& m) {
    linkLossFitProfibus(m);
    m.channel3.silentRegisters = {52};
}

std::vector<StatusRow> everyPageThatReportsALinkCommand() {
    const auto alert = [](auto* w) { return seen(w->lblAlert); };
    return {
        statusRow<frmConfigure>("configuration Get", alert, [](frmConfigure* w) { linkLossClick(w->cmdGetFromZR); }),
        statusRow<frmConfigure>("configuration Send", alert,
                                [](frmConfigure* w) { getThenSend(w->cmdGetFromZR, w->cmdSendToZR); }),
        statusRow<frmZRT>("part-turn Send", alert, [](frmZRT* w) { getThenSend(w->cmdGetFromZR, w->cmdSendToZR); },
                          linkLossFitPartTurn),
        statusRow<frmTorqueProfile>("torque profile Get that failed", alert,
                                    [](frmTorqueProfile* w) { linkLossClick(w->cmdGetFromZR); }, fitSilentProfibus),
        statusRow<frmModbus>("Modbus Send", alert, [](frmModbus* w) { getThenSend(w->cmdGetFromZR, w->cmdSendToZR); },
                             linkLossFitModbus),
        statusRow<frmProfibus>("Profibus Get", alert, [](frmProfibus* w) { linkLossClick(w->cmdGetFromZR); },
                               linkLossFitProfibus),
        statusRow<frmDevicenet>("DeviceNet Get", alert, [](frmDevicenet* w) { linkLossClick(w->cmdGetFromZR); },
                                linkLossFitDeviceNet),
        statusRow<frmCorvasc>("two-wire network Get", alert,
                              [](frmCorvasc* w) { linkLossClick(w->cmdGetCorvascFromZR); }, linkLossFitCorvasc),
        statusRow<frmTrevolant>("analogue positioner Send", alert,
                                [](frmTrevolant* w) { getThenSend(w->cmdGetFromZR, w->cmdSendToZR); },
                                linkLossFitTrevolant),
        statusRow<frmVeskOption>("fieldbus option Get", alert, [](frmVeskOption* w) { linkLossClick(w->cmdGetFromZR); },
                                 linkLossFitVesk),
        statusRow<frmDatalog>("data logger Zero Datalog Data", [](frmDatalog* w) { return seen(w->lblStatus); },
                              [](frmDatalog* w) { linkLossClick(w->cmdClear); }),
        statusRow<frmSpool>("event monitor Zero Datalog Data", [](frmSpool* w) { return seen(w->lblStatus); },
                            [](frmSpool* w) { linkLossClick(w->cmdClear); }),
        statusRow<frmSoftware>("EEPROM page Get data", [](frmSoftware* w) { return w->txtResult->toPlainText(); },
                               [](frmSoftware* w) { linkLossClick(w->CmdGet); }),
        statusRow<frmSoftware>("EEPROM page Get from ZR", [](frmSoftware* w) { return seen(w->lblSoftwareVer); },
                               [](frmSoftware* w) { linkLossClick(w->cmdCheckSoftwareVersion); }),
        statusRow<frmMenuPage>("main menu Control Options", alert, [](frmMenuPage* w) { linkLossClick(w->cmdOptions); }),
    };
}

// The first actuator is the fixture's; the second answers behind a new log-in or call.
class StatusAfterNewLink : public LinkLoss {
protected:
    void SetUp() override {
        LinkLoss::SetUp();
        for (DyingLink* l : {&link, &second}) l->dieAfter = 1 << 30;  // the links stay whole
        // A register that does not answer costs a few steps.
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
        boxes.readingMs = 0;
        other.model().setVersion("V103");
        sim::FillDemoDatalog(other);
    }

    // The requests now go to `to`'s actuator, over a new link.
    void reach(DyingLink& to) {
        if (LinkTransport* loaded = CommsLinks::loadedSerialLink()) CommsLinks::serialLinkUnloaded(loaded);
        active = &to;
    }

    sim::ActuatorSim other;
    DyingLink second{other};
};

// A new log-in (which clears the link's state) and a new modem call (which the serial link
// window notes as a new link) both start a new link.
const struct {
    const char* name;
    void (*start)();
} kNewLinks[] = {
    {"a new log-in", [] { LinkState::Clear(); }},
    {"a new call", [] { LinkGate::reset(); }},
};

TEST_F(StatusAfterNewLink, NoPageReportsWhatWasDoneOverTheEarlierLink) {
    for (const auto& newLink : kNewLinks) {
        for (const StatusRow& row : everyPageThatReportsALinkCommand()) {
            SCOPED_TRACE(std::string(row.name) + ", " + newLink.name);
            LinkState::Clear();
            resetConfigurationState();
            for (sim::ActuatorModel* m : {&sim.model(), &other.model()}) {
                m->channel3 = sim::OptionChannel{};
                m->channel5 = sim::OptionChannel{};
                if (row.fit) row.fit(*m);
            }
            reach(link);
            const ReportingPage page = row.open();
            const QString opened = page.status();

            boxes.answers.assign(8, platform::MsgResult::Yes);
            page.command();
            EXPECT_NE(page.status().toStdString(), opened.toStdString()) << "the command reports on the line";

            reach(second);
            newLink.start();
            EXPECT_EQ(page.status().toStdString(), opened.toStdString());

            deleteTopLevelWindows();
            Pages::reset();
        }
    }
}

}  // namespace
