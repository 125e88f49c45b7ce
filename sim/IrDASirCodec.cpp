/*
 * Turns frames into SIR line bytes and back: encode adds the FCS and escapes flag bytes, while
 * Decoder::feed undoes the framing and passes each closed frame to endFrame for checking. The
 * decoder's position lives in its members, so one frame may span several feed calls. Good frames
 * wait in a list until takeFrames empties it.
 */
#include "sim/IrDASirCodec.h"

#include <cstdint>

#include "sim/IrDAFcs.h"

namespace sim::sir {

namespace {

constexpr char kBof = char(0xC0);
constexpr char kEof = char(0xC1);
constexpr char kEscape = char(0x7D);

void appendEscaped(QByteArray& out, char byte) {
    if (byte == kBof || byte == kEof || byte == kEscape) {
        out.append(kEscape);
        // 0xC1 goes out as 0x7D 0xE1, so no flag value appears inside a frame.
        out.append(char(byte ^ 0x20));
    } else {
        out.append(byte);
    }
}

}  // namespace

QByteArray encode(QByteArrayView frame, int extraBofs) {
    const std::uint16_t fcs = irdaFcs(frame);
    QByteArray out(extraBofs, char(0xFF));
    out.append(kBof);
    for (const char c : frame) appendEscaped(out, c);
    appendEscaped(out, char(fcs & 0xFF));
    // Low byte first; both halves are escaped because either may equal a flag.
    appendEscaped(out, char(fcs >> 8));
    out.append(kEof);
    return out;
}

void Decoder::feed(QByteArrayView bytes) {
    for (const char c : bytes) {
        if (c == kBof) {  // a new frame, whatever came before
            current_.clear();
            inFrame_ = true;
            escaped_ = false;
        } else if (!inFrame_) {
            // extra BOFs and noise between frames
        } else if (c == kEof) {
            inFrame_ = false;
            if (escaped_) continue;  // cut by an escaped flag: abandoned
            endFrame();
        } else if (c == kEscape) {
            escaped_ = true;
        } else {
            current_.append(escaped_ ? char(c ^ 0x20) : c);
            escaped_ = false;
        }
    }
}

void Decoder::endFrame() {
    // One content byte plus the two FCS bytes is the minimum, so BOF directly followed by EOF
    // counts as bad.
    if (current_.size() >= 3 && irdaFcsMatches(current_))
        frames_.append(current_.first(current_.size() - 2));
    else
        ++badFrames_;
    current_.clear();
}

QList<QByteArray> Decoder::takeFrames() {
    QList<QByteArray> frames;
    frames.swap(frames_);
    return frames;
}

}  // namespace sim::sir
