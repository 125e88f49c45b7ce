/*
 * Turns a numeric mode and a disable time into display text, keeping no state.
 */
#include "app/comms/ModemModeTexts.h"

namespace ModemModeTexts {

std::optional<QString> ModeDescription(int mode) {
    switch (mode) {
    case 0: return QStringLiteral("Disable all IrDA Modem communications");
    case 1: return QStringLiteral("Attempt to dial out immediately whenever an IrDA device with matching ID is in range");
    case 2:
        return QStringLiteral(
            "Establish comms when an IrDA device with matching ID is in range and set modem to Auto-Answer");
    default: return std::nullopt;
    }
}

namespace {
// Only 1 is singular; 0 takes the plural, so 120 minutes end in "0 mins".
QString minutesText(int m) { return QString::number(m) + (m == 1 ? QStringLiteral(" min") : QStringLiteral(" mins")); }
}  // namespace

QString DisableTimeText(int minutes) {
    // Tested before the split, as 0 would otherwise read "0 mins".
    if (minutes == 0) return QStringLiteral("Never");
    const int h = minutes / 60;
    const int m = minutes % 60;
    if (h == 0) return minutesText(m);
    // Here h is at least 1: 61 gives "1 hr : 1 min".
    return QString::number(h) + (h > 1 ? QStringLiteral(" hrs : ") : QStringLiteral(" hr : ")) + minutesText(m);
}

}  // namespace ModemModeTexts
