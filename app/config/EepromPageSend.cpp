/*
 * Turns a user type and the ticked boxes into an ordered list of image ranges and writes them to
 * the actuator. ChoiceFor settles whether the boxes count, SendPlan turns the resulting choice
 * into ranges, and SendImage runs them within one unprotected stretch of the EEPROM. SendPlan
 * knows nothing of user types, so the limits on a session hold only if the caller passes the ticks
 * through ChoiceFor first.
 */
#include "app/config/EepromPageSend.h"

#include "app/comms/CommFuncs.h"
#include "app/comms/EepromWrites.h"
#include "app/common/UserDefs.h"

namespace EepromPageSend {

bool ChoosesBoxes(const QString& userType) { return UserDefs::HasEngineerAccess(userType); }

SendChoice ChoiceFor(const QString& userType, const SendChoice& ticked) {
    if (ChoosesBoxes(userType)) return ticked;
    // The boxes not set below keep the defaults of SendChoice, so changing a default in that
    // struct changes what these sessions send.
    SendChoice fixed;  // position is never in it
    fixed.idCodes = fixed.calibration = false;
    return fixed;
}

SendChoice StartingChoice(const QString& userType) {
    SendChoice start;  // position starts unticked
    start.idCodes = start.calibration = userType == QLatin1String(UserDefs::kWizardType);
    return start;
}

namespace {

// The configuration bytes 262-296 without the torque calibration bytes (271-275, 282, 287-288)
// and the EEPROM type byte (292), which only go when "Calibration" is chosen.
const std::vector<RangeWrite> kConfigurationWithoutCalibration = {
    {262, 270, Writer::RamBy3}, {276, 281, Writer::RamBy3}, {283, 286, Writer::RamBy3},
    {289, 291, Writer::RamBy3}, {293, 296, Writer::RamBy3},
};

bool write(const EEPromDatDefs::Image& image, const RangeWrite& w) {
    const auto first = CommFuncs::Integer(w.first);
    const auto last = CommFuncs::Integer(w.last);
    return w.writer == Writer::RamBy3 ? CommFuncs::WriteImageRangeBy3(first, last, image)
                                      : CommFuncs::WriteImageRangeBy2(first, last, image);
}

}  // namespace

std::vector<RangeWrite> SendPlan(const SendChoice& choice) {
    std::vector<RangeWrite> plan;
    if (choice.idCodes) plan.push_back({12, 254, Writer::EepromBy2});
    if (choice.position) plan.push_back({0, 4, Writer::RamBy3});
    if (choice.configuration) {
        // Calibration counts only within configuration: ticked alone it adds no range. With both
        // ticked, one range covers 262-296 without gaps.
        if (choice.calibration)
            plan.push_back({262, 296, Writer::RamBy3});
        else
            plan.insert(plan.end(), kConfigurationWithoutCalibration.begin(), kConfigurationWithoutCalibration.end());
    }
    if (choice.customer) plan.push_back({298, 339, Writer::RamBy3});
    if (choice.defaults) plan.push_back({341, 366, Writer::EepromBy2});
    if (choice.battPosn) plan.push_back({6, 10, Writer::EepromBy2});
    plan.push_back({368, 505, Writer::EepromBy2});
    return plan;
}

bool SendImage(const EEPromDatDefs::Image& image, const SendChoice& choice) {
    return EepromWrites::WithEepromUnprotected([&image, &choice] {
        // A failed write skips the ranges after it, and nothing here undoes those written before
        // it.
        for (const RangeWrite& w : SendPlan(choice))
            if (!write(image, w)) return false;
        return true;
    });
}

}  // namespace EepromPageSend
