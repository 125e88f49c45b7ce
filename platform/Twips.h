#pragma once
#include <QRect>

namespace platform {

// Form layouts are given in twips; at 96 dpi one pixel is 15 twips.
constexpr int Twips(int twips) { return (twips + (twips >= 0 ? 7 : -7)) / 15; }

// A control's place and size given in twips, in pixels.
inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

}  // namespace platform
