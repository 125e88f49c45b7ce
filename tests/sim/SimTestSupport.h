#pragma once
// Helpers for driving the simulated peers with bytes: requests as the program frames them,
// replies as a peer must send them, and a capture of everything a peer writes.
#include <QByteArray>
#include <QList>
#include <cstdint>
#include <initializer_list>

#include "sim/PeerSim.h"

namespace simtest {

// Header, the given bytes, then the sum of everything before it modulo 256.
inline QByteArray withChecksum(const char* header, std::initializer_list<std::uint8_t> body) {
    QByteArray frame(header);
    for (const std::uint8_t b : body) frame.append(char(b));
    unsigned sum = 0;
    for (const char c : frame) sum += std::uint8_t(c);
    return frame.append(char(std::uint8_t(sum)));
}

inline QByteArray actuatorRequest(std::uint8_t fn, std::uint8_t p6 = 0, std::uint8_t p7 = 0, std::uint8_t p8 = 0,
                                  std::uint8_t p9 = 0) {
    return withChecksum("HHC02", {fn, p6, p7, p8, p9});
}
inline QByteArray toolRequest(std::uint8_t fn, std::uint8_t p6 = 0, std::uint8_t p7 = 0, std::uint8_t p8 = 0,
                              std::uint8_t p9 = 0) {
    return withChecksum("PC2ST", {fn, p6, p7, p8, p9});
}
// A reply from byte 5 (status) to byte 10.
inline QByteArray actuatorReply(std::initializer_list<std::uint8_t> statusToData) {
    return withChecksum("ZR201", statusToData);
}
inline QByteArray toolReply(std::initializer_list<std::uint8_t> statusToData) {
    return withChecksum("ST2PC", statusToData);
}
inline std::uint8_t at(const QByteArray& bytes, qsizetype i) { return std::uint8_t(bytes.at(i)); }

// Everything a peer writes, one entry per output call.
struct Capture {
    QList<QByteArray> writes;
    void attach(sim::PeerSim& peer) {
        peer.setOutput([this](const QByteArray& bytes) { writes.append(bytes); });
    }
    QByteArray all() const {
        QByteArray joined;
        for (const QByteArray& w : writes) joined += w;
        return joined;
    }
    void clear() { writes.clear(); }
};

}  // namespace simtest
