/*
 * Converts between the Trevolant card's register bytes, the choices and values a page shows, and
 * the texts for them. On the way to the settings, PutShown takes the shown values, lets BitsToSend
 * break the input type, range and loss action into single bits, and merges these into the stored
 * bytes so that other bits survive. The monitor functions go the other way and turn status bytes
 * into words and percentages. The one lasting state is the session from RememberedSession, whose
 * fields ValidateTrevolantSession brings back into range when it is called.
 */
#include "app/pages/options/TrevolantRules.h"

#include <QLocale>
#include <cmath>
#include <utility>

#include "app/pages/options/OptionPageRules.h"

namespace TrevolantRules {

namespace {
// Indexed by the list index of LossItems; LossIndexForCode holds the reverse mapping and must be
// changed with it.
constexpr std::uint8_t kLossCodes[] = {0, 5, 3, 1};

QString oneDecimal(double value) {
    // A value that rounds to zero shows as "0.0", without a minus sign.
    const double rounded = std::round(value * 10.0) / 10.0;
    // For -0.04 the rounding yields -0.0, which compares equal to 0.0, so the positive literal is
    // formatted instead.
    return QLocale().toString(rounded == 0.0 ? 0.0 : rounded, 'f', 1);
}

bool bit(int value, int n) { return ((value >> n) & 1) != 0; }
}  // namespace

// A kind other than exactly "I" or "V" gives an empty list.
QStringList RangeItems(const QString& kind) {
    QString unit;
    if (kind == QLatin1String("I"))
        unit = QStringLiteral("mA");
    else if (kind == QLatin1String("V"))
        unit = QStringLiteral("V");
    else
        return {};
    QStringList items;
    // The positions 0, 1 and 2 of these ranges are the numbers RangeIndex reads from the card.
    for (const int range : {5, 10, 20}) items << QStringLiteral("%1 %2 range").arg(range).arg(unit);
    return items;
}

std::optional<int> RangeIndex(std::uint8_t inputConfig) {
    // Bit 0 is the voltage flag, so the range starts at bit 1: a byte of 5 means voltage with
    // index 2, the 20 V range.
    const int index = (inputConfig >> 1) & 3;
    // The value 3 has no list item; PutShown leaves the range bits alone when it gets no index.
    if (index == 3) return std::nullopt;
    return index;
}

QStringList LossItems() {
    return {QStringLiteral("Feature Inhibit"), QStringLiteral("Stay Put on loss of Set-Point Signal"),
            QStringLiteral("Move Valve to Minimum set point position"),
            QStringLiteral("Move Valve to Maximum set point position")};
}

int LossIndexForCode(std::uint8_t code) {
    // Only the low three bits count, so 13 is read as 5 and gives index 1. Codes without a list
    // item show as index 0.
    switch (code & 7) {
    case 1: return 3;
    case 3: return 2;
    case 5: return 1;
    default: return 0;
    }
}

std::uint8_t LossCodeForIndex(int index) {
    if (index < 0 || index >= int(std::size(kLossCodes))) return 0;
    return kLossCodes[index];
}

// A negative range index counts as 0. With voltage, range 2 and loss 1 (code 5), bits 0 to 2 of
// both registers become 1, 0, 1.
SentBits BitsToSend(bool voltage, int rangeIndex, int lossIndex) {
    const int range = rangeIndex < 0 ? 0 : rangeIndex;
    const std::uint8_t code = LossCodeForIndex(lossIndex);
    return {{{kInputConfigRegister, 0, voltage},
             {kInputConfigRegister, 1, bit(range, 0)},
             {kInputConfigRegister, 2, bit(range, 1)},
             {kLossActionRegister, 0, bit(code, 0)},
             {kLossActionRegister, 1, bit(code, 1)},
             {kLossActionRegister, 2, bit(code, 2)}}};
}

bool FeedbackOpens(std::uint8_t konfig) { return bit(konfig, kFeedbackBit); }

// The other bits of the byte are kept, so pass the byte as last read.
std::uint8_t WithFeedback(std::uint8_t konfig, bool opening) {
    const auto mask = std::uint8_t(1u << kFeedbackBit);
    return opening ? std::uint8_t(konfig | mask) : std::uint8_t(konfig & ~mask);
}

void PutShown(const ShownValues& shown, OptionCardSettings& s) {
    s.TrevolantMainBytes[0] = WithFeedback(s.TrevolantMainBytes[0], shown.opening);
    // The 0 for a missing range is only a filler, since the loop skips both range bits in that
    // case.
    for (const BitWrite& b : BitsToSend(shown.voltage, shown.rangeIndex.value_or(0), shown.lossIndex).writes) {
        const bool rangeBit = b.reg == kInputConfigRegister && b.bit != 0;
        if (rangeBit && !shown.rangeIndex) continue;  // the range as read
        // BitsToSend names just two registers, so whatever is not the input configuration is the
        // loss action.
        std::uint8_t& reg = b.reg == kInputConfigRegister ? s.TrevolantInputConfig : s.TrevolantLossAction;
        const auto mask = std::uint8_t(1u << b.bit);
        reg = b.set ? std::uint8_t(reg | mask) : std::uint8_t(reg & ~mask);
    }
    const std::pair<std::uint8_t OptionCardSettings::*, std::optional<int>> bytes[] = {
        {&OptionCardSettings::TrevolantLowSetPoint, shown.lowSetPoint},
        {&OptionCardSettings::TrevolantHighSetPoint, shown.highSetPoint},
        {&OptionCardSettings::TrevolantDeadband, shown.deadband},
        {&OptionCardSettings::TrevolantMotionInhibit, shown.motionInhibit},
    };
    // An empty value leaves its setting as it was. The cast keeps the low eight bits, so values
    // must be 0-255: 300 would be stored as 44.
    for (const auto& [setting, value] : bytes)
        if (value) s.*setting = std::uint8_t(*value);
}

QString SetPointText(int value) {
    if (value <= 0) return QStringLiteral("Closed");
    if (value >= 100) return QStringLiteral("Open");
    return QString::number(value) + QLatin1Char('%');
}

QString DeadbandText(int tenths) { return OptionPageRules::TenthsPercentText(tenths); }

QString MotionInhibitText(int seconds) { return QString::number(seconds) + QStringLiteral(" s"); }

QString ProportionalText(int value) { return oneDecimal(value / 10.0); }

// The value is in tenths of a second: 500 gives "50.0 s".
QString IntegralText(int value) {
    if (value == 0) return QStringLiteral("Off");
    return oneDecimal(value / 10.0) + QStringLiteral(" s");
}

// The value is in hundredths of a percent: 500 gives "5.00%".
QString DerivativeText(int value) {
    if (value <= 0) return QStringLiteral("Off");
    return QLocale().toString(value / 100.0, 'f', 2) + QLatin1Char('%');
}

QString PositionText(int value) {
    if (value <= 0) return QStringLiteral("'Fully Closed'");
    if (value >= 100) return QStringLiteral("'Fully Open'");
    // Only %1 is a place marker; the second percent sign stays as text, so 55 gives '55% Open'.
    return QStringLiteral("'%1% Open'").arg(value);
}

// The value appears in the question alone; title and error number depend on which set point is
// programmed.
SetNowTexts SetNowQuestion(bool high, int value) {
    const QString which = high ? QStringLiteral("a High/Maximum") : QStringLiteral("a Low/Minimum");
    SetNowTexts texts;
    texts.question = QStringLiteral("You are about to program the Trevolant Option so that ") + which +
                     QStringLiteral(" Set Point of ") + PositionText(value) +
                     QStringLiteral(" will correspond to the currently applied signal!\r\n\r\n"
                                    "Are you sure you want to do this?");
    texts.title = high ? QStringLiteral("Program New Trevolant High-Point?")
                       : QStringLiteral("Program New Trevolant Low-Point?");
    texts.failure = QStringLiteral("No response from ZR recieved - check communications link (Error %1)")
                        .arg(high ? 76239 : 76240);
    return texts;
}

void ValidateTrevolantSession(TrevolantSession& s) {
    const auto within = [](auto& field, auto low, auto high, auto standIn) {
        if (field < low || field > high) field = standIn;
    };
    if (s.feedbackSense != QLatin1String("Opening") && s.feedbackSense != QLatin1String("Closing"))
        s.feedbackSense = QStringLiteral("Closing");
    if (s.inputType != QLatin1String("I") && s.inputType != QLatin1String("V")) s.inputType = QStringLiteral("I");
    within(s.rangeIndex, 0, 2, std::int16_t(2));
    within(s.lowSetPoint, 0, 100, 0);
    within(s.highSetPoint, 0, 100, 100);
    within(s.deadband, 0, 255, 50);
    within(s.motionInhibit, 0, 255, 5);
    if (s.lossCode > 7) s.lossCode = 0;
    within(s.pidEnable, 0, 1, std::int16_t(0));
    within(s.proportional, -1000, 1000, 0);
    within(s.integral, 0, 10000, 500);
    // Zero is out of range here and becomes 500, whereas an integral of 0 is kept and shown as
    // Off.
    within(s.derivative, 1, 10000, 500);
}

TrevolantSession& RememberedSession() {
    // Created on the first call and kept until the program ends; callers get a reference, so a
    // change by one is seen by the others.
    static TrevolantSession session;
    return session;
}

double TenthsPairToPercent(std::uint8_t low, std::uint8_t high) {
    // The top bit of the high byte is the sign of the 16-bit value, and negative readings show as
    // 0.
    if (bit(high, 7)) return 0.0;
    // The pair counts tenths: low 44 and high 1 make 300, which is 30.0 percent.
    const double percent = (high * 256 + low) / 10.0;
    return percent > 100.0 ? 100.0 : percent;
}

QString DifferenceText(double percent) { return oneDecimal(percent) + QLatin1Char('%'); }

QString OperateModeText(std::uint8_t status) {
    return bit(status, 0) ? QStringLiteral("Hand") : QStringLiteral("Auto");
}

QString MotionInhibitStatusText(std::uint8_t status) {
    return bit(status, 1) ? QStringLiteral("Active") : QStringLiteral("Inactive");
}

QString RequestText(std::uint8_t status) {
    const bool open = bit(status, 6), close = bit(status, 7);
    // Both request bits at once contradict each other, so this must be tested before either bit
    // alone.
    if (open && close) return QStringLiteral("Error!");
    if (open) return QStringLiteral("Open");
    if (close) return QStringLiteral("Close");
    return QStringLiteral("Hold");
}

std::optional<QString> InputText(std::uint8_t status, std::uint8_t signalLost) {
    // While this bit is clear, the action bits in the status are not looked at.
    if (!bit(signalLost, 0)) return QStringLiteral("In Range");
    // The first set bit wins: with bits 3 and 4 both set the text is "Lost - Hold".
    if (bit(status, 3)) return QStringLiteral("Lost - Hold");
    if (bit(status, 4)) return QStringLiteral("Lost - Low");
    if (bit(status, 5)) return QStringLiteral("Lost - High");
    // The signal is lost but no action bit is set, so the caller must handle having no text.
    return std::nullopt;
}

}  // namespace TrevolantRules
