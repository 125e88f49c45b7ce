/*
 * Acts as the IrDA stack in memory, so that a test can play the remote device and look at what the
 * program sent. Calls from the program are checked and recorded; deliver and raise set the current
 * event and queue a notification, after which a sink fetches the event code and the bytes itself.
 * There is one event code, not a queue, so two events raised before the event loop runs are both
 * read as the later one. A refused call usually leaves an error text to be fetched once.
 */
#include "tests/support/FakeIrDAStack.h"

#include <QMetaObject>

using namespace ZandrellIrDA;

// The count stops at 0 and the object is not deleted; at 0 the notifications cease.
unsigned long FakeIrDAStack::Release() {
    if (refs_ > 0) --refs_;
    return unsigned(refs_);
}

HRESULT FakeIrDAStack::Advise(_IIrDAStackEvents* sink, std::uint32_t* cookie) {
    // Each call gets a new cookie, so a sink registered twice is notified twice and must be
    // removed twice.
    if (!sink || !cookie) return E_POINTER;
    *cookie = nextCookie_++;
    sinks_[*cookie] = sink;
    return S_OK;
}

HRESULT FakeIrDAStack::Unadvise(std::uint32_t cookie) { return sinks_.erase(cookie) ? S_OK : E_INVALIDARG; }

bool FakeIrDAStack::GetErrorInfo(ErrorInfo* info) {
    if (!lastError_) return false;
    *info = *lastError_;
    // An error is handed out once; asking again without a new failure gives false.
    lastError_.reset();
    return true;
}

HRESULT FakeIrDAStack::fail(HRESULT hr, const QString& description) {
    lastError_ = ErrorInfo{description, QStringLiteral("C##base")};
    return hr;
}

HRESULT FakeIrDAStack::Initialise(std::int16_t nComPort, DongleType eDongleType) {
    // Recorded before any check, so refused attempts are listed too.
    initialiseCalls.emplace_back(nComPort, eDongleType);
    if (initialised_) return fail(IRDA_E_FAILED, QStringLiteral("Already Initialized"));
    if (nComPort < 1 || nComPort > 4) return fail(E_INVALIDARG, QStringLiteral("Invalid COM port number: select 1..4"));
    if (eDongleType != DONGLE_TYPE_ESI && eDongleType != DONGLE_TYPE_QUENVAX)
        return fail(E_INVALIDARG, QStringLiteral("Invalid dongle type"));
    if (initFailure_) {
        // The prepared failure is copied before it is cleared. It is used up by one call with
        // valid arguments, so a retry can succeed.
        const auto [info, hr] = *initFailure_;
        initFailure_.reset();
        return fail(hr, info.description);
    }
    initialised_ = true;
    return S_OK;
}

HRESULT FakeIrDAStack::put_Output(const Variant& value) {
    if (value.vt != (VT_ARRAY | VT_UI1)) {
        // This refusal has no text, so an older one is removed lest it be taken for the reason.
        lastError_.reset();
        return E_INVALIDARG;
    }
    if (value.dimensions != 1) return fail(E_INVALIDARG, QStringLiteral("Only single dimension array allowed"));
    if (value.bytes.size() > 60) return fail(E_INVALIDARG, QStringLiteral("Max. 60 bytes!"));
    outputs.push_back(value.bytes);
    // Called after the bytes are recorded, so the callback already finds them in outputs.
    if (onOutput) onOutput(value.bytes);
    return S_OK;
}

void FakeIrDAStack::deliver(const QByteArray& bytes) {
    // Bytes not yet fetched are kept: deliveries of 5 and 7 bytes are read as 12.
    input_.append(bytes);
    count_ = std::int16_t(input_.size());
    event_ = irdaEvReceive;
    post();
}

void FakeIrDAStack::raise(OnIrDAConstants code, std::optional<QString> deviceName) {
    // Without a name the previous one stays.
    if (deviceName) deviceName_ = *deviceName;
    event_ = code;
    post();
}

void FakeIrDAStack::post() {
    // Queued, so a sink is never called from inside deliver or raise, but later from the event
    // loop.
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            if (refs_ == 0) return;  // a released object has no window to deliver through
            // A sink may unregister itself or another while it is being notified. The copy keeps
            // the loop valid, and the lookup by cookie skips those removed meanwhile.
            const auto sinks = sinks_;
            for (const auto& [cookie, sink] : sinks)
                if (sinks_.count(cookie)) sink->OnIrDAEvent();
        },
        Qt::QueuedConnection);
}

HRESULT FakeIrDAStack::get_Input(Variant* pvarInput) {
    if (!pvarInput) return E_POINTER;
    *pvarInput = Variant::fromBytes(input_);
    // Reading empties the buffer, but the event code stays as it was.
    input_.clear();
    count_ = 0;
    return S_OK;
}

HRESULT FakeIrDAStack::get_IrDAEvent(std::int16_t* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = event_;
    return S_OK;
}

HRESULT FakeIrDAStack::get_InBufferCount(std::int16_t* psInBufferCount) {
    if (!psInBufferCount) return E_POINTER;
    *psInBufferCount = count_;
    return S_OK;
}

HRESULT FakeIrDAStack::put_InputLen(std::int16_t value) {
    inputLens.push_back(value);
    // Changes the count reported, not the bytes held; the next delivery or read sets it again.
    count_ = value;
    return S_OK;
}

HRESULT FakeIrDAStack::get_InputLen(std::int16_t* psInputLen) { return get_InBufferCount(psInputLen); }

HRESULT FakeIrDAStack::put_InputMode(InputModeConstants value) {
    inputMode_ = value;
    return S_OK;
}

HRESULT FakeIrDAStack::get_InputMode(InputModeConstants* peInputMode) {
    if (!peInputMode) return E_POINTER;
    *peInputMode = inputMode_;
    return S_OK;
}

HRESULT FakeIrDAStack::get_DeviceName(Variant* pvarDeviceName) {
    if (!pvarDeviceName) return E_POINTER;
    *pvarDeviceName = Variant::fromText(deviceName_);
    return S_OK;
}
