// IAS start: the server and client endpoints and the class table.
#include "layers/Ias.h"

#include "layers/IasInternal.h"

namespace irda {

namespace Ias {

State ias;

void reset() { ias = State{}; }

}  // namespace Ias

void InitIas() {
    // IrLAP has cleared its own frame, queue and discovery log before it starts the layers above.
    IrLmp::reset();
    Ias::reset();
    RegisterLsap(&Ias::ias.server, OnIasServerEvent);  // selector 0, as IAS requires
    RegisterLsap(&Ias::ias.client, OnIasClientEvent);  // selector 1
    InstallDeviceIasClass();
}

}  // namespace irda
