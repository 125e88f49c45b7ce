#include "CIrDAStack.h"

#include <vector>

#include "AppChannelLink.h"
#include "ErrorRecord.h"
#include "HiddenWindow.h"
#include "ModuleCounts.h"
#include "StackEvents.h"
#include "StackLock.h"
#include "layers/PollTable.h"
#include "layers/ProtocolStack.h"
#include "layers/SerialOut.h"
#include "layers/UpperLayers.h"
#include "platform/AnsiText.h"
#include "platform/PortMap.h"

namespace ZandrellIrDA {
namespace {
// The application channel's transmit buffer holds one request of at most this many bytes.
constexpr qsizetype kMaxOutputBytes = 60;
constexpr std::int16_t kFirstPort = 1;
constexpr std::int16_t kLastPort = 4;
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
    worker_.stop();
    if (ownsStack_) {
        std::lock_guard lock(StackMutex());
        irda::ShutdownProtocolStack();
        AppChannelLink::closeLink();
    }
    worker_.stopTick();
    initialised_ = false;
    worker_.closePort();
    if (ownsStack_) {
        std::lock_guard lock(StackMutex());
        AppChannelLink::releaseIrComm();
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
    }
    if (!worker_.start(this)) {
        // Without a worker nothing would ever be sent or received: a failure, not a success.
        initialised_ = false;
        return Fail(IRDA_E_FAILED, QStringLiteral("Could not start the worker thread"));
    }
    if (!worker_.openPort(platform::devicePathForPort(nComPort), eDongleType)) {
        // A worker without a port has nothing to do: it is stopped rather than left waiting.
        worker_.stop();
        initialised_ = false;
        return Fail(IRDA_E_FAILED, QStringLiteral("Could not open COM port"));
    }
    {
        std::lock_guard lock(StackMutex());
        AppChannelLink::restart();
        irda::SerialOut::reset();
    }
    switch (worker_.startTick()) {
        case TickThread::StartResult::Started: break;
        // Without the tick no stack timer and no frame turnaround ever ends: the worker is
        // stopped. The object stays initialised and has to be released.
        case TickThread::StartResult::NoResolution:
            worker_.stop();
            return Fail(IRDA_E_FAILED, QStringLiteral("Could not set minimum mm timer resolution"));
        case TickThread::StartResult::NoThread:
            worker_.stop();
            return Fail(IRDA_E_FAILED, QStringLiteral("Could not set mm timer event"));
    }
    return S_OK;
}

// --- Data ---

HRESULT CIrDAStack::put_Output(const Variant& value) {
    if (value.vt != (VT_ARRAY | VT_UI1)) return ErrorRecord::FailWithoutInfo(E_INVALIDARG);
    if (value.dimensions != 1) return Fail(E_INVALIDARG, QStringLiteral("Only single dimension array allowed"));
    if (value.bytes.size() > kMaxOutputBytes) return Fail(E_INVALIDARG, QStringLiteral("Max. 60 bytes!"));
    std::lock_guard lock(StackMutex());
    AppChannelLink::handOver(value.bytes);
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
