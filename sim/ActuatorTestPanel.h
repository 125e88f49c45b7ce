#pragma once
#include <cstdint>

#include "sim/ActuatorModel.h"

namespace sim {

// The simulated actuator's side of the test and diagnostics pages: the display and lamp test
// requests, the battery test, the SRAM fill, and demo contents for the shadow RAM and the
// diagnostic words.

// A display, lamp or battery request (0x0E sub-code 1 symbols / 2 lamps, 0x0F the four digits,
// 0x17 battery test) applied to the model's live status; false for a sub-code it does not know.
// The battery test's answer is the model's batteryFlags (bit 0 flat, bit 1 low).
bool ApplyTestPanelRequest(ActuatorModel& model, std::uint8_t function, std::uint8_t p6, std::uint8_t p7,
                           std::uint8_t p8, std::uint8_t p9);

// Function 0x2F: data-logger blocks first .. endPlusOne - 1 filled with value (none when
// endPlusOne is not above first).
void FillSram(ActuatorModel& model, std::uint8_t first, std::uint8_t endPlusOne, std::uint8_t value);

// The shadow RAM in blocks 128-133: one 8-byte change record per RAM address 0 to 84 (update
// count, old value, new value, clock count of the change, low byte first, one unused byte).
inline constexpr int kShadowFirstBlock = 128;
inline constexpr int kShadowRecords = 85;
void SetShadowRecord(ActuatorModel& model, int address, std::uint8_t updates, std::uint8_t oldValue,
                     std::uint8_t newValue, std::uint32_t clockCount);
// Records worth looking at: a few addresses changed at times before clockNow, the rest unchanged.
void FillDemoShadowRam(ActuatorModel& model, std::uint32_t clockNow);

// The diagnostic words: RAM 91 (alarm groups), 93 (motion), 145 (faults), control register 116.
// The demo: the battery was low at power-up and the actuator has torque seated closed.
void FillDemoDiagnostics(ActuatorModel& model);

}  // namespace sim
