#include "app/comms/IrDAStackLink.h"

#include "app/comms/CoreExchange.h"
#include "app/comms/IrDAStackFactory.h"

using namespace ZandrellIrDA;

namespace {
const QString kStackLineEnd = QStringLiteral("\r\n");
}  // namespace

// Receives the stack object's notifications on this thread and hands them to the link.
class IrDAStackLink::EventSink : public _IIrDAStackEvents {
public:
    explicit EventSink(IrDAStackLink& link) : link_(link) {}
    void OnIrDAEvent() override { link_.OnStackEvent(); }

private:
    IrDAStackLink& link_;
};

IrDAStackLink::IrDAStackLink() = default;

IrDAStackLink::~IrDAStackLink() {
    release();
    delete sink_;
}

IrDAStackLink::StartResult IrDAStackLink::start(std::int16_t port, std::int16_t dongleType) {
    release();
    linkWasUp_ = false;
    const IrDAStackFactory::Created created = IrDAStackFactory::CreateIrDAStack();
    if (!created.stack) return {false, created.description, created.hr};
    stack_ = created.stack;
    if (!sink_) sink_ = new EventSink(*this);
    stack_->Advise(sink_, &sinkCookie_);

    const HRESULT hr = stack_->Initialise(port, dongleType == 1 ? DONGLE_TYPE_ESI : DONGLE_TYPE_QUENVAX);
    if (Failed(hr)) {
        ErrorInfo info;
        stack_->GetErrorInfo(&info);
        return {false, info.description, hr};
    }
    return {};
}

void IrDAStackLink::release() {
    if (!stack_) return;
    IIrDAStack* s = stack_;
    stack_ = nullptr;  // events that the release lets through find no stack
    s->Unadvise(sinkCookie_);
    s->Release();
}

QString IrDAStackLink::errorText(HRESULT hr) {
    ErrorInfo info;
    if (stack_) stack_->GetErrorInfo(&info);
    return info.description + ' ' + QString::number(hr);
}

void IrDAStackLink::SendData(const QByteArray& SendBuff) {
    HRESULT hr = E_POINTER;
    QString error = QStringLiteral("No IrDA stack object ") + QString::number(hr);
    if (stack_) {
        hr = stack_->put_Output(Variant::fromBytes(SendBuff));
        if (Succeeded(hr)) return;
        error = errorText(hr);
    }
    log_.AppendText(kStackLineEnd + QStringLiteral("Stack Output Send Error: ") + error);
}

void IrDAStackLink::OnStackEvent() {
    if (!stack_) return;
    IIrDAStack* s = stack_;
    auto fault = [this](HRESULT hr) {
        log_.AppendText(kStackLineEnd + QStringLiteral("stack_OnIrDAEvent Error: ") + errorText(hr));
    };
    std::int16_t code = 0;
    if (HRESULT hr = s->get_IrDAEvent(&code); Failed(hr)) return fault(hr);

    if (code == irdaEvReceive) {
        std::int16_t n = 0;
        Variant input;
        HRESULT hr = s->get_InBufferCount(&n);
        if (Succeeded(hr)) hr = s->put_InputLen(n);
        if (Failed(hr)) return fault(hr);
        // Reading Input sets the count to 0: a notification for bytes that an earlier one
        // already took finds a count of 0, and there is nothing to read.
        if (n <= 0) return;
        if (hr = s->get_Input(&input); Failed(hr)) return fault(hr);
        // The bytes Input returned are the packet, whatever the count said (more may have
        // arrived since the count was read).
        if (!input.bytes.isEmpty()) {
            linkWasUp_ = true;
            Comm_Rx(input.bytes);
        }
        return;
    }
    if (code == irdaEvConnect) linkWasUp_ = true;
    QString name;
    if (code == irdaEvDiscover) {
        Variant device;
        if (HRESULT hr = s->get_DeviceName(&device); Failed(hr)) return fault(hr);
        name = device.text;
    }
    if (listener_) listener_(code, name);
}

// Every packet goes through the message cutter, which joins messages split across packets and
// cuts several messages out of one packet; it also dumps each message as "Rx" while the debug
// log is on.
void IrDAStackLink::Comm_Rx(const QByteArray& packet) {
    SetTxRxLamps(false, true);
    cutter_.receive(packet);
}
