#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

#include "app/common/OptionCards.h"
#include "app/comms/LinkGate.h"

// Rules that every option-card page shares and that need no window: which option channel a page
// writes on, the auxiliary-input byte and its four lists, the texts of Get Settings, the value
// labels of the sliders and the address boxes.
namespace OptionPageRules {

// --- Option channel ---

// The channel whose card of the kind a page's Get shows: the configuration fetch reads the kind's
// settings there last, so that the settings variables hold that card's (a card reported on both
// channels is read on 3; the Vesk module's words are read on 3, then on 5, and 5's are kept).
// Where the fetch reads no card of the kind, the channel that holds one (3 first), else 3.
int ReadChannel(OptionCards::Kind kind, const OptionCards::Slots& cards);
// The channel a page of the kind writes, tests and monitors its card on: the one its Get read
// (ReadChannel). Writing another would put one card's settings into a card that was never read.
int WriteChannel(OptionCards::Kind kind, const OptionCards::Slots& cards);
// Whether the configuration fetch leaves the kind's settings as the card on `channel` holds them
// (it reads the kind there, and on no channel after it): only then is what a page wrote there what
// a read of the actuator gives its settings.
bool ReadGivesChannel(OptionCards::Kind kind, int channel, const OptionCards::Slots& cards);

// --- Auxiliary inputs ---
// One byte per card: for input n (1-4) bit n-1 is the contact sense and bit n+3 the control
// function. List item i stands for bit n-1 = bit 0 of i and bit n+3 = bit 1 of i.

inline constexpr int kAuxInputs = 4;
inline constexpr int kAuxItems = 4;
inline constexpr int kAuxDefaultIndex = 3;  // all four lists at 3 stand for the byte 255

// The four items of list n (1-4).
QStringList AuxInputItems(int input);
// The list index that shows input n of the byte.
int AuxListIndex(std::uint8_t mask, int input);
// The byte with input n set from list index i (0-3); other inputs unchanged.
std::uint8_t AuxMaskWithIndex(std::uint8_t mask, int input, int index);

// --- Get Settings ---

// The alert line after the configuration fetch's result (0 success, 1 a card read failed,
// 2 a configuration block failed).
// Whether either channel of `cards` holds this kind of card. The Modbus card and the Vesk option
// card share their bit: each channel's card version tells them apart, so the page of the one
// never takes the other for its card, also with one of each fitted.
bool CardFitted(OptionCards::Kind kind, const OptionCards::Slots& cards);
// The alert of a Get Settings that found no such card: no register was read, so the page keeps
// what it showed rather than offering its old values as the actuator's.
QString NotFittedAlert();
QString GetSettingsAlert(std::int16_t fetchResult);

// --- Save ---

// The one message of a Save refused because the file would hold none of the page's settings:
// the configuration it would be saved with goes with no card of the page's kind (`kind`), and a file holds the
// settings of the cards its configuration goes with only.
QString NoCardInFileText(OptionCards::Kind kind, const QString& readCommands);

// --- Value labels ---

// Tenths of a percent with one decimal: 57 -> "5.7%", 0 -> "0.0%" (the user's decimal separator).
QString TenthsPercentText(int tenths);
// Tenths of a percent as a plain number: 1000 -> "100%", 575 -> "57.5%".
QString TenthsPercentGeneralText(int tenths);

// --- Address boxes ---

// The decimal box's text for a value: a blank (the place of a sign) and the digits.
QString AddressDecimalText(int value);

}  // namespace OptionPageRules
