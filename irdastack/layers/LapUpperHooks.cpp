/*
 * Holds the shared hooks; a reset restores callable do-nothing defaults.
 */
#include "layers/LapUpperHooks.h"

namespace irda::LapUpper {

LapUpperHooks hooks;

void reset() { hooks = LapUpperHooks{}; }

}  // namespace irda::LapUpper
