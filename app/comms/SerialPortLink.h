#pragma once
#include <QObject>
#include <QSerialPort>
#include <functional>
#include <memory>

#include "app/comms/CommsLog.h"
#include "app/comms/LinkTransport.h"
#include "app/comms/MessageCutter.h"

// A serial port (the USB IrDA adaptor, a modem, or a pseudo-terminal with a simulated peer) as
// the exchange's link: frames go out in one write, and every byte that arrives goes through the
// receive ring and message cutter, inside whatever wait lets events run.
class SerialPortLink : public QObject, public LinkTransport {
    Q_OBJECT
public:
    explicit SerialPortLink(QObject* parent = nullptr);
    ~SerialPortLink() override;

    // Opens the device at 8 data bits, no parity, 1 stop bit. False (with errorString()) when
    // it cannot be opened.
    bool open(const QString& devicePath, qint32 baudRate = 9600);
    void close();
    QString errorString() const { return port_.errorString(); }

    bool portOpen() const override { return port_.isOpen(); }
    bool linesReady() const override;
    void discardInput() override;
    void writeBytes(const QByteArray& frame) override;
    CommsLog& log() override { return log_; }
    void setTxRxLamps(bool tx, bool rx) override {
        if (lampHook_) lampHook_(tx, rx);
    }

    // Where the transmit and receive lamps are shown (the serial link window's).
    using LampHook = std::function<void(bool tx, bool rx)>;
    void setLampHook(LampHook hook) { lampHook_ = std::move(hook); }

    MessageCutter& cutter() { return *cutter_; }
    MessageCutter* receivePath() override { return cutter_.get(); }
    QSerialPort& port() { return port_; }

signals:
    void bytesArrived(int count);

private:
    void readAvailable();

    CommsLog log_;
    QSerialPort port_;
    std::unique_ptr<MessageCutter> cutter_;
    LampHook lampHook_;
};
