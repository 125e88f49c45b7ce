#pragma once
#include <functional>
#include <initializer_list>

// Writes into the actuator's configuration memory go between the unprotect request (0x10) and the
// protect request (0x11). The protect request follows whatever the writes did, so a failed or
// refused write never leaves the memory open.
namespace EepromWrites {

// What the bracket saw: whether the actuator answered the unprotect request, and what the writes
// returned.
struct BracketResult {
    bool unprotectAnswered = false;
    bool written = false;
};

// Sends 0x10, runs writes with its answer (true: answered), sends 0x11 whatever happened, and
// reports both. A link lost at the unprotect request runs no writes. A caller whose writes must
// not go out after an unanswered unprotect returns false from them at once.
BracketResult WriteUnprotected(const std::function<bool(bool unprotectAnswered)>& writes);

// Sends 0x10, runs writes, sends 0x11, and returns what writes returned, for callers that try
// their writes whatever 0x10's answer: a refused unprotect shows in the writes that follow.
bool WithEepromUnprotected(const std::function<bool()>& writes);

// Tries every write in turn, whatever the one before it gave, and returns whether all took. Over
// a lost link nothing more is tried: the sequence ends at the write that met the loss.
bool TryEach(std::initializer_list<std::function<bool()>> writes);

}  // namespace EepromWrites
