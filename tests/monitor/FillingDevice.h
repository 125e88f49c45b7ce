#pragma once
#include <QBuffer>

// A device that takes `room` bytes and then reports itself full, as a full disk does.
class FillingDevice : public QBuffer {
public:
    explicit FillingDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 writeData(const char* data, qint64 len) override {
        if (size() + len > room_) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        return QBuffer::writeData(data, len);
    }

private:
    qint64 room_;
};
