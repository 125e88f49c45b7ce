#pragma once
#include <QByteArray>

class CommsLog;
class MessageCutter;

// What the exchange needs of a link: the serial link window (a serial port to the USB IrDA
// adaptor or the modem) or the IrDA link window (the IrDA stack module). Received bytes do not
// come back through here: the link hands them to its receive path (MessageCutter) itself.
class LinkTransport {
public:
    virtual ~LinkTransport() = default;

    // The serial port is open (the IrDA link always answers true).
    virtual bool portOpen() const = 0;
    // DSR and CTS both held. A port that cannot report its modem lines (a pseudo-terminal, an
    // adaptor without them) counts as ready.
    virtual bool linesReady() const { return true; }
    // Drops received bytes that the receive path has not yet taken.
    virtual void discardInput() {}
    // Writes the whole frame in one call.
    virtual void writeBytes(const QByteArray& frame) = 0;
    // Colours the transmit and receive lamps (the serial link window's).
    virtual void setTxRxLamps(bool /*tx*/, bool /*rx*/) {}
    // The link window's comms log.
    virtual CommsLog& log() = 0;
    // The receive path the link feeds (null for a link without one).
    virtual MessageCutter* receivePath() { return nullptr; }
};
