/*
 * Splits and builds IrCOMM frames, merging the parameters it reads into settings already held.
 */
#include "sim/IrCommSim.h"

namespace sim::ircomm {

bool splitFrame(const QByteArray& frame, QByteArray& parameters, QByteArray& userData) {
    if (frame.isEmpty()) return false;
    const qsizetype length = std::uint8_t(frame[0]);
    // A length equal to the rest of the frame is valid and leaves userData empty.
    if (1 + length > frame.size()) return false;
    parameters = frame.mid(1, length);
    userData = frame.mid(1 + length);
    return true;
}

void readParameters(const QByteArray& parameters, LineSettings& settings) {
    for (qsizetype i = 0; i + 2 <= parameters.size();) {
        const std::uint8_t pi = std::uint8_t(parameters[i]);
        const qsizetype pl = std::uint8_t(parameters[i + 1]);
        if (i + 2 + pl > parameters.size()) return;
        if (pl >= 1 && pi == kServiceType) settings.serviceType = std::uint8_t(parameters[i + 2]);
        if (pl >= 1 && pi == kDteLineSettings) settings.dteLines = std::uint8_t(parameters[i + 2]);
        // With 00 01 04 20 01 0C, the first step moves i from 0 to 3, where the second triple sets
        // dteLines to 0x0C.
        i += 2 + pl;
    }
}

QByteArray dataFrame(const QByteArray& userData) { return QByteArray(1, char(0x00)) + userData; }

}  // namespace sim::ircomm
