#pragma once
// What the object asks of the application channel, the layer that carries its requests to the
// IrCOMM client and brings received bytes back. Callers hold the stack lock (StackLock.h).
#include <QByteArray>

namespace ZandrellIrDA::AppChannelLink {

// Opens the IrCOMM client and starts the channel's tick. False when the client refuses.
bool initApp();
// Puts the channel's poll in the stack's poll table.
void registerPoll();
// The start state: the IrCOMM client is closed and reopened, then the channel discovers,
// connects and sends.
void restart();
// One request (at most 60 bytes) to send; it replaces one not sent yet.
void handOver(const QByteArray& bytes);
// Closes the IrCOMM link (object release).
void closeLink();
// Releases the IrCOMM client (object release).
void releaseIrComm();
// Where the channel hands received bytes: the object's receive buffer (StackEvents).
void installDelivery();

}  // namespace ZandrellIrDA::AppChannelLink
