/*
 * Brackets configuration writes between unprotect and protect requests; callers pass the writes as
 * callbacks, and TryEach can chain several inside one bracket.
 */
#include "app/comms/EepromWrites.h"

#include "app/comms/CommFuncs.h"
#include "app/comms/LinkState.h"

namespace EepromWrites {
namespace {
constexpr CommFuncs::Byte kUnprotectEeprom = 0x10;
}  // namespace

BracketResult WriteUnprotected(const std::function<bool(bool unprotectAnswered)>& writes) {
    BracketResult result;
    result.unprotectAnswered = CommFuncs::SendSimpleCommand(kUnprotectEeprom);
    // A link lost at the unprotect request takes no writes: the command ends there.
    if (LinkState::Lost()) return result;
    try {
        result.written = writes(result.unprotectAnswered);
    } catch (...) {
        // The protect request goes out before the exception travels on to the caller.
        CommFuncs::ProtectEeprom();
        throw;
    }
    CommFuncs::ProtectEeprom();
    return result;
}

bool TryEach(std::initializer_list<std::function<bool()>> writes) {
    bool all = true;
    for (const auto& write : writes) {
        // write() stands left of &&, so an earlier failure doesn't skip it.
        all = write() && all;
        // A loss gives false even if this write returned true.
        if (LinkState::Lost()) return false;
    }
    return all;
}

bool WithEepromUnprotected(const std::function<bool()>& writes) {
    return WriteUnprotected([&writes](bool) { return writes(); }).written;
}

}  // namespace EepromWrites
