/*
 * Answers the adaptor's set-up commands from a working copy of the settings, which reaches the
 * flash copy only through the store command. Each command passes the fault checks first, then
 * takes effect, and its reply goes through one function that sends it at once or queues it. Queued
 * replies leave in order when the timer fires.
 */
#include "sim/AdaptorSim.h"

#include <algorithm>

namespace sim {

namespace {
// Held as char so that the case labels equal frame.at(0) even where char is signed and these bytes
// are negative.
constexpr char kProbe = char(0xAC);
constexpr char kReadSettings = char(0xAD);
constexpr char kWriteHost = char(0xAE);
constexpr char kWriteDiscovery = char(0xAA);
constexpr char kWriteProtocol = char(0xAB);
constexpr char kStore = char(0xAF);
}  // namespace

AdaptorSim::AdaptorSim()
    : PeerSim({{QByteArray(1, kProbe), 1},
               {QByteArray(1, kReadSettings), 1},
               {QByteArray(1, kWriteHost), 2},
               {QByteArray(1, kWriteDiscovery), 2},
               {QByteArray(1, kWriteProtocol), 2},
               {QByteArray(1, kStore), 1}}) {}

void AdaptorSim::powerCycle() {
    settings_ = flash_;
    delayed_.clear();
}

void AdaptorSim::leaveInLine(const QByteArray& bytes) { sendMessage(bytes); }

void AdaptorSim::handleFrame(const QByteArray& frame) {
    // Tested before the switch, so a command answered wrongly changes neither the settings nor
    // flash.
    if (adaptorFaults_.wrongAlways || adaptorFaults_.wrongAnswers > 0) {
        if (adaptorFaults_.wrongAnswers > 0) --adaptorFaults_.wrongAnswers;
        answer(QByteArray(1, char(adaptorFaults_.wrongByte)));
        return;
    }
    // Called only by the write commands; the other frames have no second byte to read.
    const auto value = [&] { return std::uint8_t(frame.at(1)); };
    switch (frame.at(0)) {
    case kProbe:
        break;
    case kReadSettings: {
        QByteArray bytes;
        bytes.append(char(settings_.host)).append(char(settings_.discovery)).append(char(settings_.protocol));
        if (adaptorFaults_.shortReadBack) {
            // A length of 0 leaves the answer empty, and nothing is sent. The reset limits the
            // fault to one read-back.
            bytes.truncate(std::clamp(*adaptorFaults_.shortReadBack, 0, 3));
            adaptorFaults_.shortReadBack.reset();
        }
        answer(bytes);
        return;
    }
    case kWriteHost:
        settings_.host = value();
        break;
    case kWriteDiscovery:
        settings_.discovery = value();
        break;
    case kWriteProtocol:
        settings_.protocol = value();
        break;
    case kStore:
        flash_ = settings_;
        break;
    default:
        return;
    }
    answer(QByteArray(1, char(kAcknowledge)));
}

void AdaptorSim::answer(QByteArray bytes) {
    if (bytes.isEmpty()) return;
    if (adaptorFaults_.delayMs <= 0 && delayed_.empty()) {
        sendMessage(bytes);
        return;
    }
    // Answers keep their order: one behind a delayed answer waits for it.
    auto due = now() + std::chrono::milliseconds(std::max(adaptorFaults_.delayMs, 0));
    // If a reply is due at 500 ms and the delay is then set to 0, a command at 100 ms is still
    // answered at 500 ms.
    if (!delayed_.empty()) due = std::max(due, delayed_.back().first);
    delayed_.emplace_back(due, std::move(bytes));
}

std::optional<PeerSim::Clock::time_point> AdaptorSim::timerDue() const {
    if (delayed_.empty()) return std::nullopt;
    return delayed_.front().first;
}

void AdaptorSim::timerFired(Clock::time_point now) {
    // Due times never decrease along the queue, so checking the front is enough.
    while (!delayed_.empty() && delayed_.front().first <= now) {
        sendMessage(delayed_.front().second);
        delayed_.pop_front();
    }
}

}  // namespace sim
