#pragma once
#include <functional>

#include "app/common/EEPromDatDefs.h"
#include "app/common/OptionCards.h"
#include "app/common/OptionDefs.h"

// What the actuator connected over the link now up holds, as this program knows it: its
// configuration image as its last whole read over this link gave it (a Get Settings, the EEPROM
// page's Get data), each option card's settings as last read, and every write the actuator took
// since. Nothing else goes in: no file, no edit the user saved and did not send. A new log-in or
// call knows nothing of the actuator now connected until it reads it.
//
// A window filled over this link sends and saves what it does not show as this record holds it
// (HeldConfiguration::Within), so that no window's Send undoes what another window sent since,
// and no Save files what the actuator no longer holds.
namespace ActuatorAsKnown {

// A whole image was read over this link.
void ImageRead(const EEPromDatDefs::Image& image);
// `kind`'s card settings were read over this link (they are in `settings`).
void CardRead(OptionCards::Kind kind, const OptionCardSettings& settings);

// The actuator took a write: `put` writes the bytes it took into an image (bits of a byte it
// took alone keep the image's others), `card` (when it has a value) the card settings it took.
// Known bytes and known cards take it; what is not known stays unknown.
void TakeBytes(const std::function<void(EEPromDatDefs::Image&)>& put);
void TakeCard(OptionCards::Kind kind, const std::function<void(OptionCardSettings&)>& put);
// The actuator changed its own configuration in ways not known here (its defaults restored or
// set): its image is no longer known until it is read again.
void ImageUnknown();

// The image as known over this link; none before a whole read.
const EEPromDatDefs::Image* Image();
// What is known put over a configuration: the whole image when it is known, and the settings of
// each card that is.
void Into(EEPromDatDefs::Image& image, OptionCardSettings& cards);

}  // namespace ActuatorAsKnown
