#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace sim {

// The IrDA SIR framing as the simulated peer speaks it: extra BOFs (0xFF), BOF 0xC0, the frame
// and its FCS with 0x7D, 0xC0 and 0xC1 sent as 0x7D and the byte XOR 0x20, then EOF 0xC1.
namespace sir {

// One frame (address, control and the rest, without FCS) as it goes on the line.
QByteArray encode(QByteArrayView frame, int extraBofs = 10);

// Cuts frames out of a byte stream given in any split.
class Decoder {
public:
    void feed(QByteArrayView bytes);
    // Frames with a good FCS received since the last call, without their FCS.
    QList<QByteArray> takeFrames();
    // Frames dropped for a wrong FCS or as too short to hold one.
    int badFrames() const { return badFrames_; }

private:
    void endFrame();

    QByteArray current_;
    bool inFrame_ = false;
    bool escaped_ = false;
    QList<QByteArray> frames_;
    int badFrames_ = 0;
};

}  // namespace sir

}  // namespace sim
