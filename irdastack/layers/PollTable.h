#pragma once
// The worker runs the stack cooperatively: each pass calls the registered poll functions in
// slot order (IrLAP, the IrLAP timer, the software timers, the application channel).
#include <array>

namespace irda {

using PollFunction = void (*)();

struct PollTable {
    static constexpr int kSlots = 5;
    std::array<PollFunction, kSlots> entries{};  // empty slots are null (not "slots": a Qt keyword)
    bool stackInitialised = false;
};

namespace StackPolls {
extern PollTable table;
void reset();  // empties the table and clears the stack-initialised flag
}  // namespace StackPolls

// Puts the function in the first empty slot: 1, or 0 when all slots are taken.
int RegisterPoll(PollFunction poll);
// Calls every registered poll in slot order.
void RunPolls();

}  // namespace irda
