#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "app/common/EEPromDatDefs.h"
#include "app/common/OptionCards.h"
#include "app/common/OptionDefs.h"
#include "app/comms/LinkGate.h"

// What the actuator connected over a link holds, as this program knows it: its configuration
// image as its last whole read over that link gave it (a Get Settings, the EEPROM page's Get data),
// each option card's settings as last read, and every write the actuator took since. Nothing else
// goes in: no file, no edit the user saved and did not send. A new log-in or call knows nothing of
// the actuator now connected until it reads it; what was known of the earlier link's actuator when
// that link ended stays that link's.
//
// A window filled over a link sends and saves what it does not show as that link's record holds it
// (HeldConfiguration::Within), so that no window's Send undoes what another window sent since,
// and no Save files what the actuator no longer holds: after a new link, a window filled over the
// earlier one still files what it filed just before it.
namespace ActuatorAsKnown {

// A whole image was read over this link.
void ImageRead(const EEPromDatDefs::Image& image);
// `kind`'s card settings were read over this link (they are in `settings`).
void CardRead(OptionCards::Kind kind, const OptionCardSettings& settings);
// The option probe over this link found the cards `found` names (its FoundSlot3Types/5Types with
// their card versions, the Modbus-type card's version, the option module's ident and the
// part-turn module's).
void CardsFound(const OptionCardSettings& found);

// The actuator took a write: `put` writes the bytes it took into an image (bits of a byte it
// took alone keep the image's others), `card` (when it has a value) the card settings it took.
// Known bytes and known cards take it; what is not known stays unknown.
void TakeBytes(const std::function<void(EEPromDatDefs::Image&)>& put);
void TakeCard(OptionCards::Kind kind, const std::function<void(OptionCardSettings&)>& put);
// The actuator changed its own configuration in ways not known here (its defaults restored or
// set): its image is no longer known until it is read again.
void ImageUnknown();

// The image as known over the link now up; none before a whole read.
const EEPromDatDefs::Image* Image();
// Whether the image of the actuator that data stamped `filled` came from is known over that link
// (as it was when the link ended, for an earlier one). False for a file's data and for none.
bool ImageKnownOf(const LinkGate::Origin& filled);
// The cards the probe found over the link that data stamped `filled` came over, with the settings
// of each card read there as known (`known` names them); none when no probe ran over that link,
// and for a file's data or none. After a new link, as they were when that link ended.
struct KnownCards {
    OptionCardSettings cards;
    std::vector<OptionCards::Kind> known;
};
std::optional<KnownCards> CardsOf(const LinkGate::Origin& filled);

// What is known of that actuator put over a configuration filled from it: the whole image when it
// is known, and the settings of each card that is. Nothing for a file's data or for none.
void Into(const LinkGate::Origin& filled, EEPromDatDefs::Image& image, OptionCardSettings& cards);

}  // namespace ActuatorAsKnown
