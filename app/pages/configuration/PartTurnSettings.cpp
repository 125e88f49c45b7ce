/*
 * Builds, sends and records the register writes of the part-turn drive module, and turns its raw
 * bytes into display text. Put stores page values in an OptionCardSettings, SendPlan reads them
 * out as an ordered list, Send pokes that list, and PutWritten copies a list back into a settings
 * object. SendPlan and PutWritten share one register table, so a register added there reaches
 * both.
 */
#include "app/pages/configuration/PartTurnSettings.h"

#include <QStringList>
#include <cmath>

#include "app/comms/CommFuncs.h"

namespace PartTurnSettings {

const QStringList& TypeNames() {
    static const QStringList names{QStringLiteral("DEV125"), QStringLiteral("DOV250"), QStringLiteral("DIZ500"),
                                   QStringLiteral("VUV1000"), QStringLiteral("VUV2000")};
    return names;
}

namespace {
// The module's registers a Send writes and the settings they hold, in sending order; the first
// three for every user type, the rest for the Wizard only.
struct Register {
    int reg;
    std::uint8_t OptionCardSettings::*setting;
};
constexpr Register kRegisters[] = {
    {55, &OptionCardSettings::ZRTType},  {54, &OptionCardSettings::ZRTSpeed},  {57, &OptionCardSettings::ZRTSlowSpeed},
    {56, &OptionCardSettings::ZRTRamp},  {58, &OptionCardSettings::ZRTSlowRamp}, {59, &OptionCardSettings::ZRTPiGain},
    {60, &OptionCardSettings::ZRTPiIntegralTime}};
// SendPlan takes this many entries from the front of the table, so the table's order decides what
// a user other than the Wizard writes.
constexpr std::size_t kEveryUser = 3;
}  // namespace

std::vector<RegisterWrite> SendPlan(const OptionCardSettings& s, bool wizard) {
    std::vector<RegisterWrite> plan;
    const std::size_t count = wizard ? std::size(kRegisters) : kEveryUser;
    for (std::size_t k = 0; k < count; ++k) plan.push_back({kRegisters[k].reg, s.*(kRegisters[k].setting)});
    return plan;
}

void PutWritten(const std::vector<RegisterWrite>& plan, OptionCardSettings& s) {
    for (const RegisterWrite& w : plan)
        for (const Register& r : kRegisters)
            if (r.reg == w.reg) s.*(r.setting) = w.value;
}

void Put(const Shown& shown, OptionCardSettings& s) {
    // The pairs hold references, so the assignment in the loop changes `s` itself.
    const std::pair<const std::optional<std::uint8_t>&, std::uint8_t&> settings[] = {
        {shown.type, s.ZRTType},         {shown.speed, s.ZRTSpeed},       {shown.slowSpeed, s.ZRTSlowSpeed},
        {shown.ramp, s.ZRTRamp},         {shown.slowRamp, s.ZRTSlowRamp}, {shown.piGain, s.ZRTPiGain},
        {shown.piIntegralTime, s.ZRTPiIntegralTime}};
    for (const auto& [value, setting] : settings)
        if (value) setting = *value;
}

bool Send(const std::vector<RegisterWrite>& plan) {
    constexpr CommFuncs::Integer kOneBytePoke = 0x33;  // sent as 0x53 on channel 5
    for (const RegisterWrite& w : plan)
        if (!CommFuncs::PokeOption(CommFuncs::Byte(w.reg), w.value, kOneBytePoke, kChannel)) return false;
    return true;
}

int SpeedMinimum(int zrtType) { return zrtType == kLargestType ? 50 : 25; }

NumberEntry::Rule ByteRule(const QString& box, const QString& unit) { return NumberEntry::WholeRule(box, 0, 255, unit); }

std::optional<std::uint8_t> ByteValue(const QString& text, const NumberEntry::Rule& rule) {
    const NumberEntry::Reading reading = NumberEntry::Read(text, rule);
    if (!reading) return std::nullopt;
    // With a rule from ByteRule the number is within 0..255, so the cast loses nothing.
    return std::uint8_t(reading.whole());
}

QString SpeedText(std::uint8_t speed) { return QString::number(speed) + QStringLiteral("  %"); }

QString CurrentText(std::uint8_t current) {
    // Dividing by 255.0 keeps the fraction: 51 gives 0.2 of 20 A, shown as 4.00.
    return QString::number(current / 255.0 * 20.0, 'f', 2) + QStringLiteral("  A");
}

QString TemperatureText(std::uint8_t temperature) { return QString::number(temperature) + QStringLiteral("  C"); }

}  // namespace PartTurnSettings
