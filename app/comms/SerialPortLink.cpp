#include "app/comms/SerialPortLink.h"

#include <sys/ioctl.h>

#include "app/comms/LinkState.h"

SerialPortLink::SerialPortLink(QObject* parent)
    : QObject(parent), cutter_(std::make_unique<MessageCutter>(log_, LogLabels::SerialLink)) {
    connect(&port_, &QSerialPort::readyRead, this, &SerialPortLink::readAvailable);
    // An error of an open port that ends the link (a read or write error, the device gone or the
    // line hung up) marks the link lost at once, before any wait could run into its time-out.
    // The port is closed first, so that a dead device cannot keep reporting while the user reads
    // the message; nothing opens it again until the next log-in.
    connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (!port_.isOpen() || LinkState::LossForPortError(error).isEmpty()) return;
        port_.close();
        LinkState::ReportPortError(error);
    });
}

SerialPortLink::~SerialPortLink() { close(); }

bool SerialPortLink::open(const QString& devicePath, qint32 baudRate) {
    close();
    port_.setPortName(devicePath);
    if (!port_.open(QIODevice::ReadWrite)) return false;
    port_.setBaudRate(baudRate);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

void SerialPortLink::close() {
    if (port_.isOpen()) port_.close();
}

bool SerialPortLink::linesReady() const {
    if (!port_.isOpen()) return false;
    // A port that cannot report its modem lines (a pseudo-terminal, an adaptor without them)
    // counts as ready: waiting for lines that can never be seen would only delay every request.
    int status = 0;
    if (::ioctl(int(port_.handle()), TIOCMGET, &status) != 0) return true;
    return (status & TIOCM_DSR) && (status & TIOCM_CTS);
}

void SerialPortLink::discardInput() {
    if (port_.isOpen()) port_.clear(QSerialPort::Input);
}

void SerialPortLink::writeBytes(const QByteArray& frame) {
    if (!port_.isOpen()) return;
    // A write that the port refuses reports its error through errorOccurred, which marks the link lost.
    if (port_.write(frame) < 0) return;
    port_.flush();
}

void SerialPortLink::readAvailable() {
    const QByteArray bytes = port_.readAll();
    if (bytes.isEmpty()) return;
    cutter_->receive(bytes);
    emit bytesArrived(int(bytes.size()));
}
