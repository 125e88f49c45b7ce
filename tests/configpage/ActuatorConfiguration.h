#pragma once
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "app/common/ConfigControlSettings.h"
#include "app/common/EEPromDatDefs.h"
#include "app/config/SettingsPacking.h"
#include "sim/ActuatorModel.h"

namespace configpagetest {

// A plain configuration every control shows as it is; tests change what they look at.
inline void setPlainConfiguration() {
    namespace C = ConfigControlSettings;
    C::CLTor = 60;
    C::OPTor = 70;
    C::BoostInhib = 30;
    C::AFUNDat.fill(4);
    C::RelPos.fill(25);
    C::InPreScale = 4;
    C::InOnTime = 5;
    C::InOffTime = 6;
    C::InOpenPos = 80;
    C::InClosePos = 20;
    C::PSEndPosition = 50;
    C::PSTimeout = 300;
    C::SettingsVersion = 4;
}

// Puts a configuration into the simulated actuator through the program's own packing, so a test
// says it in settings rather than in addresses; the program's copy is wiped afterwards.
// The image bytes outside the settings hold `background`.
inline void putConfiguration(sim::ActuatorModel& actuator, std::int16_t generation,
                             const std::function<void()>& settings, std::uint8_t background = 0) {
    namespace C = ConfigControlSettings;
    C::reset();
    EEPromDatDefs::EEPROMImage.fill(background);
    setPlainConfiguration();
    C::SettingsVersion = generation;
    C::Turns = 10;
    settings();
    ASSERT_TRUE(C::PackEEPROMImage());
    EEPromDatDefs::UpdateImageChecksums();
    std::copy(EEPromDatDefs::EEPROMImage.begin(), EEPromDatDefs::EEPROMImage.end(), actuator.eeprom.begin());
    C::reset();
    EEPromDatDefs::EEPROMImage.fill(0);
}

}  // namespace configpagetest
