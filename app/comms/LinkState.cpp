#include "app/comms/LinkState.h"

#include "app/common/CommDef.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CommsLog.h"
#include "app/comms/LinkGate.h"
#include "app/comms/LinkTransport.h"
#include "app/comms/ModemCall.h"
#include "platform/EventWait.h"
#include "platform/MsgBox.h"

namespace LinkState {
namespace {
struct State {
    bool lost = false;
    QString reason;
    long long waitedAtLoss = 0;
    int refused = 0;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

Notifier& notifier() {
    static Notifier n;
    return n;
}

bool Lost() { return state().lost; }
QString LostReason() { return state().reason; }

QString NoticeText() {
    return state().reason + QStringLiteral("\r\n\r\nThe link is lost: nothing more can be sent or read over it. "
                                           "Check the adaptor, cable or line, then Log In again to reconnect.");
}

void TellUser() {
    platform::TellActionFailed(NoticeText(), QStringLiteral("Link Lost"), platform::MsgIcon::Exclamation);
}

void MarkLost(const QString& reason) {
    State& s = state();
    if (s.lost) return;
    s.lost = true;
    s.reason = reason;
    s.waitedAtLoss = platform::RequestedWaitMs();
    // On the log of the link that went, without bringing up a link window for it.
    LinkTransport* link = CommDef::LinkMode == 1 ? CommsLinks::irdaLink() : CommsLinks::loadedSerialLink();
    if (link) link->log().AppendText(QStringLiteral("Link lost: ") + reason);
    // Nothing more comes over it: a message it had begun is never completed.
    CommsLinks::DropBrokenMessages();
    emit notifier().lost(reason);
    TellUser();
}

QString LossForPortError(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::ReadError: return QStringLiteral("The port reported a read error.");
    case QSerialPort::WriteError: return QStringLiteral("The port reported a write error.");
    case QSerialPort::ResourceError: return QStringLiteral("The port's device went away or hung up.");
    default: return QString();
    }
}

bool ReportPortError(QSerialPort::SerialPortError error) {
    const QString loss = LossForPortError(error);
    if (loss.isEmpty()) return false;
    MarkLost(loss);
    return true;
}

void NoteRefused() { ++state().refused; }
int RefusedSinceLoss() { return state().refused; }

long long WaitedSinceLossMs() { return Lost() ? platform::RequestedWaitMs() - state().waitedAtLoss : 0; }

void Clear() {
    state() = State{};
    ModemCall::Forget();
    LinkGate::reset();
    // What the last link said of itself ends with it: whether the serial port led to the USB
    // adaptor, and the IrDA link's status text. The new link's log-in sets them anew.
    CommDef::UsbIrdaMode = false;
    CommDef::IrDAStatusText.clear();
    platform::NextUserAction();
}

void reset() { Clear(); }

}  // namespace LinkState
