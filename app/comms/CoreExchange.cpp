#include "app/comms/CoreExchange.h"

#include <QCoreApplication>
#include <string_view>

#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CommsLog.h"
#include "app/comms/LinkState.h"
#include "app/comms/LinkTransport.h"
#include "app/comms/ModemCall.h"
#include "app/comms/ReplyWait.h"
#include "app/common/UtilityFuncs.h"
#include "platform/EventWait.h"
#include "platform/MsgBox.h"

using namespace CommDef;

namespace CoreExchange {

void StepMs(int ms, const std::function<bool()>& wakeWhen) {
    // Whatever arrives during the step is awaited: a message that pauses here is not broken.
    const ReplyWait waiting;
    // A link lost meanwhile ends the step at once: nothing more will come over it.
    const auto wake = [&wakeWhen] { return LinkState::Lost() || (wakeWhen && wakeWhen()); };
    if (LinkState::Lost()) {
        platform::PumpEvents(0);
        return;
    }
    platform::PumpEvents(ms, wake);
    // A step ends by letting events run once more, so whatever arrived during it is handled
    // before the caller looks at its flags.
    if (!wake()) platform::PumpEvents(0);
}

void Step(const std::function<bool()>& wakeWhen) { StepMs(kStepMs, wakeWhen); }

}  // namespace CoreExchange

namespace {

const QString kPortNotOpen = QStringLiteral("Error 2203: ZRfunc found port not open");

// The port test of every send: a lost link fails at once (the user is told once that logging in
// again is the way back); the IrDA link needs no more; the serial link window is loaded (which
// opens its port) and must have its port open.
bool lostLink() {
    if (!LinkState::Lost()) return false;
    LinkState::NoteRefused();
    LinkState::TellUser();
    return true;
}

// Over a modem with no call up, a frame would go into the modem's command mode and be answered by
// nothing: the gate refuses such commands, and no frame that got past it goes out (nor is the
// link window that Kill Comms closed brought up again for it).
bool noCall() {
    if (!ModemCall::NoCall()) return false;
    ModemCall::TellUser();
    return true;
}

bool portReady(const QString& message) {
    if (lostLink() || noCall()) return false;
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
    for (int i = 0; i <= CommsTimeout && !ready && !LinkState::Lost(); ++i) {
        CoreExchange::Step(linesReady);
        ready = linesReady();
    }
}

// The setting tool's request for a datalog block: the only one whose answer is a "LOGG" chunk.
constexpr std::uint8_t kExtractToolDatalog = 0x03;

// The reply flag answers the request with this function code. A reply to another function is a
// late answer to an earlier request that timed out: it is logged and dropped, so the wait goes on
// for the real answer instead of handing its caller the wrong data. A flag raised by a "LOGG"
// header (no echoed function) answers only the tool's datalog request: any other read would be
// handed the previous reply's bytes.
bool answered(std::uint8_t function, bool toTool) {
    if (!datawaiting) return false;
    const bool logChunk = ReplyEchoFunction < 0;
    if (logChunk ? !(toTool && function == kExtractToolDatalog) : ReplyEchoFunction != function) {
        CommsLinks::activeLog().AppendText(
            (logChunk ? QStringLiteral("Datalog chunk ignored") : QStringLiteral("Late reply ignored: function ") +
                                                                    UtilityFuncs::FormatHexByte(std::uint8_t(ReplyEchoFunction))) +
            QStringLiteral(" while waiting for ") + UtilityFuncs::FormatHexByte(function));
        datawaiting = false;
        return false;
    }
    return true;
}

// The exchange shared by the actuator and the setting tool: guard, port test, header and
// checksum, line wait, then CommsRetries attempts of replySteps + 1 steps each.
bool exchange(FuncRequest& request, const char* header, const QString& caller, int replySteps) {
    if (lostLink()) return false;
    // The flag is raised only while an exchange waits (ExchangeWait): up here, it is the answer
    // of a command that still waits, which this one would take for its own.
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
    const bool toTool = std::string_view(header) == kToolRequestHeader;
    const auto replyArrived = [function, toTool] { return answered(function, toTool); };
    // From the first frame on, a reply is this exchange's to take; once it returns, a reply that
    // still comes is nobody's (the decoder drops it).
    const ExchangeWait awaiting;
    bool ok = false;
    // A link lost during the exchange ends it: no further attempt is sent.
    for (int attempt = 1; attempt <= CommsRetries && !ok && !LinkState::Lost(); ++attempt) {
        TransmitFrame(toBytes(request));
        ++PacketsSent;
        for (int j = 0;; ++j) {
            if (answered(function, toTool)) {
                ok = j <= replySteps;
                break;
            }
            if (j > replySteps || LinkState::Lost()) break;
            CoreExchange::Step(replyArrived);
        }
    }
    datawaiting = false;
    // Given up: a reply or stream message begun and not completed would take the next reply's
    // bytes for its own.
    if (!ok) CommsLinks::DropBrokenMessages();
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
    // A flag left up by anything before this frame (a modem message outside modem mode) is not
    // its answer; a reply raises it only while an exchange waits.
    datawaiting = false;
    const ExchangeWait awaiting;
    TransmitFrame(frame);
    ++PacketsSent;
    int i = 0;
    while (!datawaiting && !LinkState::Lost()) {
        CoreExchange::Step([] { return datawaiting; });
        if (++i > CommsTimeout) break;
    }
    datawaiting = false;
    if (LinkState::Lost()) return false;  // the loss dropped whatever had come
    if (i <= CommsTimeout) return true;
    // Given up: a reply begun and not completed would take the next reply's bytes for its own.
    CommsLinks::DropBrokenMessages();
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
    // Nothing goes out over a lost link, even when its port or stack would still take it.
    if (LinkState::Lost()) return;
    // A new command starts clean: what an earlier one left half received is not its answer.
    CommsLinks::DropBrokenMessages();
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
