#include "CIrDAStack.h"

#include <vector>

#include "AppChannelLink.h"
#include "ErrorRecord.h"
#include "HiddenWindow.h"
#include "ModuleCounts.h"
#include "StackClock.h"
#include "StackEvents.h"
#include "StackLock.h"
#include "layers/IrLapDefs.h"
#include "layers/PollTable.h"
#include "layers/ProtocolStack.h"
#include "layers/SerialOut.h"
#include "layers/Turnaround.h"
#include "layers/UpperLayers.h"
#include "platform/AnsiText.h"
#include "platform/PortMap.h"

namespace ZandrellIrDA {
namespace {
// The application channel's transmit buffer holds one request of at most this many bytes.
constexpr qsizetype kMaxOutputBytes = 60;
constexpr std::int16_t kFirstPort = 1;
constexpr std::int16_t kLastPort = 4;
// How long a release lets the worker close the link: the DISC goes with the next poll (at most
// one response wait away) and its UA comes within another.
constexpr std::chrono::milliseconds kLinkCloseLimit{2 * irda::kResponseWaitMs};
}  // namespace

using ErrorRecord::Fail;

IIrDAStack* CIrDAStack::Create() { return new CIrDAStack; }

CIrDAStack::CIrDAStack() {
    window_ = new HiddenWindow([this](const StackEventMessage& m) { fire(m); });
    ModuleCounts::objectCreated();
}

CIrDAStack::~CIrDAStack() {
    finalRelease();
    ModuleCounts::objectDestroyed();
}

unsigned long CIrDAStack::AddRef() { return ++refs_; }

unsigned long CIrDAStack::Release() {
    const unsigned long left = --refs_;
    if (left == 0) delete this;
    return left;
}

void CIrDAStack::finalRelease() {
    if (ownsStack_) {
        // The link is closed while the worker still runs, so its DISC goes out and the peer is
        // free at once; the worker ends when the link is down.
        {
            std::lock_guard lock(StackMutex());
            AppChannelLink::closeLink();
        }
        worker_.runUntilLinkDown(kLinkCloseLimit);
    }
    worker_.stop();
    if (ownsStack_) {
        std::lock_guard lock(StackMutex());
        irda::ShutdownProtocolStack();
    }
    initialised_ = false;
    worker_.closePort();
    if (ownsStack_) {
        std::lock_guard lock(StackMutex());
        AppChannelLink::releaseIrComm();
        irda::SerialOut::reset();  // nothing of this link is left for the next one to send
    }
    window_->destroy();
    window_ = nullptr;
}

// --- Event sinks ---

HRESULT CIrDAStack::Advise(_IIrDAStackEvents* sink, std::uint32_t* cookie) {
    if (!sink || !cookie) return ErrorRecord::FailWithoutInfo(E_POINTER);
    *cookie = nextCookie_++;
    sinks_[*cookie] = sink;
    return S_OK;
}

HRESULT CIrDAStack::Unadvise(std::uint32_t cookie) {
    return sinks_.erase(cookie) ? S_OK : ErrorRecord::FailWithoutInfo(CONNECT_E_NOCONNECTION);
}

void CIrDAStack::deliverReceived(const std::uint8_t* bytes, int count) {
    received_.append(bytes, count);
    window_->post({irdaEvReceive, std::nullopt});
}

void CIrDAStack::postEvent(std::int16_t code, const QByteArray& deviceName) {
    window_->post({code, deviceName});
}

void CIrDAStack::fire(const StackEventMessage& message) {
    eventCode_ = message.code;
    if (message.deviceName) deviceName_ = *message.deviceName;
    // A sink may release the object or unadvise sinks while it handles the event: the object
    // stays until the firing ends, and a sink taken away meanwhile is not called.
    AddRef();
    std::vector<std::uint32_t> cookies;
    for (const auto& [cookie, sink] : sinks_) cookies.push_back(cookie);
    for (std::uint32_t cookie : cookies) {
        const auto it = sinks_.find(cookie);
        if (it != sinks_.end()) it->second->OnIrDAEvent();
    }
    Release();
}

bool CIrDAStack::GetErrorInfo(ErrorInfo* info) { return ErrorRecord::Take(info); }

// --- Initialise ---

HRESULT CIrDAStack::Initialise(std::int16_t nComPort, DongleType eDongleType) {
    if (initialised_) return Fail(IRDA_E_FAILED, QStringLiteral("Already Initialized"));
    initialised_ = true;
    if (nComPort < kFirstPort || nComPort > kLastPort) {
        initialised_ = false;
        return Fail(E_INVALIDARG, QStringLiteral("Invalid COM port number: select 1..4"));
    }
    if (eDongleType != DONGLE_TYPE_ESI && eDongleType != DONGLE_TYPE_QUENVAX) {
        initialised_ = false;
        return Fail(E_INVALIDARG, QStringLiteral("Invalid dongle type"));
    }
    // The stack's clock: without one no stack timer and no frame turnaround ever ends. The
    // object stays initialised and has to be released.
    if (!StackClock::start()) return Fail(IRDA_E_FAILED, QStringLiteral("Could not set minimum mm timer resolution"));
    {
        std::lock_guard lock(StackMutex());
        // The stack is module-level: only the object that starts it stops it at its release,
        // never one that found it already running for another object.
        if (!irda::StackPolls::table.stackInitialised) {
            // IrLAP's start starts IAS through these hooks.
            irda::InstallUpperLayers();
            if (!irda::InitProtocolStack()) {
                initialised_ = false;
                return Fail(IRDA_E_FAILED, QStringLiteral("Could not initialise the stack"));
            }
            ownsStack_ = true;
        }
        if (!AppChannelLink::initApp()) {
            initialised_ = false;
            return Fail(IRDA_E_FAILED, QStringLiteral("Could not initialise the app??"));
        }
        AppChannelLink::registerPoll();
        AppChannelLink::installDelivery();
        StackEvents::installEventPoster();
        // The channel's start state, an empty serial out buffer (nothing left from an earlier
        // link goes out on this one) and the turnaround's own wait, before the worker runs.
        AppChannelLink::restart();
        irda::SerialOut::reset();
        irda::Turnaround::reset();
    }
    // The port is open before the worker starts, so the worker never reads or writes without one.
    if (!worker_.openPort(platform::devicePathForPort(nComPort), eDongleType)) {
        initialised_ = false;
        return Fail(IRDA_E_FAILED, QStringLiteral("Could not open COM port"));
    }
    if (!worker_.start(this)) {
        // Without a worker nothing would ever be sent or received: a failure, not a success.
        worker_.closePort();
        initialised_ = false;
        return Fail(IRDA_E_FAILED, QStringLiteral("Could not start the worker thread"));
    }
    return S_OK;
}

// --- Data ---

HRESULT CIrDAStack::put_Output(const Variant& value) {
    if (value.vt != (VT_ARRAY | VT_UI1)) return ErrorRecord::FailWithoutInfo(E_INVALIDARG);
    if (value.dimensions != 1) return Fail(E_INVALIDARG, QStringLiteral("Only single dimension array allowed"));
    if (value.bytes.size() > kMaxOutputBytes) return Fail(E_INVALIDARG, QStringLiteral("Max. 60 bytes!"));
    // The worker hands it to the application channel at its next pass: Output never waits for
    // the stack's lock, which the worker holds through a frame's turnaround.
    worker_.handOver(value.bytes);
    return S_OK;
}

HRESULT CIrDAStack::get_Input(Variant* pvarInput) {
    if (!pvarInput) return ErrorRecord::FailWithoutInfo(E_POINTER);
    *pvarInput = Variant::fromBytes(received_.takeAll());
    return S_OK;
}

HRESULT CIrDAStack::get_IrDAEvent(std::int16_t* pVal) {
    if (!pVal) return ErrorRecord::FailWithoutInfo(E_POINTER);
    *pVal = eventCode_;
    return S_OK;
}

HRESULT CIrDAStack::put_InBufferCount(std::int16_t) { return S_OK; }

HRESULT CIrDAStack::get_InBufferCount(std::int16_t* psInBufferCount) {
    if (!psInBufferCount) return ErrorRecord::FailWithoutInfo(E_POINTER);
    *psInBufferCount = received_.count();
    return S_OK;
}

HRESULT CIrDAStack::put_InputLen(std::int16_t value) {
    received_.setCount(value);
    return S_OK;
}

HRESULT CIrDAStack::get_InputLen(std::int16_t* psInputLen) { return get_InBufferCount(psInputLen); }

HRESULT CIrDAStack::put_InputMode(InputModeConstants value) {
    inputMode_ = value;
    return S_OK;
}

HRESULT CIrDAStack::get_InputMode(InputModeConstants* peInputMode) {
    if (!peInputMode) return ErrorRecord::FailWithoutInfo(E_POINTER);
    *peInputMode = inputMode_;
    return S_OK;
}

HRESULT CIrDAStack::get_DeviceName(Variant* pvarDeviceName) {
    if (!pvarDeviceName) return ErrorRecord::FailWithoutInfo(E_POINTER);
    *pvarDeviceName = Variant::fromText(platform::fromAnsi(deviceName_));
    return S_OK;
}

}  // namespace ZandrellIrDA
