/*
 * Applies display, lamp and battery requests to the model's live status, and writes fill bytes or
 * demo contents straight into its data-logger blocks and RAM. Everything works on the caller's
 * model and keeps no state of its own. The demo shadow records are built from the RAM values
 * present at the time of the call, so RAM has to be filled first for the records to match it.
 */
#include "sim/ActuatorTestPanel.h"

#include "sim/DataBlock.h"

namespace sim {

bool ApplyTestPanelRequest(ActuatorModel& model, std::uint8_t function, std::uint8_t p6, std::uint8_t p7,
                           std::uint8_t p8, std::uint8_t p9) {
    LiveStatus& live = model.live;
    switch (function) {
    case 0x0F:
        live.lcdDigits = {p6, p7, p8, p9};
        return true;
    case 0x0E:
        if (p6 == 0x01) {
            live.lcdIcons = p7;
            live.lcdAnnunciators = p8;
            return true;
        }
        if (p6 == 0x02) {
            live.ledFlags = p7;
            return true;
        }
        return false;
    // Nothing to apply: true only marks the request as known, and the answer is in the model's
    // batteryFlags.
    case 0x17:
        return true;
    default:
        return false;
    }
}

void FillSram(ActuatorModel& model, std::uint8_t first, std::uint8_t endPlusOne, std::uint8_t value) {
    for (int b = first; b < endPlusOne; ++b) model.logBlocks[std::size_t(b)].fill(value);
}

void SetShadowRecord(ActuatorModel& model, int address, std::uint8_t updates, std::uint8_t oldValue,
                     std::uint8_t newValue, std::uint32_t clockCount) {
    const std::uint8_t record[8] = {updates,           oldValue,          newValue,          byteOf(clockCount, 0),
                                    byteOf(clockCount, 1), byteOf(clockCount, 2), byteOf(clockCount, 3), 0};
    for (int k = 0; k < 8; ++k) {
        // Block and offset are worked out for each byte, not once per record, so a record that
        // meets the end of a block carries on in the next.
        const int at = address * 8 + k;
        model.logBlocks[std::size_t(kShadowFirstBlock + at / ActuatorModel::kLogBlockData)]
                       [std::size_t(at % ActuatorModel::kLogBlockData)] = record[k];
    }
}

void FillDemoShadowRam(ActuatorModel& model, std::uint32_t clockNow) {
    for (int a = 0; a < kShadowRecords; ++a) {
        // Every fifth address changed, the later addresses more recently (4 counts a second).
        if (a % 5 != 0) {
            SetShadowRecord(model, a, 0, model.ram[std::size_t(a)], model.ram[std::size_t(a)], 0);
            continue;
        }
        // Address 80 gives 5 * 240 = 1200 counts, five minutes back; address 0 gives 85 minutes.
        const std::uint32_t ago = std::uint32_t(kShadowRecords - a) * 4 * 60;  // minutes ago
        const auto now = model.ram[std::size_t(a)];
        // The XOR makes the old value differ from the present one whatever RAM holds.
        SetShadowRecord(model, a, std::uint8_t(1 + a / 5), std::uint8_t(now ^ 0x21), now, clockNow - ago);
    }
}

void FillDemoDiagnostics(ActuatorModel& model) {
    model.ram[93 + 1] |= 0x80;   // motion bit 15: torqued off while closing (seated, no valve alarm)
    model.ram[145] |= 0x10;      // fault bit 4: battery low at power-up
    model.batteryFlags = 0x02;   // and the battery test says low
}

}  // namespace sim
