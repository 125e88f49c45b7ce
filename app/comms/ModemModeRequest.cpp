/*
 * Builds the mode request and passes it to ZRfunc, whose result Send returns unchanged.
 */
#include "app/comms/ModemModeRequest.h"

#include "app/comms/CoreExchange.h"

namespace ModemModeRequest {

FuncRequest Make(std::uint8_t mode) { return MakeRequest(kFunction, mode); }

bool Send(std::uint8_t mode) {
    FuncRequest request = Make(mode);
    return ZRfunc(request);
}

}  // namespace ModemModeRequest
