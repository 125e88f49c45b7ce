#pragma once
#include <QString>
#include <array>
#include <cstdint>

// The actuator's torque profile: for each direction of travel a quadratic limit over the
// position, held between a minimum level and 100 %, with a stall area in which the full 100 % is
// allowed. The profile page edits it as five values a direction (the "editable form"); this file
// holds the rules between that form, the actuator's bytes and the limit curves. QtCore only.
namespace TorqueProfile {

inline constexpr int kBins = 100;  // position bins of 1 % each

// Indexes of a direction's five values.
enum Value : int { Quadratic = 0, Linear = 1, Constant = 2, Minimum = 3, Stall = 4 };
inline constexpr int kValues = 5;

// The range a value may take (the scroll bar's), and its value when the page loads.
struct Range {
    int low, high;
};
Range ValueRange(int index);
bool InRange(int index, int value);
// Quadratic, linear and constant 0, minimum 40; opening stall 0 (no stall bin), closing 100.
int InitialValue(int index, bool opening);

// Mode word: bit 0 opening profile on, bit 1 closing profile on.
inline constexpr int kOpenOn = 1;
inline constexpr int kCloseOn = 2;

struct Direction {
    std::array<int, kValues> v{};
    int& operator[](int i) { return v[std::size_t(i)]; }
    int operator[](int i) const { return v[std::size_t(i)]; }
    bool operator==(const Direction&) const = default;
};
Direction InitialDirection(bool opening);

// The whole editable form.
struct Profile {
    Direction open = InitialDirection(true);
    Direction close = InitialDirection(false);
    int modeBits = kOpenOn | kCloseOn;
    bool operator==(const Profile&) const = default;
};

// A byte of two's complement as -128..127.
int SignedByte(std::uint8_t b);

// The real coefficients of a direction: a = raw / 512, b = raw / 16, c = raw * 2.
double RealCoefficient(int index, int raw);
// The text a value's label shows: the real coefficient as "0.00" for 0-2, the value as "00" and
// "%" for the minimum level and the stall area (5 -> "05%", 100 -> "100%").
QString LevelText(int index, int raw);

// One direction's limit over the bins: a x^2 + b x + c with x = bin - 50, held to the minimum
// level, then to 100. The stall area does not change it.
std::array<double, kBins> LimitCurveOf(const Direction& d);

// Stall bins, which are shown at 100 %: closing bins after the closing stall area (stall < bin),
// opening bins before the opening stall area (bin < stall).
inline bool IsCloseStallBin(int closeStall, int bin) { return closeStall < bin; }
inline bool IsOpenStallBin(int openStall, int bin) { return bin < openStall; }

// The bytes that go to the actuator's RAM 6-13, 42 and 43: coefficients as their low 8 bits,
// stall areas as they are, a minimum level plus 128 when that direction's profile is on.
struct ActuatorBytes {
    std::array<std::uint8_t, 8> coefficients{};  // RAM 6-13: open q, l, k, stall, close q, l, k, stall
    std::uint8_t closeMinimum = 0;                // RAM 42
    std::uint8_t openMinimum = 0;                 // RAM 43
};
ActuatorBytes EncodeForActuator(const Profile& p);
inline constexpr int kProfileRam = 6;
inline constexpr int kCloseMinimumRam = 42;
inline constexpr int kOpenMinimumRam = 43;

// Flip mirrors both directions' curves about mid-travel: each linear value changes sign
// (-128, whose negative does not fit, becomes 127). Swap exchanges quadratic, linear, constant
// and minimum level between the directions; the stall areas and the mode stay.
Profile Flipped(Profile p);
Profile Swapped(Profile p);

}  // namespace TorqueProfile
