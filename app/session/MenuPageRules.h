#pragma once
#include <QString>
#include <array>
#include <cstdint>

#include "app/common/OptionCards.h"

// The main menu's rules that need no window: which hot image the pointer lights over the
// actuator picture, and the captions of the "Control Options" pop-up.
namespace MenuPageRules {

// The region of the actuator picture under the pointer (x, y in twips from the picture's top
// left corner): 1 to 8 by the first rectangle that holds the point, 0 for none. Region 3 lights
// nothing (hot image 3 is never lit), but it still stops the search.
int HotRegionAt(int xTwips, int yTwips);

// Hot image 5 gives way to hot image 4 beyond this distance from its left edge.
inline constexpr int kHot5HandOverTwips = 2000;

// The pop-up items whose captions follow the option words, in their menu order.
enum OptionItem { Trevolant, Corvasc, VeskOption, Modbus, Profibus, Devicenet, ZRT, kOptionItemCount };

struct OptionCaptions {
    std::array<QString, kOptionItemCount> captions;
    bool zrtFound = false;  // the part-turn module was found: IsZRTActuator becomes true
};

// After a scan or a configuration file: every caption from the option words; the Vesk item shows
// plain only when a channel holds the Vesk card, the Modbus item when one holds a Modbus card (each
// channel's own card version decides).
OptionCaptions CaptionsAfterScan(const OptionCards::Slots& cards);
// On hot image 5's check: as after a scan, but the Modbus item ignores the card version and the
// Vesk item keeps the caption it has.
OptionCaptions CaptionsAfterCheck(std::int32_t slot3, std::int32_t slot5, const QString& currentVeskCaption);
// Every caption in parentheses (off-line without a configuration file).
OptionCaptions CaptionsNothingFound();

}  // namespace MenuPageRules
