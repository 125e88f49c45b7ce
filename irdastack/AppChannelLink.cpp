#include "AppChannelLink.h"

// Placeholder until the application channel exists.
namespace ZandrellIrDA::AppChannelLink {

bool initApp() { return true; }
void registerPoll() {}
void restart() {}
void handOver(const QByteArray&) {}
void closeLink() {}
void releaseIrComm() {}
void installDelivery() {}

}  // namespace ZandrellIrDA::AppChannelLink
