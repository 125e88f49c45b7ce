#include "app/comms/EepromWrites.h"

#include "app/comms/CommFuncs.h"

namespace EepromWrites {
namespace {
constexpr CommFuncs::Byte kUnprotectEeprom = 0x10;
}  // namespace

BracketResult WriteUnprotected(const std::function<bool(bool unprotectAnswered)>& writes) {
    BracketResult result;
    result.unprotectAnswered = CommFuncs::SendSimpleCommand(kUnprotectEeprom);
    try {
        result.written = writes(result.unprotectAnswered);
    } catch (...) {
        CommFuncs::ProtectEeprom();
        throw;
    }
    CommFuncs::ProtectEeprom();
    return result;
}

bool WithEepromUnprotected(const std::function<bool()>& writes) {
    return WriteUnprotected([&writes](bool) { return writes(); }).written;
}

}  // namespace EepromWrites
