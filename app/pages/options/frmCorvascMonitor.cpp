/*
 * Builds a window with two frames of sixteen lamps and, given an alarm word and a status word,
 * sets each lamp's text and colour from its own bit.
 */
#include "app/pages/options/frmCorvascMonitor.h"

#include <QGroupBox>
#include <QLabel>

#include "app/common/PageOpenFlags.h"
#include "app/pages/options/CorvascRules.h"
#include "app/pages/options/MonitorRules.h"
#include "app/pages/options/OptionPageWidgets.h"

frmCorvascMonitor::frmCorvascMonitor(QWidget* page)
    : MonitorWindow(page, PageOpenFlags::CorvascPageOpen, QStringLiteral("Monitor Mode"), 2 * kLampFrameWidth + 360,
                    LampFrameHeight(16) + 660) {
    const int kFrameWidth = kLampFrameWidth, kFrameHeight = LampFrameHeight(16);
    setObjectName(QStringLiteral("frmCorvascMonitor"));
    using OptionPageWidgets::frame;
    frmAlarms = frame(this, QStringLiteral("frmAlarms"), QStringLiteral("Alarms"), 120, 60, kFrameWidth, kFrameHeight);
    frmStatus = frame(this, QStringLiteral("frmStatus"), QStringLiteral("Status"), 240 + kFrameWidth, 60, kFrameWidth,
                      kFrameHeight);
    for (int bit = 0; bit < 16; ++bit) {
        lblAlarmState[std::size_t(bit)] =
            AddLamp(frmAlarms, bit, QStringLiteral("lblAlarms_%1").arg(bit), CorvascRules::AlarmLampName(bit),
                    QStringLiteral("lblAlarmState_%1").arg(bit));
    }
    for (int row = 0; row < 16; ++row) {
        // The status rows follow kStatusLampOrder rather than bit order, yet each label is stored
        // under its bit, so ShowWords needs no knowledge of the order. A bit absent from that
        // table would leave a null entry here.
        const int bit = CorvascRules::kStatusLampOrder[std::size_t(row)];
        lblStatusState[std::size_t(bit)] =
            AddLamp(frmStatus, row, QStringLiteral("lblStatus_%1").arg(bit), CorvascRules::StatusLampName(bit),
                    QStringLiteral("lblStatusState_%1").arg(bit));
    }
}

void frmCorvascMonitor::ShowWords(int alarms, int status) {
    for (int i = 0; i < 16; ++i) {
        // With alarms 5, bits 0 and 2 are set, so alarm lamps 0 and 2 get what BitLamp gives for a
        // set bit and the rest what it gives for a clear one.
        const auto alarm = MonitorRules::BitLamp(MonitorRules::Bit(alarms, i));
        SetLamp(lblAlarmState[std::size_t(i)], alarm.text, alarm.colour);
        const auto state = MonitorRules::BitLamp(MonitorRules::Bit(status, i));
        SetLamp(lblStatusState[std::size_t(i)], state.text, state.colour);
    }
}
