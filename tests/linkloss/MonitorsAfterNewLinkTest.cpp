// A card page's monitor (and the part-turn page's) shows live values of the actuator it read them
// from: its bars, their texts and the page's run of the monitor end with that link. Two simulated
// actuators: the monitor runs over the first, then a new log-in (or a new call) reaches the
// second, and every monitor value and bar is back as the page showed it when it opened, the
// monitor stopped and the page usable; nothing read over the first link goes out to the second.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/comms/CommsLinks.h"
#include "app/comms/LinkGate.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "tests/linkloss/LinkLossFixture.h"

namespace {

// A page with a monitor, opened and filled by its Get over the first actuator.
struct MonitoredPage {
    QWidget* page = nullptr;
    QAbstractButton* get = nullptr;
    QAbstractButton* runStop = nullptr;
    std::function<void()> poll;
    std::vector<QLabel*> values;  // every text a poll writes
    std::vector<QFrame*> bars;    // every fill and pointer a poll moves
    std::vector<QWidget*> boxes;  // every box and status bit a poll fills (the part-turn page's)
};

struct MonitorRow {
    const char* name;
    LinkLossFit fit;  // fitted into both actuators
    std::function<MonitoredPage()> open;
};

QFrame* monitorShape(QWidget* page, const char* name) { return page->findChild<QFrame*>(QLatin1String(name)); }

std::vector<MonitorRow> everyPageWithAMonitor() {
    return {
        {"Profibus", linkLossFitProfibus,
         [] {
             auto* w = linkLossShown(new frmProfibus);
             return MonitoredPage{w,
                                  w->cmdGetFromZR,
                                  w->cmdRunStop,
                                  [w] { w->tmrMonitorLoop_Timer(); },
                                  {w->lblTorque, w->lblPosMon},
                                  {w->shpTorque, w->shpTPointer, w->shpPosition, w->shpPPointer}};
         }},
        {"two-wire network", linkLossFitCorvasc,
         [] {
             auto* w = linkLossShown(new frmCorvasc);
             return MonitoredPage{w,
                                  w->cmdGetCorvascFromZR,
                                  w->cmdRunStop,
                                  [w] { w->tmrMonitorLoop_Timer(); },
                                  {w->lblPosDmdRead, w->lblPosFb},
                                  {w->shpPosit[1], w->shpDmdCursor, w->shpPosit[0], w->shpActCursor}};
         }},
        {"part-turn", linkLossFitPartTurn,
         [] {
             auto* w = linkLossShown(new frmZRT);
             std::vector<QWidget*> boxes(w->txtMdata.begin(), w->txtMdata.end());
             boxes.insert(boxes.end(), w->chkStatus.begin(), w->chkStatus.end());
             return MonitoredPage{w, w->cmdGetFromZR, w->cmdRunStop, [w] { w->tmrMonitorLoop_Timer(); }, {}, {}, boxes};
         }},
        {"analogue positioner", linkLossFitTrevolant,
         [] {
             auto* w = linkLossShown(new frmTrevolant);
             std::vector<QFrame*> bars;
             for (const char* name : {"shpPosit_0", "shpPosit_1", "shpPosit_4", "shpPosit_6", "Shape1", "Shape2",
                                      "Shape3", "shpPpointer"})
                 bars.push_back(monitorShape(w, name));
             return MonitoredPage{w,
                                  w->cmdGetFromZR,
                                  w->cmdRunStop,
                                  [w] { w->tmrMonitorLoop_Timer(); },
                                  {w->lblProcDmd, w->lblProcFb, w->lblProcErr, w->lblPosDmd, w->lblPosFb, w->lblPosErr,
                                   w->lblStatOpMode, w->lblStatMIT, w->lblStatInput, w->lblStatReq},
                                  bars};
         }},
    };
}

// What the monitor shows: each text, then each bar's place and width.
QStringList monitorShows(const MonitoredPage& p) {
    QStringList out;
    for (const QLabel* value : p.values) out << value->objectName() + QLatin1Char('=') + value->text();
    for (const QFrame* bar : p.bars) {
        const QRect g = bar->geometry();
        out << bar->objectName() + QStringLiteral("@%1+%2").arg(g.left()).arg(g.width());
    }
    for (const QWidget* box : p.boxes) {
        const QString greyed = box->isEnabled() ? QString() : QStringLiteral(" (greyed)");
        if (const auto* text = qobject_cast<const QLineEdit*>(box)) out << box->objectName() + QLatin1Char('=') + text->text() + greyed;
        if (const auto* bit = qobject_cast<const QCheckBox*>(box)) out << box->objectName() + QLatin1Char('=') + QString::number(bit->isChecked()) + greyed;
    }
    return out;
}

// The first actuator's link, which runs a test's step at each request it carries.
class MonitoredLink : public DyingLink {
public:
    using DyingLink::DyingLink;
    std::function<void()> onWrite;
    void writeBytes(const QByteArray& frame) override {
        if (onWrite) onWrite();
        DyingLink::writeBytes(frame);
    }
};

class MonitorsAfterNewLink : public LinkLoss {
protected:
    void SetUp() override {
        LinkLoss::SetUp();
        for (DyingLink* l : {static_cast<DyingLink*>(&first), &second}) l->dieAfter = 1 << 30;  // the links stay whole
        boxes.readingMs = 0;
        other.model().setVersion("V103");
    }
    // The requests now go to `to`'s actuator, over a new link.
    void reach(DyingLink& to) {
        if (LinkTransport* loaded = CommsLinks::loadedSerialLink()) CommsLinks::serialLinkUnloaded(loaded);
        active = &to;
    }
    // A log-in over the first link with `fit` in both actuators, the page open and filled by its
    // Get, its monitor run and polled once.
    MonitoredPage monitoring(const MonitorRow& row, QStringList& whenOpened) {
        LinkState::Clear();
        resetConfigurationState();
        for (sim::ActuatorModel* m : {&sim.model(), &other.model()}) {
            m->channel3 = sim::OptionChannel{};
            m->channel5 = sim::OptionChannel{};
            row.fit(*m);
        }
        reach(first);
        const MonitoredPage page = row.open();
        whenOpened = monitorShows(page);
        linkLossClick(page.get);
        linkLossClick(page.runStop);
        page.poll();
        EXPECT_EQ(page.runStop->text(), QStringLiteral("Stop"));
        EXPECT_NE(monitorShows(page), whenOpened) << "the poll shows the first actuator's values";
        return page;
    }

