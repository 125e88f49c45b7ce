#pragma once
#include "app/common/OptionCards.h"
#include "app/common/OptionDefs.h"

// One kind of card's settings taken from one OptionCardSettings record into another, the rest of
// the record left as it is: what a card page shows of its card goes into the settings variables
// this way before they are sent or saved.
namespace OptionCardCopy {

// Every setting of `kind` that its registers are read into (the card's block of the register
// map), and for the Modbus-type cards the card version the settings are of.
void CopyCard(OptionCards::Kind kind, const OptionCardSettings& from, OptionCardSettings& to);

}  // namespace OptionCardCopy
