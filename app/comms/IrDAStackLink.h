#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

#include "ZandrellIrDA/IIrDAStack.h"
#include "app/comms/CommsLog.h"
#include "app/comms/LinkTransport.h"
#include "app/comms/MessageCutter.h"

// The serial IrDA dongle as the exchange's link: the client of one IrDA stack object. It creates
// and initialises the object, hands it every frame the exchange sends, and feeds every packet
// the object receives to its message cutter. The stack's other notifications (discovery,
// connect, disconnect, beam interruption) go to the listener, which is the IrDA link window.
class IrDAStackLink : public LinkTransport {
public:
    // A notification other than received data. deviceName is set for a discovery.
    using Listener = std::function<void(std::int16_t event, const QString& deviceName)>;

    IrDAStackLink();
    ~IrDAStackLink() override;
    IrDAStackLink(const IrDAStackLink&) = delete;
    IrDAStackLink& operator=(const IrDAStackLink&) = delete;

    void setListener(Listener listener) { listener_ = std::move(listener); }

    // Creates the stack object and initialises it on the port with the dongle type (1 the ESI
    // type, any other the second type). On failure the result says why; an object that was
    // created stays held until release().
    struct StartResult {
        bool ok = true;
        QString description;
        ZandrellIrDA::HRESULT hr = ZandrellIrDA::S_OK;
    };
    StartResult start(std::int16_t port, std::int16_t dongleType);
    // Lets the stack object go; events that the release lets through find no object.
    void release();

    // The stack object held now; null before start, after a failed creation and after release.
    ZandrellIrDA::IIrDAStack* stack() const { return stack_; }
    // The link to the device has been up since start: the stack reported the connection, or
    // bytes came over it (a connect notification read after a later event reads that event's
    // code, so the bytes may be all that tells).
    bool linkWasUp() const { return linkWasUp_; }

    // Hands a frame (at most 60 bytes) to the stack's Output. A refusal only adds a log line.
    void SendData(const QByteArray& SendBuff);
    // Reads the notification the object has raised and acts on it.
    void OnStackEvent();

    MessageCutter& cutter() { return cutter_; }

    // --- LinkTransport ---
    bool portOpen() const override { return true; }
    void writeBytes(const QByteArray& frame) override { SendData(frame); }
    CommsLog& log() override { return log_; }
    MessageCutter* receivePath() override { return &cutter_; }

private:
    class EventSink;

    QString errorText(ZandrellIrDA::HRESULT hr);
    void Comm_Rx(const QByteArray& packet);

    CommsLog log_;
    MessageCutter cutter_{log_, LogLabels::IrDALink};
    ZandrellIrDA::IIrDAStack* stack_ = nullptr;
    EventSink* sink_ = nullptr;
    std::uint32_t sinkCookie_ = 0;
    bool linkWasUp_ = false;
    Listener listener_;
};
