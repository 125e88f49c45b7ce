#include "app/comms/CoreExchange.h"

#include <QCoreApplication>

#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CommsLog.h"
#include "app/comms/LinkTransport.h"
#include "app/common/UtilityFuncs.h"
#include "platform/EventWait.h"
#include "platform/MsgBox.h"

using namespace CommDef;

namespace CoreExchange {

void StepMs(int ms, const std::function<bool()>& wakeWhen) {
    platform::PumpEvents(ms, wakeWhen);
    // A step ends by letting events run once more, so whatever arrived during it is handled
    // before the caller looks at its flags.
    if (!(wakeWhen && wakeWhen())) platform::PumpEvents(0);
}

void Step(const std::function<bool()>& wakeWhen) { StepMs(kStepMs, wakeWhen); }

}  // namespace CoreExchange

namespace {

const QString kPortNotOpen = QStringLiteral("Error 2203: ZRfunc found port not open");

// The port test of every send: the IrDA link needs none; the serial link window is loaded (which
// opens its port) and must have its port open.
bool portReady(const QString& message) {
    if (LinkMode == 1) return true;
    LinkTransport* link = CommsLinks::serialLink();
    if (link && link->portOpen()) return true;
    platform::MsgBox(message);
    return false;
}

bool linesReady() {
    LinkTransport* link = CommsLinks::serialLink();
    return link && link->linesReady();
}

// Waits for DSR and CTS before the first transmission on the serial link, at most CommsTimeout + 1
// steps. The wait ends as soon as the lines are ready.
void waitForLines() {
    if (LinkMode == 1) return;
    bool ready = false;
    for (int i = 0; i <= CommsTimeout && !ready; ++i) {
        CoreExchange::Step(linesReady);
        ready = linesReady();
    }
}

// The reply flag answers the request with this function code. A reply to another function is a
// late answer to an earlier request that timed out: it is logged and dropped, so the wait goes on
// for the real answer instead of handing its caller the wrong data.
bool answered(std::uint8_t function) {
    if (!datawaiting) return false;
    if (ReplyEchoFunction >= 0 && ReplyEchoFunction != function) {
        CommsLinks::activeLog().AppendText(QStringLiteral("Late reply ignored: function ") +
                                           UtilityFuncs::FormatHexByte(std::uint8_t(ReplyEchoFunction)) +
                                           QStringLiteral(" while waiting for ") +
                                           UtilityFuncs::FormatHexByte(function));
        datawaiting = false;
        return false;
    }
    return true;
}

// The exchange shared by the actuator and the setting tool: guard, port test, header and
// checksum, line wait, then CommsRetries attempts of replySteps + 1 steps each.
bool exchange(FuncRequest& request, const char* header, const QString& caller, int replySteps) {
    if (datawaiting) {
        datawaiting = false;
        platform::MsgBox(QStringLiteral("Error 2202: Called new ") + caller + QStringLiteral(" while 'datawaiting'"));
        return false;
    }
    if (!portReady(kPortNotOpen)) return false;

    for (int i = 0; i < 5; ++i) request[std::size_t(i)] = std::uint8_t(header[i]);
    AppendChecksum(request);
    waitForLines();

    const std::uint8_t function = request[5];
    const auto replyArrived = [function] { return answered(function); };
    bool ok = false;
    for (int attempt = 1; attempt <= CommsRetries && !ok; ++attempt) {
        TransmitFrame(toBytes(request));
        ++PacketsSent;
        for (int j = 0;; ++j) {
            if (answered(function)) {
                ok = j <= replySteps;
                break;
            }
            if (j > replySteps) break;
            CoreExchange::Step(replyArrived);
        }
    }
    datawaiting = false;
    return ok;
}

}  // namespace

bool ZRfunc(FuncRequest& request) {
    return exchange(request, kActuatorRequestHeader, QStringLiteral("ZRfunc"), CommsTimeout);
}

bool STfunc(FuncRequest& request) {
    return exchange(request, kToolRequestHeader, QStringLiteral("STfunc"), CoreExchange::kToolReplySteps);
}

bool SendBufferAndWait(const QByteArray& frame) {
    if (!portReady(QStringLiteral("Can't send buffer: port not open"))) return false;
    // A flag left up by an earlier, unclaimed reply is not the answer to this frame.
    datawaiting = false;
    TransmitFrame(frame);
    ++PacketsSent;
    int i = 0;
    while (!datawaiting) {
        CoreExchange::Step([] { return datawaiting; });
        if (++i > CommsTimeout) break;
    }
    datawaiting = false;
    if (i <= CommsTimeout) return true;
    platform::MsgBox(QStringLiteral("Timeout attempting to send message"));
    return false;
}

bool SendProgFrame(ProgFrame& frame) {
    if (!portReady(kPortNotOpen)) return false;
    frame[0] = 'P';
    frame[1] = 'R';
    frame[2] = 'O';
    frame[3] = 'G';
    TransmitFrame(toBytes(frame));
    return true;
}

void TransmitFrame(const QByteArray& frame) {
    if (LinkMode == 1) {
        if (LinkTransport* irda = CommsLinks::irdaLink()) irda->writeBytes(frame);
    } else if (LinkTransport* link = CommsLinks::serialLink(); link && link->portOpen()) {
        link->discardInput();
        link->writeBytes(frame);
    }
    SetTxRxLamps(true, false);
    CommsLinks::activeLog().DisplayDecode(frame, int(frame.size()), QStringLiteral("Tx"));
}

void SetTxRxLamps(bool tx, bool rx) {
    // The lamps are on the serial link window; it is not brought up just to colour them.
    if (LinkTransport* link = CommsLinks::loadedSerialLink()) link->setTxRxLamps(tx, rx);
}
