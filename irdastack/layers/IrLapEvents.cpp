// The names of IrLAP's events, for log lines and test messages.
#include <array>

#include "layers/IrLapDefs.h"

namespace irda {

namespace {

constexpr std::array<const char*, kLapEventCount> kLapEventNames = {
    "None",      "WaitOver", "SnrmForUs", "XidCommand",  "IResponse", "SResponse",       "UResponse",   "ICommand",
    "SCommand",  "UCommand", "XidResponse", "FrameSent", "RxActivity", "UaForUs", "NoFirstResponse", "TestCommand",
};

}  // namespace

const char* LapEventName(LapEvent event) {
    const auto index = std::size_t(event);
    return index < kLapEventNames.size() ? kLapEventNames[index] : "?";
}

}  // namespace irda
