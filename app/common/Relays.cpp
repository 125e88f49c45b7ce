/*
 * Holds the shared relay trigger texts; reset() empties each one.
 */
#include "app/common/Relays.h"

namespace Relays {

std::array<QString, kTriggerTextCount> TriggerTexts;

void reset() { TriggerTexts.fill(QString()); }

}  // namespace Relays
