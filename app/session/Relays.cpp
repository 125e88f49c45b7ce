/*
 * Holds a fixed-size table of shared texts that reset empties.
 */
#include "app/session/Relays.h"

namespace Relays {

std::array<QString, kTriggerTextCount> TriggerTexts;

void reset() { TriggerTexts.fill(QString()); }

}  // namespace Relays
