// The link dies part-way through the Get and the Send of each option-card page and of the
// part-turn page, each with its card fitted: one message at most, nothing sent (no register
// written) after the loss, and the page usable again; the cards' own set and test commands too.
#include <QGroupBox>
#include <QPushButton>

#include "app/pages/configuration/frmZRT.h"
#include "app/pages/options/frmCorvasc.h"
#include "app/pages/options/frmDevicenet.h"
#include "app/pages/options/frmModbus.h"
#include "app/pages/options/frmProfibus.h"
#include "app/pages/options/frmTrevolant.h"
#include "app/pages/settingtool/frmVeskOption.h"
#include "sim/OptionCardDemo.h"
#include "tests/linkloss/LinkLossFixture.h"

namespace {

TEST_F(LinkLoss, OptionCardGetAndSendStopAtTheLoss) {
    runRows({
        linkLossClickRow<frmCorvasc>("two-wire network Get", 3, &frmCorvasc::cmdGetCorvascFromZR, linkLossFitCorvasc),
        linkLossAfterGetRow<frmCorvasc>("two-wire network Send", 3, &frmCorvasc::cmdGetCorvascFromZR,
                                    &frmCorvasc::cmdSendCorvascToZR, linkLossFitCorvasc),
        linkLossClickRow<frmProfibus>("Profibus Get", 3, &frmProfibus::cmdGetFromZR, linkLossFitProfibus),
        linkLossAfterGetRow<frmProfibus>("Profibus Send", 3, &frmProfibus::cmdGetFromZR, &frmProfibus::cmdSendToZR,
                                     linkLossFitProfibus),
        linkLossClickRow<frmDevicenet>("DeviceNet Get", 3, &frmDevicenet::cmdGetFromZR, linkLossFitDeviceNet),
        linkLossAfterGetRow<frmDevicenet>("DeviceNet Send", 3, &frmDevicenet::cmdGetFromZR, &frmDevicenet::cmdSendToZR,
                                      linkLossFitDeviceNet),
        linkLossAfterGetRow<frmModbus>("Modbus Send", 3, &frmModbus::cmdGetFromZR, &frmModbus::cmdSendToZR,
                                   linkLossFitModbus),
        linkLossClickRow<frmTrevolant>("analogue positioner Get", 3, &frmTrevolant::cmdGetFromZR, linkLossFitTrevolant),
        linkLossAfterGetRow<frmTrevolant>("analogue positioner Send", 3, &frmTrevolant::cmdGetFromZR,
                                      &frmTrevolant::cmdSendToZR, linkLossFitTrevolant),
        linkLossClickRow<frmVeskOption>("fieldbus option Get", 3, &frmVeskOption::cmdGetFromZR, linkLossFitVesk),
        linkLossAfterGetRow<frmVeskOption>("fieldbus option Send", 3, &frmVeskOption::cmdGetFromZR,
                                       &frmVeskOption::cmdSendToZR, linkLossFitVesk),
        linkLossAfterGetRow<frmProfibus>("Profibus test command Open", 1, &frmProfibus::cmdGetFromZR,
                                         &frmProfibus::cmdOpen, linkLossFitProfibus),
        linkLossAfterGetRow<frmDevicenet>("DeviceNet Set Analogue Input Max", 1, &frmDevicenet::cmdGetFromZR,
                                          &frmDevicenet::cmdSetAnalogInputMax, linkLossFitDeviceNet),
        linkLossAfterGetRow<frmTrevolant>("analogue positioner Set High", 1, &frmTrevolant::cmdGetFromZR,
                                          &frmTrevolant::cmdSetHigh, linkLossFitTrevolant),
        linkLossAfterGetRow<frmVeskOption>("fieldbus option Analogue Input Max", 1, &frmVeskOption::cmdGetFromZR,
                                           &frmVeskOption::cmdAnaInpMax, linkLossFitVesk),
        linkLossClickRow<frmZRT>("part-turn Get", 3, &frmZRT::cmdGetFromZR, linkLossFitPartTurn),
        linkLossAfterGetRow<frmZRT>("part-turn Send", 3, &frmZRT::cmdGetFromZR, &frmZRT::cmdSendToZR, linkLossFitPartTurn),
    });
}

// A monitor row: the page's Get on a whole link, then Run; the link dies `pollRequests`
// requests into the polling, or, with 0, between two polls while nothing waits for a reply (the
// notice then comes from the port's report itself). The polling must stop by itself instead of
// polling a dead link, with the one notice although the next poll falls due while it is up;
// `stopped` checks what the page shows once it has.
template <typename W, typename M>
LinkLossRow linkLossMonitorRow(const char* name, int pollRequests, M get, LinkLossFit fit,
                               std::function<void(W*)> stopped = {}) {
    return {name, 1000, [=](LinkLoss& f) {
                fit(f.sim.model());
                auto* w = linkLossShown(new W);
                linkLossClick(w->*get);
                f.boxes.messages.clear();
                if (pollRequests > 0) f.dieAfterMore(pollRequests);
                linkLossClick(w->cmdRunStop);
                if (pollRequests == 0) {
                    f.boxes.messages.clear();
                    f.active->dieAfter = 0;
                    f.active->die();
                }
                // Run reads "Stop" while the page polls.
                EXPECT_TRUE(QTest::qWaitFor([w] { return w->cmdRunStop->text() != QLatin1String("Stop"); }, 10000))
                    << "the polling stops";
                // Long enough for a poll that did not stop to show itself.
                QTest::qWait(LinkLoss::kReadingMs);
                if (stopped) stopped(w);
                return w->cmdRunStop->isEnabled() && (w->*get)->isEnabled();
            }};
}

// The part-turn monitor's readings are greyed as by the user's Stop: they are not the drive's now.
void linkLossPartTurnReadingsGrey(frmZRT* page) {
    for (QWidget* w : {static_cast<QWidget*>(page->fraMData), static_cast<QWidget*>(page->fraStatus)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(LinkLoss, MonitorPollingStopsAtTheLoss) {
    runRows({
        linkLossMonitorRow<frmCorvasc>("two-wire network monitor", 6, &frmCorvasc::cmdGetCorvascFromZR, linkLossFitCorvasc),
        linkLossMonitorRow<frmProfibus>("Profibus monitor", 6, &frmProfibus::cmdGetFromZR, linkLossFitProfibus),
        linkLossMonitorRow<frmTrevolant>("analogue positioner monitor", 6, &frmTrevolant::cmdGetFromZR,
                                         linkLossFitTrevolant),
        linkLossMonitorRow<frmZRT>("part-turn monitor", 6, &frmZRT::cmdGetFromZR, linkLossFitPartTurn,
                                   linkLossPartTurnReadingsGrey),
        linkLossMonitorRow<frmCorvasc>("two-wire network monitor, between polls", 0, &frmCorvasc::cmdGetCorvascFromZR,
                                       linkLossFitCorvasc),
        linkLossMonitorRow<frmProfibus>("Profibus monitor, between polls", 0, &frmProfibus::cmdGetFromZR,
                                        linkLossFitProfibus),
        linkLossMonitorRow<frmTrevolant>("analogue positioner monitor, between polls", 0, &frmTrevolant::cmdGetFromZR,
                                         linkLossFitTrevolant),
        linkLossMonitorRow<frmZRT>("part-turn monitor, between polls", 0, &frmZRT::cmdGetFromZR, linkLossFitPartTurn,
                                   linkLossPartTurnReadingsGrey),
    });
}

}  // namespace