    MonitoredLink first{sim};
    sim::ActuatorSim other;
    DyingLink second{other};
};

// A new log-in (which clears the link's state) and a new call (which the serial link window notes
// as a new link) both start a new link.
const struct {
    const char* name;
    void (*start)();
} kMonitorNewLinks[] = {
    {"a new log-in", [] { LinkState::Clear(); }},
    {"a new call", [] { LinkGate::reset(); }},
};

TEST_F(MonitorsAfterNewLink, EveryMonitorIsAsThePageOpenedAfterANewLink) {
    for (const auto& newLink : kMonitorNewLinks) {
        for (const MonitorRow& row : everyPageWithAMonitor()) {
            SCOPED_TRACE(std::string(row.name) + ", " + newLink.name);
            QStringList whenOpened;
            const MonitoredPage page = monitoring(row, whenOpened);

            reach(second);
            newLink.start();
            EXPECT_EQ(monitorShows(page), whenOpened);
            EXPECT_EQ(page.runStop->text(), QStringLiteral("Run")) << "the run ended with its link";
            EXPECT_TRUE(page.get->isEnabled()) << "the page is usable";

            other.clearRequestLog();
            page.poll();
            EXPECT_TRUE(other.requestLog().isEmpty()) << "no poll runs until the user starts one";
            EXPECT_EQ(monitorShows(page), whenOpened);
            deleteTopLevelWindows();
            Pages::reset();
        }
    }
}

// The two-wire network monitor sends each position reading back with its next read: over a new
// link the first reads carry nothing of the earlier actuator's readings.
TEST_F(MonitorsAfterNewLink, TheTwoWireMonitorSendsNoEarlierReadingsOverANewLink) {
    const MonitorRow row = everyPageWithAMonitor()[1];
    QStringList whenOpened;
    const MonitoredPage page = monitoring(row, whenOpened);
    ASSERT_NE(static_cast<frmCorvasc*>(page.page)->MonitorReadings[0], 0);

    reach(second);
    LinkState::Clear();
    linkLossClick(page.get);
    other.clearRequestLog();
    linkLossClick(page.runStop);
    page.poll();
    QStringList readingsSent;
    for (const QByteArray& r : other.requestLog())
        if (r.size() == 11 && std::uint8_t(r[5]) == 0x3C && std::uint8_t(r[6]) >= 0x04)
            readingsSent << QString::fromLatin1(r.mid(6, 4).toHex(' ').toUpper());
    EXPECT_EQ(readingsSent, QStringList({"04 00 00 00", "05 01 00 00"}));
}

// A new call that comes while a poll waits for its replies: what the poll read over the earlier
// link is not shown afterwards.
TEST_F(MonitorsAfterNewLink, APollThatAnEarlierLinkAnsweredShowsNothing) {
    for (const MonitorRow& row : everyPageWithAMonitor()) {
        SCOPED_TRACE(row.name);
        QStringList whenOpened;
        const MonitoredPage page = monitoring(row, whenOpened);
        int requests = 0;
        first.onWrite = [&] {
            if (++requests == 2) LinkGate::reset();
        };
        page.poll();
        first.onWrite = {};
        EXPECT_EQ(monitorShows(page), whenOpened);
        EXPECT_EQ(page.runStop->text(), QStringLiteral("Run"));
        deleteTopLevelWindows();
        Pages::reset();
    }
}

}  // namespace
