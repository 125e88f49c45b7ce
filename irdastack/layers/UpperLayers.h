#pragma once
// Points IrLAP's upward hooks at IrLMP and IAS. Call it before InitProtocolStack, whose IrLAP
// start then starts IAS. The client's event poster (postClientEvent) is left as it is: the
// object installs that one.

namespace irda {

void InstallUpperLayers();

}  // namespace irda
