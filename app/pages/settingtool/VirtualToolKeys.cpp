/*
 * Turns a press on the tool picture, or a key press disguised as one, into a button number, and
 * that number into the hex code to send. HitTestToolButton finds the button, KeyCode builds its
 * code from the mask, and CodeForSend alters that code while the button is held. Button numbers
 * are positions in the one table, which all of these rely on. The remaining functions read the
 * password box and the display bytes.
 */
#include "app/pages/settingtool/VirtualToolKeys.h"

#include <cmath>

namespace VirtualToolKeys {

// Order is fixed: the seven sending buttons come first and the logo last. Each mask is a separate
// bit, so two ORed together still show both buttons.
const std::array<Button, kButtons>& Buttons() {
    static const std::array<Button, kButtons> table{{
        {"Next Function Down", 300, 600, 375, 645, 98, 0x01},
        {"Next Function Across", 850, 1150, 375, 645, 102, 0x02},
        {"Decrease value/setting", 300, 600, 945, 1240, 109, 0x04},
        {"Increase value/setting", 850, 1150, 945, 1240, 107, 0x08},
        {"Enter Value/Setting", 370, 1040, 1500, 1810, 96, 0x20},
        {"Close Actuator", 300, 600, 2070, 2340, 97, 0x10},
        {"Open Actuator", 850, 1150, 2070, 2340, 99, 0x40},
        {"Tazmek - Control in your hand", 300, 1200, 3450, 3705, 0, 0},
    }};
    return table;
}

int HitTestToolButton(int x, int y) {
    const auto& buttons = Buttons();
    for (int b = 0; b < kButtons; ++b) {
        const Button& k = buttons[std::size_t(b)];
        if (x > k.left && x < k.right && y > k.top && y < k.bottom) return b;
    }
    // Key code 98 arrives as x = 30098 and gives button 0; y is ignored. The logo is left out,
    // since its key code of 0 would match x = 30000.
    for (int b = 0; b < kKeyButtons; ++b)
        if (x == kKeyOffset + buttons[std::size_t(b)].keyCode) return b;
    return -1;
}

QString TwoCharHex(std::uint8_t value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

QString KeyCode(int button, int firstKey) {
    const auto valid = [](int b) { return b >= 0 && b < kKeyButtons; };
    const auto mask = [](int b) { return Buttons()[std::size_t(b)].mask; };
    // The logo and the pair of "no button" hold no code.
    if ((button != -1 && !valid(button)) || (firstKey != -1 && !valid(firstKey)) || (button == -1 && firstKey == -1))
        return {};
    // The same button given twice counts as a single press. Button 4 alone gives "F400012010".
    if (button == -1 || firstKey == -1 || button == firstKey) {
        const int k = button == -1 ? firstKey : button;
        return QStringLiteral("F") + QString::number(k) + QStringLiteral("0001") + TwoCharHex(mask(k)) +
               QStringLiteral("10");
    }
    if ((button == 0 && firstKey == 1) || (button == 1 && firstKey == 0)) return QStringLiteral("F700010310");
    // The order of the pair makes no difference: buttons 2 and 3 give 0x04 | 0x08, so
    // "FF00010C10".
    return QStringLiteral("FF0001") + TwoCharHex(std::uint8_t(mask(button) | mask(firstKey))) + QStringLiteral("10");
}

QString CodeForSend(const QString& code, int sendCount) {
    if (sendCount < 5 || code.size() < 10) return code;
    // The step grows by one every four sends: send 5 turns "F400012010" into "F400022010", and
    // from send 37 it stays at 9. An empty code was already returned unchanged above.
    const int step = std::min(9, (sendCount - 1) / 4);
    const int base = code.mid(4, 2).toInt(nullptr, 16);  // the repeat byte's own starting value
    QString sent = code;
    sent.replace(4, 2, TwoCharHex(std::uint8_t((base + step) % 256)));
    return sent;
}

int RepeatPeriodTicks(bool firstKeySelected, int timerIntervalMs) {
    // With a 50 ms timer this gives 22 or 16 ticks. The interval must be above zero.
    return int(std::lround((firstKeySelected ? 1100.0 : 800.0) / timerIntervalMs));
}

NumberEntry::Rule PasswordRule() { return NumberEntry::HexRule(QStringLiteral("ZR Password"), 0, 255); }

std::optional<std::uint8_t> PasswordValue(const QString& text) {
    const NumberEntry::Reading reading = NumberEntry::Read(text, PasswordRule());
    if (!reading) return std::nullopt;
    return std::uint8_t(reading.whole());
}

bool SegmentLit(std::uint8_t digit, int segment) { return segment >= 0 && segment < 7 && ((digit >> segment) & 1); }

// The flag bits do not follow the field order: 0x05 lights red (bit 0) and yellow (bit 2).
LedState LedsOf(std::uint8_t f) { return {bool(f & 0x02), bool(f & 0x04), bool(f & 0x01), bool(f & 0x08)}; }

}  // namespace VirtualToolKeys
