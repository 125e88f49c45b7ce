#include "ReceiveBuffer.h"

#include <algorithm>
#include <limits>

namespace ZandrellIrDA {

void ReceiveBuffer::append(const std::uint8_t* bytes, int count) {
    if (!bytes || count <= 0) return;
    std::lock_guard lock(lock_);
    bytes_.append(reinterpret_cast<const char*>(bytes), count);
    // The count is 16 bits wide; a client that never reads cannot make it wrap negative.
    count_ = std::int16_t(std::min<qsizetype>(bytes_.size(), std::numeric_limits<std::int16_t>::max()));
}

QByteArray ReceiveBuffer::takeAll() {
    std::lock_guard lock(lock_);
    QByteArray all;
    all.swap(bytes_);
    count_ = 0;
    return all;
}

std::int16_t ReceiveBuffer::count() const {
    std::lock_guard lock(lock_);
    return count_;
}

void ReceiveBuffer::setCount(std::int16_t count) {
    std::lock_guard lock(lock_);
    count_ = count;
}

}  // namespace ZandrellIrDA
