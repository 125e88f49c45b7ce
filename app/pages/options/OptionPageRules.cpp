#include "app/pages/options/OptionPageRules.h"

#include <QLocale>
#include <cmath>

#include "app/common/UtilityFuncs.h"

namespace OptionPageRules {

namespace {
bool has(std::int32_t word, std::int32_t bit) { return (word & bit) == bit; }
}  // namespace

int WriteChannel(std::int32_t cardBit, std::int32_t, std::int32_t slot5Types) {
    return has(slot5Types, cardBit) ? 5 : 3;
}

int ReadChannel(std::int32_t cardBit, std::int32_t slot3Types, std::int32_t) {
    return has(slot3Types, cardBit) ? 3 : 5;
}

QStringList AuxInputItems(int input) {
    static const char* const functions[kAuxInputs] = {"Open", "Close", "Stop", "ESD"};
    const QString function = QString::fromLatin1(functions[(input - 1) & 3]);
    return {QStringLiteral("Report 1 for o/c"), QStringLiteral("Report 1 for s/c"),
            function + QStringLiteral(" on opening contact"), function + QStringLiteral(" on closing contact")};
}

int AuxListIndex(std::uint8_t mask, int input) {
    const auto n = static_cast<std::int16_t>(input);
    return (UtilityFuncs::IsByteBitSet(mask, n - 1) ? 1 : 0) + (UtilityFuncs::IsByteBitSet(mask, n + 3) ? 2 : 0);
}

std::uint8_t AuxMaskWithIndex(std::uint8_t mask, int input, int index) {
    using UtilityFuncs::ClearBit;
    using UtilityFuncs::SetBit;
    const auto n = static_cast<std::int16_t>(input);
    const auto i = static_cast<std::int16_t>(index);
    mask = UtilityFuncs::IsBitSet(i, 0) ? SetBit(mask, n - 1) : ClearBit(mask, n - 1);
    mask = UtilityFuncs::IsBitSet(i, 1) ? SetBit(mask, n + 3) : ClearBit(mask, n + 3);
    return mask;
}

bool CardFitted(std::int32_t cardBit, std::int32_t slot3Types, std::int32_t slot5Types) {
    return has(slot3Types, cardBit) || has(slot5Types, cardBit);
}

QString NotFittedAlert() { return QStringLiteral("Option card not fitted - no settings read"); }

QString GetSettingsAlert(std::int16_t fetchResult) {
    switch (fetchResult) {
    case 0:
        return QStringLiteral("ZR Data Retrieved Successfully");
    case 2:
        return QStringLiteral("Comms Error!");
    default:
        // The fetch reports no error number of its own for a failed card read.
        return QStringLiteral("Error: 0");
    }
}

QString TenthsPercentText(int tenths) { return QLocale().toString(tenths / 10.0, 'f', 1) + QLatin1Char('%'); }

QString TenthsPercentGeneralText(int tenths) {
    return QLocale().toString(tenths / 10.0, 'g', 12) + QLatin1Char('%');
}

double LeadingNumber(const QString& text) {
    int i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    QString number;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) number += text[i++];
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

AddressEntry DecimalAddressEntry(const QString& text, int min, int max) {
    AddressEntry entry;
    double value = LeadingNumber(text);
    if (value > max) {
        ++entry.beeps;
        value = max;
    }
    if (value < min) {
        ++entry.beeps;
        value = min;
    }
    entry.value = static_cast<int>(std::nearbyint(value));  // the default rounding: half to even
    return entry;
}

QString AddressDecimalText(int value) { return QLatin1Char(' ') + QString::number(value); }

int HexAddressEntry(const QString& text, int min, int max) {
    const QString tail = text.size() > 2 ? text.right(2) : text;
    int value = 0;
    for (const QChar c : tail) {
        const int digit = UtilityFuncs::HexDigitValue(c);
        if (digit < 0) break;
        value = value * 16 + digit;
    }
    value &= 0xFF;
    if (value > max) value = max;
    if (value < min) value = min;
    return value;
}

}  // namespace OptionPageRules
