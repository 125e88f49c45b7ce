#pragma once
#include <QByteArray>
#include <cstdint>
#include <optional>

// IrCOMM as the simulated IrDA station speaks it: every frame (connect data and each data frame)
// starts with the length of its control-parameter list, then the list of PI, PL, PV triples,
// then the user data.
namespace sim::ircomm {

// Control parameters the station reads.
inline constexpr std::uint8_t kServiceType = 0x00;
inline constexpr std::uint8_t kDteLineSettings = 0x20;

// Service type bits (parameter 0x00, and the IAS "Parameters" value).
inline constexpr std::uint8_t kThreeWireRaw = 0x01;
inline constexpr std::uint8_t kThreeWire = 0x02;
inline constexpr std::uint8_t kNineWire = 0x04;

// User bytes in one frame: the 64-byte IrLAP data size less the IrLMP selectors, the TinyTP
// credit byte and the parameter length byte.
inline constexpr int kMaxUserBytes = 60;

// What the stack told the station in its control parameters; each stays as last sent.
struct LineSettings {
    std::optional<std::uint8_t> serviceType;
    // DTE line settings: bit 0 delta DTR, bit 1 delta RTS, bit 2 DTR, bit 3 RTS.
    std::optional<std::uint8_t> dteLines;
};

// Splits a frame into its parameter list and its user data. False (and nothing split) for an
// empty frame or a length byte that runs past the frame.
bool splitFrame(const QByteArray& frame, QByteArray& parameters, QByteArray& userData);

// Reads a parameter list into `settings`; other parameters are skipped, and a triple that runs
// past the end of the list ends the reading.
void readParameters(const QByteArray& parameters, LineSettings& settings);

// A data frame with no control parameters.
QByteArray dataFrame(const QByteArray& userData);

}  // namespace sim::ircomm
