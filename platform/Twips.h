#pragma once

namespace platform {

// Form layouts are given in twips; at 96 dpi one pixel is 15 twips.
constexpr int Twips(int twips) { return (twips + (twips >= 0 ? 7 : -7)) / 15; }

}  // namespace platform
