#pragma once
// The object's receive buffer and receive count, shared by the worker (which appends what the
// application channel delivers) and the client's thread (which drains it), always under the
// receive lock.
#include <QByteArray>
#include <cstdint>
#include <mutex>

namespace ZandrellIrDA {

class ReceiveBuffer {
public:
    // Worker: appends the bytes; the count becomes the buffer's new size.
    void append(const std::uint8_t* bytes, int count);
    // Client: every byte held, in arrival order; the buffer is emptied and the count set to 0.
    QByteArray takeAll();
    std::int16_t count() const;
    void setCount(std::int16_t count);  // InputLen: the count only, the bytes stay

private:
    mutable std::mutex lock_;
    QByteArray bytes_;
    std::int16_t count_ = 0;
};

}  // namespace ZandrellIrDA
