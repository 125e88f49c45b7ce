// IrLAP's upward hooks pointed at IrLMP and IAS.
#include "layers/UpperLayers.h"

#include "layers/Ias.h"
#include "layers/IrLmp.h"
#include "layers/LapUpperHooks.h"

namespace irda {

// Only assigns hooks, so a second call sets the same targets again; postClientEvent is not
// touched.
void InstallUpperLayers() {
    LapUpperHooks& hooks = LapUpper::hooks;
    hooks.initUpper = InitIas;
    hooks.broadcastLsapEvent = [](std::uint8_t type, const std::uint8_t* data, std::uint8_t length) {
        BroadcastLsapEvent(type, data, length);
    };
    hooks.discoveryConfirm = LmpDiscoveryConfirm;
    hooks.demuxLmpFrame = DemuxLmpFrame;
    hooks.onFrameSent = OnFrameSent;
    hooks.onLinkDown = OnLinkDown;
    // The hook takes no arguments, so the lambda fixes the mode that ForEachLsap is given.
    hooks.offerLsapFrames = [] { ForEachLsap(LsapMode::Send); };
}

}  // namespace irda
