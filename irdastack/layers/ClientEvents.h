#pragma once
// Event codes the layers post to the client program (through LapUpper::hooks.postClientEvent),
// the same numbers as the object's event codes. The beam-interrupt code, which IrLAP posts,
// is declared with IrLAP's hooks (kClientEvBeamInterrupt).
#include <cstdint>

namespace irda {

inline constexpr std::int16_t kClientEvDiscover = 4;    // a device was chosen at a discovery
inline constexpr std::int16_t kClientEvConnect = 5;     // the IrCOMM channel is connected
inline constexpr std::int16_t kClientEvDisconnect = 6;  // the link has ended

}  // namespace irda
