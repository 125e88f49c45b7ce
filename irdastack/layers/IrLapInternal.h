#pragma once
// The parts of IrLAP that its own files share: the state handlers and the steps they have in
// common. The upper layers use IrLap.h.
#include <cstdint>

namespace irda {

void DispatchLapEvent(std::uint8_t event);

// NDM and the discovered station (IrLapNdm.cpp).
void HandleNdm(std::uint8_t event);
void HandleConnectAccepted(std::uint8_t event);
void StartMediaBusyTimer();
// Back to NDM after a 590 ms media-busy wait; with keepBusy, requests stay refused until the
// medium has been quiet for that long.
void ResetToNdm(bool keepBusy);
void AcceptConnection();

// Discovery as the requester (IrLapDiscovery.cpp).
void HandleDiscovery(std::uint8_t event);
void SendNextXid();
// Marks every entry that shares its address with another; true when there was one.
bool MarkDuplicateDevices();
// Removes the marked entries.
void CompactDiscoveryLog();

// Connection set-up as the primary (IrLapSetup.cpp).
void HandleSetup(std::uint8_t event);
std::uint8_t DrawConnectionAddress();
void ApplyConnectionParams();
int HighestBitIndex(std::uint8_t value);
std::uint32_t DisconnectTimeFor(std::uint8_t thresholdValue);

// Data transfer (IrLapNrm.cpp).
void HandleNrmSecondary(std::uint8_t event);
void HandleNrmPrimary(std::uint8_t event);
void SendNextIFrameOrRr();
bool CheckNr();
bool CheckThreshold();
bool OnBeamInterrupt();
void ReceivedIFrame();
void ReceivedSFrame();
// Gives the I-frame in flight back to its owner, header as it was queued.
void ReturnInFlightFrame();

// Disconnection (IrLapClose.cpp).
void HandleSecondaryClose(std::uint8_t event);
void HandlePrimaryClose(std::uint8_t event);
void StartClosing();
void ResetLink();

}  // namespace irda
