// What Send Settings writes of the page's values: the addresses and bytes in order for either
// generation, and the questions asked when the actuator's generation differs from the settings'.
#include <gtest/gtest.h>

#include "app/common/ConfigControlSettings.h"
#include "app/pages/configuration/ConfigureSend.h"

namespace {

namespace C = ConfigControlSettings;
using ConfigureSend::RamWrite;

// Nearly all fields get different values, so a swapped pair shows up in the comparison. Comparing
// the vectors also fixes the order of the writes, such as address 63 coming after 76.
TEST(ConfigureSend, PlanWritesEveryFieldAtItsAddress) {
    C::reset();
    C::CLTor = 60;
    C::OPTor = 101;
    C::AFUNDat = {1, 2, 3, 4, 5, 6, 7, 8};
    C::RelPos = {11, 12, 13, 14, 15, 16, 17, 18};
    C::BoostInhib = 33;
    C::Konfig = 0x81;
    C::Konfig2 = 0x10;
    C::Konfig3 = 0x04;
    C::CtrlConfig = 0x1234;
    C::Clcntrl2 = 0x150;  // only the low byte goes
    C::InPreScale = 4;
    C::InOffTime = 6;
    C::InOnTime = 5;
    C::InOpenPos = 80;
    C::InClosePos = 20;
    C::VeskConfig = 0x09;
    C::DisplayLanguage = 2;
    C::SpecialConfig = 0x03;
    C::VelanErrorComp = 0x0102;
    C::PSEndPosition = 90;
    C::PSTimeout = 0x8123;
    // Addresses 42 to 59 go in blocks of three that cut across the fields: the block at 51 holds
    // trip position 14 and then relay functions 5 and 6. CtrlConfig 0x1234 is split low byte
    // first, 0x34 to 65 and 0x12 to 66.
    const std::vector<RamWrite> first = {
        {42, {60, 101, 1}}, {45, {2, 3, 4}}, {48, {11, 12, 13}}, {51, {14, 5, 6}}, {54, {7, 8, 15}},
        {57, {16, 17, 18}}, {14, {33}}, {61, {0x81}}, {62, {0x10}}, {65, {0x34}}, {66, {0x12}}, {67, {0x50}},
        {73, {4}}, {75, {6}}, {76, {5, 80, 20}}, {63, {0x04}},
    };
    std::vector<RamWrite> later = first;
    // Generation 4 gets the same sixteen writes followed by six more. These split words high byte
    // first: 0x0102 becomes 0x01 at 2134 and 0x02 at 2135.
    later.insert(later.end(), {{2048, {0x09}}, {2049, {2}}, {2133, {0x03}}, {2134, {0x01}}, {2135, {0x02}},
                               {2103, {90, 0x81, 0x23}}});
    const ConfigureCollect::Values values = ConfigureCollect::currentValues(0);
    EXPECT_EQ(ConfigureSend::SendPlan(values, 3), first);
    EXPECT_EQ(ConfigureSend::SendPlan(values, 4), later);
    C::reset();
}

// The version text is passed for each type but appears for type 4 alone; types 1 and 3 build
// theirs from the number, 3 giving V1.03.
TEST(ConfigureSend, FirmwareQuestionNamesTheActuatorsGeneration) {
    const struct {
        int type;
        const char* text;
        const char* title;
    } cases[] = {
        {0, "Actuator Firmware is an Unknown Version - Proceed with update?", "Firmware Version Unknown?"},
        {1, "Actuator Firmware is V1.01 - Proceed with update?", "Confirm Firmware Version"},
        {3, "Actuator Firmware is V1.03 - Proceed with update?", "Confirm Firmware Version"},
        {4, "Actuator Firmware is V205 - Proceed with update?", "Confirm Firmware Version"},
    };
    for (const auto& c : cases) {
        const ConfigureSend::Question q = ConfigureSend::FirmwareQuestion(c.type, QStringLiteral("V205"));
        EXPECT_EQ(q.text, QLatin1String(c.text));
        EXPECT_EQ(q.title, QLatin1String(c.title));
    }
}

}  // namespace
