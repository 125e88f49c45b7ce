#include "app/comms/EepromWrites.h"

#include "app/comms/CommFuncs.h"

namespace EepromWrites {
namespace {
constexpr CommFuncs::Byte kUnprotectEeprom = 0x10;
constexpr CommFuncs::Byte kProtectEeprom = 0x11;
}  // namespace

bool WithEepromUnprotected(const std::function<bool()>& writes) {
    CommFuncs::SendSimpleCommand(kUnprotectEeprom);
    bool ok = false;
    try {
        ok = writes();
    } catch (...) {
        CommFuncs::SendSimpleCommand(kProtectEeprom);
        throw;
    }
    CommFuncs::SendSimpleCommand(kProtectEeprom);
    return ok;
}

}  // namespace EepromWrites
