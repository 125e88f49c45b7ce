#include "sim/ActuatorDatalog.h"

#include <algorithm>
#include <cmath>

#include "sim/ActuatorSim.h"
#include "sim/DataBlock.h"

namespace sim {

namespace {

constexpr int kBands = 100;
constexpr int kStatistics = 0xF0;

void put(ActuatorModel& m, int block, int offset, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) m.logBlocks[std::size_t(block)][std::size_t(offset + i)] = byteOf(value, i);
}

std::uint8_t percent(double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 120L)); }

// Torque of band b, rising towards the end of travel the direction starts from (unseating) and
// the one it ends at (seating).
double openingTorque(int b) { return 32 + 58 * std::exp(-b / 5.0) + 22 * std::exp(-(99 - b) / 4.0) + 4 * std::sin(b / 7.0); }
double closingTorque(int b) { return 28 + 75 * std::exp(-b / 4.0) + 16 * std::exp(-(99 - b) / 6.0) + 3 * std::cos(b / 9.0); }

std::uint32_t openingStarts(int b) {
    return std::uint32_t(12 + 420 * std::exp(-b / 6.0) + 75 * std::exp(-std::pow((b - 50) / 8.0, 2)) + (b * 7) % 5);
}
std::uint32_t closingStarts(int b) {
    return std::uint32_t(10 + 380 * std::exp(-(99 - b) / 6.0) + 55 * std::exp(-std::pow((b - 30) / 10.0, 2)) + (b * 3) % 4);
}

}  // namespace

void FillDemoDatalog(ActuatorModel& m, std::uint32_t clockNow, bool valveFault) {
    m.fillEventLog(ActuatorModel::kEventRecords + 76, valveFault);  // wrapped: the newest event in block 9
    const auto ago = [&](std::uint32_t seconds) { return clockNow > seconds * 4 ? clockNow - seconds * 4 : 0u; };

    for (int b = 0; b < kBands; ++b) {
        // Starts: 32 four-byte counts a block, opening 0xC0-0xC3, closing 0xC4-0xC7.
        put(m, 0xC0 + b / 32, (b % 32) * 4, openingStarts(b), 4);
        put(m, 0xC4 + b / 32, (b % 32) * 4, closingStarts(b), 4);
        // Torque: 16 eight-byte records a block, opening 0xD0-0xD6, closing 0xD8-0xDE.
        const struct {
            int first;
            double peak;
        } directions[] = {{0xD0, openingTorque(b)}, {0xD8, closingTorque(b)}};
        for (const auto& d : directions) {
            const int block = d.first + b / 16, at = (b % 16) * 8;
            put(m, block, at, percent(d.peak), 1);
            put(m, block, at + 1, ago(3600u * std::uint32_t(1 + (b * 13) % 48)), 4);  // within the last two days
            put(m, block, at + 6, percent(d.peak * 0.85), 1);
            put(m, block, at + 7, percent(d.peak * 1.15 + 5), 1);
        }
    }

    put(m, kStatistics, 0, ago(7200), 4);   // last close limit trip
    put(m, kStatistics, 4, ago(7100), 4);   // ... reset
    put(m, kStatistics, 8, ago(3600), 4);   // last open limit trip
    put(m, kStatistics, 12, ago(3500), 4);  // ... reset
    put(m, kStatistics, 16, 15872, 4);      // anti-clockwise contactor operations
    put(m, kStatistics, 20, 15890, 4);      // clockwise contactor operations
    put(m, kStatistics, 24, 0, 1);          // maximum opening torque: band, %, time
    put(m, kStatistics, 25, percent(openingTorque(0)), 1);
    put(m, kStatistics, 26, ago(86400 * 12), 4);
    put(m, kStatistics, 32, 0, 1);          // maximum closing torque
    put(m, kStatistics, 33, percent(closingTorque(0)), 1);
    put(m, kStatistics, 34, ago(86400 * 3), 4);
    put(m, kStatistics, 38, 4u * 5400, 4);   // 1:30:0 on battery
    put(m, kStatistics, 42, 37, 4);          // handwheel operations
    put(m, kStatistics, 46, 23, 1);          // enclosure temperature, degrees C
    put(m, kStatistics, 48, 560, 2);         // battery: 7.1 V
    put(m, kStatistics, 50, 4u * 318245, 4); // motor running opening, 88:24:5
    put(m, kStatistics, 54, 4u * 301117, 4); // closing
    put(m, kStatistics, 58, 1240, 3);        // closed limit torque-off position
    put(m, kStatistics, 61, 48710, 3);       // open limit torque-off position
    put(m, kStatistics, 64, 1000, 3);        // reference close limit stop position
    put(m, kStatistics, 67, 49000, 3);       // reference open limit stop position
}

void FillDemoDatalog(ActuatorSim& actuator, bool valveFault) {
    // The event records are a minute apart from clock count 100000 (ActuatorModel::eventRecord).
    const std::uint32_t now = 100000u + 240u * (ActuatorModel::kEventRecords + 80);
    actuator.setClockCount(now);
    FillDemoDatalog(actuator.model(), now, valveFault);
}

void ClearDatalog(ActuatorModel& m) {
    for (int b = 0; b <= ActuatorModel::kPointerBlock; ++b) m.logBlocks[std::size_t(b)].fill(0);
}

}  // namespace sim
