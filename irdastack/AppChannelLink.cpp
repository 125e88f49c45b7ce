/*
 * Passes the object's requests straight to the application channel in irda, each call first
 * asserting that the stack lock is held.
 */
#include "AppChannelLink.h"

#include "StackEvents.h"
#include "StackLock.h"
#include "layers/AppChannel.h"
#include "layers/IrComm.h"
#include "layers/PollTable.h"

namespace ZandrellIrDA::AppChannelLink {

bool initApp() {
    AssertStackLocked();
    // Only a return of exactly 1 counts as success.
    return irda::InitApp() == 1;
}

void registerPoll() {
    AssertStackLocked();
    irda::RegisterPoll(irda::PollApp);
}

void restart() {
    AssertStackLocked();
    irda::RestartApp();
}

void handOver(const QByteArray& bytes) {
    AssertStackLocked();
    irda::HandOverRequest(reinterpret_cast<const std::uint8_t*>(bytes.constData()), int(bytes.size()));
}

void closeLink() {
    AssertStackLocked();
    irda::CloseAppLink();
}

void releaseIrComm() {
    AssertStackLocked();
    irda::ReleaseIrComm();
}

void installDelivery() {
    AssertStackLocked();
    // Assigning the hook replaces whichever delivery function was set before.
    irda::App::deliver = StackEvents::DeliverRxData;
}

}  // namespace ZandrellIrDA::AppChannelLink
