#pragma once
// The IrCOMM client: a byte pipe to the actuator over TinyTP. It finds an IrCOMM device by
// discovery, connects IrLAP to it, asks the device's IAS for the IrCOMM selector and service
// type, connects its endpoint there, and then carries up to 60 bytes at a time each way, one
// frame in flight, with a 60-byte receive ring and one TinyTP credit at a time. It also accepts
// a connection the peer makes, answers line-settings polls and publishes its own IAS class.
// Worker thread only.
#include <array>
#include <cstdint>

#include "layers/DiscoveryLog.h"
#include "layers/FrameDescriptor.h"
#include "layers/Ias.h"
#include "layers/IrCommParams.h"
#include "layers/IrCommRing.h"
#include "layers/IrLmp.h"

namespace irda {

namespace IrCommState {
inline constexpr std::uint8_t kIdle = 0;
inline constexpr std::uint8_t kDiscovering = 1;
inline constexpr std::uint8_t kDiscovered = 2;  // IrLAP connecting to the chosen device
inline constexpr std::uint8_t kAskingIas = 3;
inline constexpr std::uint8_t kConnected = 4;
inline constexpr std::uint8_t kClosing = 5;
}  // namespace IrCommState

// What the client tells its application (the callback's event).
namespace IrCommAppEvent {
inline constexpr std::uint8_t kSent = 1;         // a data frame is done, or the channel connected
inline constexpr std::uint8_t kData = 2;         // bytes arrived in the ring
inline constexpr std::uint8_t kClosed = 3;       // closed and released
inline constexpr std::uint8_t kControlDone = 5;  // a control frame is done
inline constexpr std::uint8_t kDropped = 6;      // a data frame was lost with the link
}  // namespace IrCommAppEvent

// Results.
inline constexpr int kIrCommOpened = 0;   // InitIrComm, OpenIrComm
inline constexpr int kIrCommRefused = 2;  // InitIrComm, OpenIrComm
inline constexpr int kIrCommClosed = 0;   // CloseIrComm
inline constexpr int kIrCommClosing = 1;  // CloseIrComm
inline constexpr int kIrCommSent = 1;     // SendIrComm: handed to IrLMP
inline constexpr int kIrCommNotSent = 2;  // SendIrComm: try again later

// User bytes in one frame: the 64-byte IrLAP data size less the IrLMP selectors, the TinyTP
// credit byte and the control-parameter length byte.
inline constexpr int kIrCommMaxData = 60;

using IrCommAppCallback = void (*)(std::uint8_t event);

// Which IAS question the client's query holds.
enum class IrCommIasRequest : std::uint8_t { None, LsapSel, Parameters };

struct IrCommClient {
    std::uint8_t state = IrCommState::kIdle;
    // Flags.
    bool noDelta = false;          // send the DTE lines without change bits (set at set-up)
    bool controlInFlight = false;
    bool pollPending = false;      // the peer asked for our line settings
    bool connectIndicated = false;  // the peer is connecting to us
    bool dataInFlight = false;

    LsapRecord endpoint;  // TinyTP, slot 2
    IrCommRing ring;
    // TinyTP credits granted to the peer and not used yet: 0 or 1.
    std::uint8_t creditOutstanding = 0;

    // The data frame: a parameter length of 0, then up to 60 user bytes.
    FrameDescriptor dataFrame;
    std::array<std::uint8_t, 1 + kIrCommMaxData> dataBuffer{};
    // The control frame: connect request or response, and line-settings updates.
    FrameDescriptor controlFrame;
    ControlParams controlBuffer{};

    LineSettings line;

    IasQuery query;
    std::array<std::uint8_t, 8> replyBuffer{};
    IrCommIasRequest request = IrCommIasRequest::None;

    // The device chosen at the last discovery: its entry names it in the client's events.
    DiscoveryEntry chosenDevice;
    IrCommAppCallback application = nullptr;
};

namespace IrComm {
extern IrCommClient client;
// A client never set up. Frames and the endpoint are forgotten, not returned: use it together
// with the lower layers' resets.
void reset();
}  // namespace IrComm

// The IrCOMM client, as the layer's own files reach it.
inline IrCommClient& C() { return IrComm::client; }

// Registers the endpoint (TinyTP), installs the "IrDA:IrCOMM" IAS class and starts clean:
// kIrCommOpened, or kIrCommRefused when the endpoint cannot be registered.
int InitIrComm();
// InitIrComm for the application whose callback hears the client; refused unless idle.
int OpenIrComm(IrCommAppCallback application);
// Unregisters the endpoint, removes the IAS class, idle, ring emptied.
void ReleaseIrComm();
// While asking IAS or connected: disconnects the link and returns kIrCommClosing (released at
// link down). Otherwise releases at once, forgets the application and returns kIrCommClosed.
int CloseIrComm();
// Sends up to 60 bytes as one data frame: kIrCommSent, or kIrCommNotSent while not connected
// (starting a discovery when idle), with a frame in flight, or for more than 60 bytes.
int SendIrComm(const std::uint8_t* bytes, int count);
// Takes up to `maximum` bytes from the ring and updates the peer's credit.
int ReadIrComm(std::uint8_t* buffer, int maximum);
// A six-slot discovery for the endpoint; discovering once IrLAP accepts it.
void StartIrCommDiscovery();

// The endpoint's callback and the IAS query's callback.
void OnIrCommEvent(LsapRecord* lsap, const LsapEvent& event);
void OnIasResult(IasQuery* query, std::uint8_t status);

// The first logged device that offers IrCOMM (hint bytes), or null.
const DiscoveryEntry* FindIrCommDevice(const DiscoveryLog& log);
// One credit outstanding while the ring is empty, none while it holds bytes.
void UpdateCredit();
// Sends the line settings on the control frame as data (the answer to a poll).
void SendLineSettings();

}  // namespace irda
