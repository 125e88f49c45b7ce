/*
 * Defines the shared relay positions, zero from start-up until written.
 */
#include "app/config/ConfigControlSettings.h"

namespace ConfigControlSettings {

std::array<std::uint8_t, 8> RelayPositions{};

// The empty braces zero all eight entries.
void reset() { RelayPositions = {}; }

}  // namespace ConfigControlSettings
