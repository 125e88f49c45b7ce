/*
 * Turns the collected page values into an ordered list of RAM writes and sends them with the
 * EEPROM unprotected. SendPlan is the single source of addresses: SendSettings transmits its list
 * and Taken maps the same list to image bytes, so a field added there reaches both. The part-turn
 * module's type and speed travel separately, through SendPartTurnOptions.
 */
#include "app/pages/configuration/ConfigureSend.h"

#include "app/comms/CommFuncs.h"
#include "app/comms/EepromWrites.h"

namespace ConfigureSend {

namespace {
std::uint8_t low(std::int32_t v) { return std::uint8_t(v & 0xFF); }
std::uint8_t high(std::int32_t v) { return std::uint8_t((v >> 8) & 0xFF); }

// Any size other than three is sent as its first byte alone, so a plan entry must hold exactly one
// or three bytes.
bool write(const RamWrite& w) {
    const auto address = CommFuncs::Integer(w.address);
    if (w.bytes.size() == 3) return CommFuncs::PokeUserRam3Bytes(address, w.bytes[0], w.bytes[1], w.bytes[2]);
    return CommFuncs::PokeUserRam1Byte(address, w.bytes[0]);
}

constexpr CommFuncs::Integer kOptionPoke = 0x33;
constexpr CommFuncs::Byte kPartTurnTypeRegister = 55;
constexpr CommFuncs::Byte kPartTurnSpeedRegister = 54;
}  // namespace

std::vector<RamWrite> SendPlan(const ConfigureCollect::Values& v, int settingsVersion) {
    const auto& a = v.AFUNDat;
    const auto& r = v.RelPos;
    // The first six runs cover addresses 42 to 59 without a gap, and the two arrays alternate in
    // blocks of four: a[0..3] at 44, r[0..3] at 48, a[4..7] at 52, r[4..7] at 56. The runs of
    // three cut across those blocks.
    std::vector<RamWrite> plan = {
        {42, {v.CLTor, v.OPTor, a[0]}},
        {45, {a[1], a[2], a[3]}},
        {48, {r[0], r[1], r[2]}},
        {51, {r[3], a[4], a[5]}},
        {54, {a[6], a[7], r[4]}},
        {57, {r[5], r[6], r[7]}},
        {14, {v.BoostInhib}},
        {61, {v.Konfig}},
        {62, {v.Konfig2}},
        {65, {low(v.CtrlConfig)}},
        {66, {high(v.CtrlConfig)}},
        {67, {low(v.Clcntrl2)}},
        {73, {v.InPreScale}},
        {75, {v.InOffTime}},
        {76, {v.InOnTime, v.InOpenPos, v.InClosePos}},
        {63, {v.Konfig3}},
    };
    if (settingsVersion >= 4) {
        const std::vector<RamWrite> later = {
            {2048, {v.VeskConfig}},
            {2049, {v.DisplayLanguage}},
            {2133, {v.SpecialConfig}},
            {2134, {high(v.VelanErrorComp)}},
            {2135, {low(v.VelanErrorComp)}},
            {2103, {v.PSEndPosition, high(v.PSTimeout), low(v.PSTimeout)}},
        };
        plan.insert(plan.end(), later.begin(), later.end());
    }
    return plan;
}

bool SendSettings(const ConfigureCollect::Values& values, int settingsVersion) {
    const std::vector<RamWrite> plan = SendPlan(values, settingsVersion);
    return EepromWrites::WithEepromUnprotected([&plan] {
        for (const RamWrite& w : plan)
            if (!write(w)) return false;
        return true;
    });
}

SentIntoMemory::Taken Taken(const ConfigureCollect::Values& values, int settingsVersion) {
    SentIntoMemory::Taken taken;
    taken.bytes = SentIntoMemory::BytesAtRam(SendPlan(values, settingsVersion));
    if (values.ZRTType && values.ZRTSpeed) {
        taken.card = OptionCards::Kind::PartTurn;
        // Type and speed are captured by value, so the function does not depend on `values` still
        // existing when it is called.
        taken.cardSettings = [type = *values.ZRTType, speed = *values.ZRTSpeed](OptionCardSettings& s) {
            s.ZRTType = type;
            s.ZRTSpeed = speed;
        };
    }
    return taken;
}

bool SendPartTurnOptions(std::uint8_t zrtType, std::uint8_t zrtSpeed) {
    // A false result can also mean that the type was accepted and only the speed failed.
    return CommFuncs::PokeOption(kPartTurnTypeRegister, zrtType, kOptionPoke, kPartTurnChannel) &&
           CommFuncs::PokeOption(kPartTurnSpeedRegister, zrtSpeed, kOptionPoke, kPartTurnChannel);
}

Question FirmwareQuestion(int mainSoftwareType, const QString& mainSoftwareVersion) {
    const QString proceed = QStringLiteral(" - Proceed with update?");
    const QString confirm = QStringLiteral("Confirm Firmware Version");
    switch (mainSoftwareType) {
    case 1:
    case 2:
    case 3:
        // Here the version text is built from the type number, 2 giving "V1.02", and
        // mainSoftwareVersion is ignored; only type 4 shows it.
        return {QStringLiteral("Actuator Firmware is V1.0%1").arg(mainSoftwareType) + proceed, confirm};
    case 4:
        return {QStringLiteral("Actuator Firmware is ") + mainSoftwareVersion + proceed, confirm};
    default:
        return {QStringLiteral("Actuator Firmware is an Unknown Version") + proceed,
                QStringLiteral("Firmware Version Unknown?")};
    }
}

}  // namespace ConfigureSend
