#pragma once
#include <functional>

class CommsLog;
class LinkTransport;

// Where the exchange finds its links. The serial link window is created on demand (the
// program's link windows install a factory; loading that window opens its port); the IrDA link
// window registers itself while it is loaded. Tests install in-memory links.
namespace CommsLinks {

using SerialLinkFactory = std::function<LinkTransport*()>;

void setSerialLinkFactory(SerialLinkFactory factory);
// The serial link window's link, created and loaded when it is not yet; null when no factory.
LinkTransport* serialLink();
// The serial link that exists now, without creating one.
LinkTransport* loadedSerialLink();
// Forget the loaded serial link (its window unloads); the factory makes a new one when asked.
void serialLinkUnloaded(LinkTransport* link);

void setIrDALink(LinkTransport* link);  // null when the IrDA link window unloads
LinkTransport* irdaLink();

// The link the requests go to: the IrDA link when LinkMode is 1, else the serial link.
LinkTransport* activeLink();

// The serial link window's comms log, where code outside the link windows writes (clock read,
// block fetches, event monitor). A log of its own stands in when no serial link can be made.
CommsLog& serialLog();
// The log of the active link window, for the frames the exchange sends.
CommsLog& activeLog();

// A command or transfer gave up, or a new frame is about to go out: the message that either link
// window's receive path had begun and not completed is dropped, with every stream's staging
// (MessageCutter::DropBrokenMessage), so the next reply is read at once and late bytes of the
// broken message are never taken for it.
void DropBrokenMessages();

void reset();

}  // namespace CommsLinks
