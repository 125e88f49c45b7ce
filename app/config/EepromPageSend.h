#pragma once
#include <QString>
#include <vector>

#include "app/common/EEPromDatDefs.h"

// What the EEPROM page's "Send data" writes of its configuration image, and the sending itself.
//
// Each chosen region goes with the writer of its destination: bytes with an actuator RAM address
// (the position record and the configuration bytes 262-339) three at a time into RAM, the rest two
// at a time straight into the EEPROM. The writers never touch a byte outside the range they are
// given, so bytes 5, 11, 255, 256-261, 297, 340, 367 and 506-511, the checksum bytes among them,
// are never sent from this page: the actuator keeps its own.
namespace EepromPageSend {

// The page's send check boxes.
struct SendChoice {
    bool idCodes = true;        // "ID codes"
    bool position = false;      // "Position"
    bool configuration = true;  // "Configuration"
    bool calibration = true;    // "Calibration": the torque calibration and EEPROM type bytes
    bool customer = true;       // "Customer"
    bool defaults = true;       // "Defaults"
    bool battPosn = true;       // "Batt. Posn."
};

enum class Writer {
    RamBy3,     // WriteImageRangeBy3: image byte i to RAM i, or i - 256 from 256 on
    EepromBy2,  // WriteImageRangeBy2: image byte i to EEPROM address i
};

// The send boxes are shown to a session of `userType`, and decide what it sends.
bool ChoosesBoxes(const QString& userType);
// What a session of `userType` sends. The boxes are the engineer's choice: for the types from
// "Commissioning" up and the wizard the ticked boxes decide; every other type (the end user, a type
// the page does not know) always sends the fixed choice of configuration, customer, defaults and
// battery position, whatever boxes an earlier session left ticked.
SendChoice ChoiceFor(const QString& userType, const SendChoice& ticked);

// The ticks the page's boxes start with for a session of `userType`: ID codes and calibration
// for the wizard only, position for nobody, the other four for everybody.
SendChoice StartingChoice(const QString& userType);

struct RangeWrite {
    int first;  // inclusive image indexes
    int last;
    Writer writer;
    bool operator==(const RangeWrite&) const = default;
};

// The writes of a send, in sending order. The unused area 368-505 is always written last.
std::vector<RangeWrite> SendPlan(const SendChoice& choice);

// Unprotects the EEPROM (0x10), runs the plan's writes of `image` until the first that fails, and
// protects the EEPROM again (0x11) in every case. True when every write succeeded.
bool SendImage(const EEPromDatDefs::Image& image, const SendChoice& choice);

}  // namespace EepromPageSend
