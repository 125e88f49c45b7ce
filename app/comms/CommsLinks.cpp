/*
 * Keeps one process-wide record of the serial and IrDA links and picks between them by LinkMode.
 * The serial link is made on first demand, the IrDA link only registered. Both are plain pointers
 * that are not deleted here, so a link must be withdrawn before it is destroyed.
 */
#include "app/comms/CommsLinks.h"

#include "app/common/CommDef.h"
#include "app/comms/CommsLog.h"
#include "app/comms/LinkTransport.h"
#include "app/comms/MessageCutter.h"
#include "app/comms/StreamProcessors.h"

namespace CommsLinks {
namespace {
struct Links {
    SerialLinkFactory factory;
    LinkTransport* serial = nullptr;
    LinkTransport* irda = nullptr;
};
Links& links() {
    static Links l;
    return l;
}
CommsLog& standInLog() {
    static CommsLog log;
    return log;
}
}  // namespace

void setSerialLinkFactory(SerialLinkFactory factory) { links().factory = std::move(factory); }

LinkTransport* serialLink() {
    Links& l = links();
    // A factory that returns null leaves the pointer null, so the next call tries again.
    if (!l.serial && l.factory) l.serial = l.factory();
    return l.serial;
}

LinkTransport* loadedSerialLink() { return links().serial; }

void serialLinkUnloaded(LinkTransport* link) {
    // Compared first, so a late unload of an older link does not forget its successor.
    if (links().serial == link) links().serial = nullptr;
}

void setIrDALink(LinkTransport* link) { links().irda = link; }
LinkTransport* irdaLink() { return links().irda; }

LinkTransport* activeLink() { return CommDef::LinkMode == 1 ? links().irda : serialLink(); }

CommsLog& serialLog() {
    if (LinkTransport* link = serialLink()) return link->log();
    return standInLog();
}

CommsLog& activeLog() {
    // With no IrDA link registered this falls through to serialLog, which may create the serial
    // link.
    if (CommDef::LinkMode == 1 && links().irda) return links().irda->log();
    return serialLog();
}

void DropBrokenMessages() {
    for (LinkTransport* link : {links().serial, links().irda}) {
        if (MessageCutter* cutter = link ? link->receivePath() : nullptr) cutter->DropBrokenMessage();
    }
    // Also when neither window had one under way: a staging left by a caller outside the cutters.
    ResetStreamStaging();
}

void reset() {
    links() = Links{};
    standInLog().clear();
}

}  // namespace CommsLinks
