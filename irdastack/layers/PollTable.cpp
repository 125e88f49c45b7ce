/*
 * Keeps poll functions in a fixed table, filled from the first empty slot.
 */
#include "layers/PollTable.h"

namespace irda {

namespace StackPolls {
PollTable table;

void reset() { table = PollTable{}; }
}  // namespace StackPolls

int RegisterPoll(PollFunction poll) {
    for (PollFunction& slot : StackPolls::table.entries) {
        // Duplicates are not looked for: a function registered twice runs twice per pass.
        if (!slot) {
            slot = poll;
            return 1;
        }
    }
    return 0;
}

void RunPolls() {
    for (PollFunction poll : StackPolls::table.entries) {
        if (poll) poll();
    }
}

}  // namespace irda
