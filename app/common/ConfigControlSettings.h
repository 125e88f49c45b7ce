#pragma once
#include <QString>
#include <array>
#include <cstdint>

// The actuator's settings as named variables (the settings record), unpacked from and packed
// into the configuration image. The bit meanings are listed beside each variable; the open-limit
// count, the password and the torque profile bytes are in GetAndSaveSettings.
namespace ConfigControlSettings {

extern std::uint8_t CLTor;  // image 298: close torque 40..100 %, or 128 + n: profiling, minimum n %
extern std::uint8_t OPTor;  // image 299: open torque 40..100 %, 101 boost to 150 %, 102 boost to stall, 128 + n
// Trip position % of relays S1..S8 (image 304-307, 312-315). The data-log download also fills
// them from actuator RAM, under the name RelayPositions.
extern std::array<std::uint8_t, 8> RelPos;
inline std::array<std::uint8_t, 8>& RelayPositions = RelPos;
// Function of relays S1..S8 (image 300-303, 308-311): bit 0 normally closed, bits 1-5 trip-on
// index 0..30.
extern std::array<std::uint8_t, 8> AFUNDat;
// Control configuration, 16 bits (image 321 low, 322 high): bit 0 close anticlockwise, 1-2 two-wire
// priority, 3-4 ESD action, 5 N/C ESD contact, 6 ESD over thermostat, 7 over interlocks, 8 over
// local stop, 10 conditional control, 11-12 remote source, 13 self-maintained, 14 1 s control.
extern std::int32_t CtrlConfig;
// Second control byte (image 323): bits 4-5 setting tool control, bit 6 interlocks enabled.
extern std::int32_t Clcntrl2;
// Configuration byte 1 (image 317): 0 open on limit, 1 close on limit, 2 close LED red, 3 power loss
// inhibit, 4 interrupter timer on, 6 20 mA = open, 7 interrupter starts open.
extern std::uint8_t Konfig;
// Configuration byte 2 (image 318): bit 0 ESD over the interrupter timer, bits 4-5 power supply.
extern std::uint8_t Konfig2;
extern std::uint8_t StallTime;      // kept only in the page's registry store
extern std::uint8_t StallDistance;  // kept only in the page's registry store
extern std::uint8_t BoostInhib;     // image 270: boost inhibit position %
extern std::uint8_t BatSleep;       // kept only in the page's registry store
extern std::uint8_t InPreScale;     // image 329: interrupter prescale, 0.25 s units
extern std::uint8_t InOnTime;       // image 332: interrupter on time, prescale units
extern std::uint8_t InOffTime;      // image 331: interrupter off time, prescale units
extern std::uint8_t InOpenPos;      // image 333: interrupter stop-opening position %
extern std::uint8_t InClosePos;     // image 334: interrupter start-closing position %
extern double Turns;                // valve span in output turns, through the count at 324-326
// Main software generation (0..4) of the configuration held: the second-generation fields
// below take part in packing and unpacking only from 4 on. Set by the callers before either.
extern std::int16_t SettingsVersion;
// Configuration byte 3 (image 319): bit 0 relays S5-S8 present, 1 Fetterolf, 2 boost first 5 %.
extern std::uint8_t Konfig3;

// --- Second generation (main software generation 4 on) ---
// Image 368: bit 0 CAN bus, 1 internal Modbus, 2 absolute encoder, 3 mid travel indication,
// 4 a special valve mode, 7 a Velan mode.
extern std::uint8_t VeskConfig;
extern std::uint8_t SpecialConfig;    // image 453: bit 0 partial stroke, bit 1 Velan reset on switch
extern std::int32_t VelanErrorComp;   // image 454 high, 455 low: switch error compensation, counts
extern std::uint8_t DisplayLanguage;  // image 369: display language list index
extern std::uint8_t PSEndPosition;    // image 423: partial stroke end position %
// Image 424 high, 425 low: bits 0-14 partial stroke fault timeout in s, bit 15 start at open.
extern std::int32_t PSTimeout;

void reset();

}  // namespace ConfigControlSettings
