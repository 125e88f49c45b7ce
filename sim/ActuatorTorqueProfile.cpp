/*
 * Converts between the torque profile's fields and their bytes in the actuator's memory. One
 * reader and one writer serve both copies: RAM at offset 0, and EEPROM 256 higher, so RAM 6 pairs
 * with EEPROM 262. Setting a profile writes both copies directly, whereas the two getters each
 * read one and can therefore differ after a write to only one of them.
 */
#include "sim/ActuatorTorqueProfile.h"

namespace sim {

namespace {

constexpr int kProfileRam = 6;
constexpr int kCloseTorqueRam = 42;
constexpr int kOpenTorqueRam = 43;
constexpr int kRamToEeprom = 256;

template <class Bytes>
TorqueProfileBytes read(const Bytes& bytes, int offset) {
    const auto at = [&](int ram) { return bytes[std::size_t(ram + offset)]; };
    TorqueProfileBytes p;
    // The cast restores the sign of a stored coefficient: 0xF0 reads as -16.
    p.openQuadratic = std::int8_t(at(kProfileRam));
    p.openLinear = std::int8_t(at(kProfileRam + 1));
    p.openConstant = std::int8_t(at(kProfileRam + 2));
    p.openStall = at(kProfileRam + 3);
    p.closeQuadratic = std::int8_t(at(kProfileRam + 4));
    p.closeLinear = std::int8_t(at(kProfileRam + 5));
    p.closeConstant = std::int8_t(at(kProfileRam + 6));
    p.closeStall = at(kProfileRam + 7);
    // The order turns round here: opening comes first in the profile bytes, but closing has the
    // lower address of the torque bytes.
    p.closeTorque = at(kCloseTorqueRam);
    p.openTorque = at(kOpenTorqueRam);
    return p;
}

template <class Bytes>
void write(Bytes& bytes, int offset, const TorqueProfileBytes& p) {
    // The value is generic because signed coefficients and unsigned bytes both pass through; the
    // cast keeps the two's complement pattern.
    const auto put = [&](int ram, auto value) { bytes[std::size_t(ram + offset)] = std::uint8_t(value); };
    put(kProfileRam, p.openQuadratic);
    put(kProfileRam + 1, p.openLinear);
    put(kProfileRam + 2, p.openConstant);
    put(kProfileRam + 3, p.openStall);
    put(kProfileRam + 4, p.closeQuadratic);
    put(kProfileRam + 5, p.closeLinear);
    put(kProfileRam + 6, p.closeConstant);
    put(kProfileRam + 7, p.closeStall);
    put(kCloseTorqueRam, p.closeTorque);
    put(kOpenTorqueRam, p.openTorque);
}

}  // namespace

TorqueProfileBytes ProfileInRam(const ActuatorModel& model) { return read(model.ram, 0); }
TorqueProfileBytes ProfileInEeprom(const ActuatorModel& model) { return read(model.eeprom, kRamToEeprom); }

void SetTorqueProfile(ActuatorModel& model, const TorqueProfileBytes& profile) {
    write(model.ram, 0, profile);
    write(model.eeprom, kRamToEeprom, profile);
}

void FillDemoTorqueProfile(ActuatorModel& model) {
    // Starting from RAM keeps its two torque bytes, which the demo does not set; the EEPROM copy
    // then takes them as well.
    TorqueProfileBytes p = ProfileInRam(model);
    p.closeQuadratic = 12;  // 12/512 x^2 + 20/16 x + 2 x 20 over x = bin - 50
    p.closeLinear = 20;
    p.closeConstant = 20;
    p.closeStall = 95;
    p.openQuadratic = 10;
    p.openLinear = -16;
    p.openConstant = 18;
    p.openStall = 3;
    SetTorqueProfile(model, p);
}

}  // namespace sim
