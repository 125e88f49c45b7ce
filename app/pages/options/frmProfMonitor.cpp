/*
 * Shows one poll's worth of card registers as three frames of labelled lamps. The constructor
 * builds all the lamps once, and ShowRegisters then repaints them from the bytes its caller passes
 * in. A lamp's array index is its bit number, so the building loops and the repainting loops must
 * keep the same order. No register is read here, and the lamps keep their last state until the
 * next call.
 */
#include "app/pages/options/frmProfMonitor.h"

#include <QGroupBox>
#include <QLabel>

#include "app/common/PageOpenFlags.h"
#include "app/pages/options/MonitorRules.h"
#include "app/pages/options/OptionPageWidgets.h"
#include "app/pages/options/ProfibusRules.h"

namespace {
// The window height and the Status frame height both come from this, so it must equal the number
// of indexes below 24 for which StatusLampShown is true.
constexpr int kStatusRows = 19;  // the lamps in view
}  // namespace

frmProfMonitor::frmProfMonitor(QWidget* page)
    : MonitorWindow(page, PageOpenFlags::ProfibusPageOpen, QStringLiteral("Profibus Monitor"), 2 * kLampFrameWidth + 360,
                    LampFrameHeight(kStatusRows) + 660) {
    const int kFrameWidth = kLampFrameWidth, kStatusHeight = LampFrameHeight(kStatusRows),
              kErrorHeight = LampFrameHeight(7), kWarningHeight = LampFrameHeight(8);
    setObjectName(QStringLiteral("frmProfMonitor"));
    using OptionPageWidgets::frame;
    using namespace ProfibusRules;
    frmAlarms = frame(this, QStringLiteral("frmAlarms"), QStringLiteral("Status"), 120, 60, kFrameWidth, kStatusHeight);
    fraErrors = frame(this, QStringLiteral("fraErrors"), QStringLiteral("Errors"), 240 + kFrameWidth, 60, kFrameWidth,
                      kErrorHeight);
    frmWarnings = frame(this, QStringLiteral("frmWarnings"), QStringLiteral("Warnings"), 240 + kFrameWidth,
                        120 + kErrorHeight, kFrameWidth, kWarningHeight);
    // Lamps that stand out of view are built all the same (the poll updates them) but hidden.
    int row = 0;
    // The row moves on only for a lamp in view, so the visible ones close up without gaps. A
    // hidden lamp is parked on row 0 and uses no space.
    for (int k = 0; k < 24; ++k) {
        const bool shown = StatusLampShown(k);
        lblAlarmState[std::size_t(k)] = AddLamp(frmAlarms, shown ? row++ : 0, QStringLiteral("lblStatus_%1").arg(k),
                                                StatusLampName(k), QStringLiteral("lblAlarmState_%1").arg(k), shown);
    }
    row = 0;
    for (int k = 0; k < 8; ++k) {
        const bool shown = k != kHiddenErrorLamp;
        lblErrorState[std::size_t(k)] = AddLamp(fraErrors, shown ? row++ : 0, QStringLiteral("lblError_%1").arg(k),
                                                ErrorLampName(k), QStringLiteral("lblErrorState_%1").arg(k), shown);
    }
    for (int k = 0; k < 8; ++k) {
        lblWarningState[std::size_t(k)] =
            AddLamp(frmWarnings, k, QStringLiteral("lblWarnings_%1").arg(k), WarningLampName(k),
                    QStringLiteral("lblWarningState_%1").arg(k));
    }
    // These two have a text before the first poll; ShowRegisters later replaces it.
    SetLamp(lblWarningState[6], QStringLiteral("1"), MonitorRules::kLampGreen);
    SetLamp(lblWarningState[7], QStringLiteral("Disabled"), MonitorRules::kLampGreen);
}

void frmProfMonitor::ShowRegisters(const std::array<int, 3>& status, int errors, int warnings) {
    using MonitorRules::Bit;
    for (int k = 0; k < 8; ++k) {
        // Bit k of each byte lands on lamp k + 8 * byte: bit 3 of the third byte sets lamp 3 + 16
        // = 19.
        for (int byte = 0; byte < 3; ++byte) {
            const auto lamp = MonitorRules::BitLamp(Bit(status[std::size_t(byte)], k));
            SetLamp(lblAlarmState[std::size_t(k + 8 * byte)], lamp.text, lamp.colour);
        }
    }
    for (int k = 0; k < 8; ++k) {
        const auto lamp = MonitorRules::BitLamp(Bit(errors, k));
        SetLamp(lblErrorState[std::size_t(k)], lamp.text, lamp.colour);
    }
    for (int k = 0; k < 8; ++k) {
        const auto lamp = ProfibusRules::WarningLamp(k, Bit(warnings, k));
        SetLamp(lblWarningState[std::size_t(k)], lamp.text, lamp.colour);
    }
}
