#pragma once
// The torque profile's bytes as a configuration image, the profile page and the simulated
// actuator hold them, for comparing the three.
#include <optional>

#include "app/common/EEPromDatDefs.h"
#include "app/pages/datalog/TorqueProfile.h"
#include "app/pages/datalog/TorqueProfileFile.h"
#include "app/pages/datalog/frmTorqueProfile.h"
#include "sim/ActuatorTorqueProfile.h"

namespace profilebytes {

using EEPromDatDefs::Image;

// The actuator's view of a profile's bytes.
inline sim::TorqueProfileBytes asActuatorHolds(const TorqueProfile::ActuatorBytes& b) {
    const auto& c = b.coefficients;
    return {std::int8_t(c[0]), std::int8_t(c[1]), std::int8_t(c[2]), c[3], std::int8_t(c[4]),
            std::int8_t(c[5]), std::int8_t(c[6]), c[7], b.closeMinimum, b.openMinimum};
}

// The profile bytes of a configuration image: RAM 6-13 at 262-269, RAM 42 and 43 at 298 and 299.
inline sim::TorqueProfileBytes profileOfImage(const Image& image) {
    TorqueProfile::ActuatorBytes b;
    for (std::size_t k = 0; k < b.coefficients.size(); ++k) b.coefficients[k] = image[262 + k];
    b.closeMinimum = image[298];
    b.openMinimum = image[299];
    return asActuatorHolds(b);
}

// The bytes the page's bars stand for, as a Send writes them.
inline sim::TorqueProfileBytes profileOfPage(const frmTorqueProfile& page) {
    return asActuatorHolds(TorqueProfile::EncodeForActuator(page.CurrentProfile()));
}

// The image but for the profile bytes and the checksums.
inline Image withoutProfile(Image image) {
    for (int i : {5, 262, 263, 264, 265, 266, 267, 268, 269, 297, 298, 299, 340, 367}) image[std::size_t(i)] = 0;
    return image;
}

// A profile file of values no actuator here holds, written at `path`: the profile it holds
// (empty when it could not be written).
inline std::optional<TorqueProfile::Profile> writeChosenProfile(const QString& path) {
    TorqueProfile::Profile chosen;
    chosen.open.v = {10, -3, 40, 50, 0};
    chosen.close.v = {-2, 7, 30, 60, 95};
    if (!TorqueProfileFile::SaveProfileFile(path, chosen)) return std::nullopt;
    return chosen;
}

}  // namespace profilebytes
