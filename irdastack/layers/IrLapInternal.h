#pragma once
// The parts of IrLAP that its own files share: the state handlers and the steps they have in
// common. The upper layers use IrLap.h.
#include <cstdint>

namespace irda {

void DispatchLapEvent(LapEvent event);

// NDM and the discovered station (IrLapNdm.cpp).
void HandleNdm(LapEvent event);
void HandleConnectAccepted(LapEvent event);
void StartMediaBusyTimer();
// Back to NDM after a 590 ms media-busy wait; with keepBusy, requests stay refused until the
// medium has been quiet for that long.
void ResetToNdm(bool keepBusy);
void AcceptConnection();

// Discovery as the requester (IrLapDiscovery.cpp).
void HandleDiscovery(LapEvent event);
void SendNextXid();
// Marks every entry that shares its address with another; true when there was one.
bool MarkDuplicateDevices();
// Removes the marked entries.
void CompactDiscoveryLog();

// Connection set-up as the primary (IrLapSetup.cpp).
void HandleSetup(LapEvent event);
std::uint8_t DrawConnectionAddress();
void ApplyConnectionParams();
int HighestBitIndex(std::uint8_t value);
std::uint32_t DisconnectTimeFor(std::uint8_t thresholdValue);

// Data transfer (IrLapNrm.cpp).
void HandleNrmSecondary(LapEvent event);
void HandleNrmPrimary(LapEvent event);
void SendNextIFrameOrRr();
bool CheckNr();
bool CheckThreshold();
bool OnBeamInterrupt();
void ReceivedIFrame();
void ReceivedSFrame();
// Gives the I-frame in flight back to its owner, header as it was queued.
void ReturnInFlightFrame();

// Disconnection (IrLapClose.cpp).
void HandleSecondaryClose(LapEvent event);
void HandlePrimaryClose(LapEvent event);
void StartClosing();
void ResetLink();

}  // namespace irda
