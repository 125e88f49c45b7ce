/*
 * Runs the adaptor's request and answer exchanges as blocking calls that still let window events
 * run. Each sends its bytes over the shared line, sits in waitFor until enough bytes are waiting
 * or the limit has passed, then takes the answer and turns it into an outcome. The read-back and
 * every write try empty the receive buffer first, so that a late byte from an earlier exchange is
 * not taken for their answer.
 */
#include "adaptorsetup/SetupExchanges.h"

#include <QElapsedTimer>
#include <algorithm>

#include "adaptorsetup/SerialLine.h"
#include "adaptorsetup/SetupBytes.h"
#include "platform/EventWait.h"

namespace adaptor {

namespace {
// Longest stretch between two polls; a reply that arrives wakes the wait at once all the same.
constexpr int kPollStepMs = 20;
constexpr int kWriteTries = 3;
}  // namespace

SetupExchanges::SetupExchanges(SerialLine& line, ExchangeTiming timing) : line_(line), timing_(timing) {}

void SetupExchanges::pause(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= ms) platform::PumpEvents(int(std::min<qint64>(kPollStepMs, ms - clock.elapsed() + 1)));
}

bool SetupExchanges::waitFor(int count, int limitMs, const PollReport& eachPoll) {
    QElapsedTimer clock;
    clock.start();
    // The count is tested after the events have run and before the clock is read again, so an
    // answer that arrives in the last slice still counts. The progress report is made even when
    // the answer is already waiting.
    do {
        const qint64 elapsed = clock.elapsed();
        if (elapsed > limitMs) return false;
        if (eachPoll) eachPoll();
        // The extra 1 carries the last slice past the limit: at 2990 of 3000 ms it is 11, and at
        // exactly 3000 it is 1.
        const int untilLate = int(limitMs - elapsed + 1);
        platform::PumpEvents(std::min(kPollStepMs, untilLate), [&] { return line_.inBufferCount() >= count; });
    } while (line_.inBufferCount() < count);
    return true;
}

// Repeats because more bytes can come in between a count and the take.
void SetupExchanges::discardWaiting() {
    while (line_.inBufferCount() > 0) line_.input(line_.inBufferCount());
}

ProbeOutcome SetupExchanges::probe(const PollReport& eachPoll) {
    pause(timing_.probePauseMs);
    line_.output(command::kProbe);
    if (!waitFor(1, timing_.probeWaitMs, eachPoll)) return ProbeOutcome::Silence;
    const QByteArray answer = line_.input(1);
    // The count and the take are separate looks at the line, and at(0) needs a byte, so an empty
    // take is treated as silence.
    if (answer.isEmpty()) return ProbeOutcome::Silence;
    return std::uint8_t(answer.at(0)) == kAcknowledge ? ProbeOutcome::Present : ProbeOutcome::WrongAnswer;
}

std::optional<SettingBytes> SetupExchanges::readBack() {
    discardWaiting();
    line_.output(command::kReadSettings);
    if (!waitFor(3, timing_.readWaitMs, {})) return std::nullopt;
    const QByteArray answer = line_.input(3);
    if (answer.size() < 3) return std::nullopt;
    return SettingBytes{std::uint8_t(answer.at(0)), std::uint8_t(answer.at(1)), std::uint8_t(answer.at(2))};
}

WriteOutcome SetupExchanges::write(std::uint8_t command, const std::function<std::uint8_t()>& composeValue,
                                   const PollReport& eachPoll, const std::function<void()>& onRefusedTry) {
    // Only a wrong answer leads to another try; a failed send or silence returns at once. With the
    // default timing three slow refusals can take about 9 s.
    for (int attempt = 0; attempt < kWriteTries; ++attempt) {
        discardWaiting();
        // A line that takes no bytes would otherwise look like a silent adaptor, which the window
        // reports as a setting in force: report the failure instead.
        if (!line_.output(command) || !line_.output(composeValue())) return WriteOutcome::LineFailed;
        if (!waitFor(1, timing_.writeWaitMs, eachPoll)) return WriteOutcome::Silent;
        const QByteArray answer = line_.input(1);
        if (answer.isEmpty()) return WriteOutcome::Silent;
        if (std::uint8_t(answer.at(0)) == kAcknowledge) return WriteOutcome::Taken;
        // Runs after the third refusal too, and before the value is composed for the next try.
        if (onRefusedTry) onRefusedTry();
    }
    return WriteOutcome::Refused;
}

StoreOutcome SetupExchanges::store(const PollReport& eachPoll) {
    line_.output(command::kStore);
    if (!waitFor(1, timing_.storeWaitMs, eachPoll)) return StoreOutcome::TimedOut;
    const QByteArray answer = line_.input(1);
    if (answer.isEmpty()) return StoreOutcome::TimedOut;
    return std::uint8_t(answer.at(0)) == kAcknowledge ? StoreOutcome::Stored : StoreOutcome::NotStored;
}

}  // namespace adaptor
