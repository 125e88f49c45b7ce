#pragma once
// The object behind IrDAStack: reference counting, the event sinks, error information, the
// members of IIrDAStack, the receive buffer, the hidden window on the creating thread through
// which events reach the client, and the worker that runs the stack.
#include <QByteArray>
#include <atomic>
#include <cstdint>
#include <map>

#include "ReceiveBuffer.h"
#include "StackWorker.h"
#include "ZandrellIrDA/IIrDAStack.h"

namespace ZandrellIrDA {

class HiddenWindow;
struct StackEventMessage;

class CIrDAStack final : public IIrDAStack {
public:
    // Makes an object holding one reference for the caller, its hidden window on this thread.
    static IIrDAStack* Create();

    // --- IIrDAStack ---
    unsigned long AddRef() override;
    unsigned long Release() override;
    HRESULT Advise(_IIrDAStackEvents* sink, std::uint32_t* cookie) override;
    HRESULT Unadvise(std::uint32_t cookie) override;
    bool GetErrorInfo(ErrorInfo* info) override;
    HRESULT Initialise(std::int16_t nComPort, DongleType eDongleType) override;
    HRESULT put_Output(const Variant& value) override;
    HRESULT get_Input(Variant* pvarInput) override;
    HRESULT get_IrDAEvent(std::int16_t* pVal) override;
    HRESULT put_InBufferCount(std::int16_t value) override;
    HRESULT get_InBufferCount(std::int16_t* psInBufferCount) override;
    HRESULT put_InputLen(std::int16_t value) override;
    HRESULT get_InputLen(std::int16_t* psInputLen) override;
    HRESULT put_InputMode(InputModeConstants value) override;
    HRESULT get_InputMode(InputModeConstants* peInputMode) override;
    HRESULT get_DeviceName(Variant* pvarDeviceName) override;

    // --- Called by stack code on the worker thread ---
    // Received bytes: appended under the receive lock, then the receive event is posted.
    void deliverReceived(const std::uint8_t* bytes, int count);
    // An event for the client with the device name that goes with it.
    void postEvent(std::int16_t code, const QByteArray& deviceName);

    // The worker, for a look at its state.
    const StackWorker& worker() const { return worker_; }

private:
    CIrDAStack();
    ~CIrDAStack() override;

    // Stops the worker first, so nothing is torn down under it, then the stack, the tick and
    // the port.
    void finalRelease();
    // The client's thread: the event's code (and name) become current, then every sink fires.
    void fire(const StackEventMessage& message);

    std::atomic<unsigned long> refs_{1};
    std::map<std::uint32_t, _IIrDAStackEvents*> sinks_;
    std::uint32_t nextCookie_ = 1;
    HiddenWindow* window_ = nullptr;

    InputModeConstants inputMode_ = irdaInputModeBinary;
    bool initialised_ = false;
    // This object started the module's stack and application channel, so its release stops them.
    bool ownsStack_ = false;
    // The client's thread alone writes and reads these, from the event being fired.
    std::int16_t eventCode_ = 0;
    QByteArray deviceName_;  // narrow (ANSI) text
    ReceiveBuffer received_;
    StackWorker worker_;
};

}  // namespace ZandrellIrDA
