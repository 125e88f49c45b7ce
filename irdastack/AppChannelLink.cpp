#include "AppChannelLink.h"

#include "StackEvents.h"
#include "layers/AppChannel.h"
#include "layers/IrComm.h"
#include "layers/PollTable.h"

namespace ZandrellIrDA::AppChannelLink {

bool initApp() { return irda::InitApp() == 1; }

void registerPoll() { irda::RegisterPoll(irda::PollApp); }

void restart() { irda::RestartApp(); }

void handOver(const QByteArray& bytes) {
    irda::HandOverRequest(reinterpret_cast<const std::uint8_t*>(bytes.constData()), int(bytes.size()));
}

void closeLink() { irda::CloseAppLink(); }

void releaseIrComm() { irda::ReleaseIrComm(); }

void installDelivery() { irda::App::deliver = StackEvents::DeliverRxData; }

}  // namespace ZandrellIrDA::AppChannelLink
