#pragma once
// What the IAS files share.
#include "layers/Ias.h"

namespace irda {

// Puts the "Device" class in slot 0.
void InstallDeviceIasClass();

}  // namespace irda
