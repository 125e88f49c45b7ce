#pragma once
#include <QByteArray>
#include <cstdint>
#include <optional>

namespace sim {

// Faults a test arms on a simulated peer to see how the program copes with a bad line or a
// misbehaving device. A fault changes only what goes out on the line, never the peer's own
// state: a poke whose reply is spoiled has still been carried out, as on a real device whose
// answer is lost. "Next reply" faults are used up by the next 12-byte reply; the others say how
// long they last.
struct PeerFaults {
    // Requests received but not acted on (still logged): the next N, or every one while set.
    int silentRequests = 0;
    bool silentAlways = false;

    // The next reply goes out with its checksum byte one too high.
    bool badChecksumNextReply = false;
    // The next reply carries this status byte instead of its own. A peer that reports an error
    // sends no stream behind it.
    std::optional<std::uint8_t> statusNextReply;
    // The next reply has this byte (6: function echo, 7: parameter echo) one too high, with a
    // checksum that matches, as a peer answering something else would send it.
    std::optional<int> wrongEchoNextReply;

    // Every data block with this number (in "BLOCK", "EPROM" and "FILE" messages) goes out with
    // a spoiled CRC: once, or every time when badCrcAlways is set.
    std::optional<std::uint8_t> badCrcBlock;
    bool badCrcAlways = false;
    // The next data block with this number goes out numbered one higher, its CRC matching, as a
    // late block of another request would arrive.
    std::optional<std::uint8_t> misnumberedBlock;

    // Every output is written in chunks of this many bytes (0: whole).
    int splitSize = 0;
    // The next reply is held back and goes out in one write with whatever the peer sends next.
    bool mergeNextReply = false;
    // These bytes go out in front of the next reply, in the same write.
    QByteArray strayBeforeNextReply;
    // The next "BLOCK" stream of more blocks than this stops after this many.
    std::optional<int> stallBlockStreamAfter;

    // The beam breaks part way through what the peer sends beside its 12-byte replies (stream
    // messages, program answers): this many more of those bytes pass, the message under way is
    // cut there, and nothing the peer sends reaches the line again until the beam is back: at the
    // peer's next request, or, with breakLastsOneMessage set (a "SPOOL" run asks nothing), with
    // the peer's next message.
    std::optional<int> breakStreamAfter;
    bool breakLastsOneMessage = false;

    // The link pauses part way through what the peer sends, replies included (a link layer
    // recovering by itself): this many more bytes pass, then nothing reaches the line for
    // pauseMs, then the rest goes out, followed by whatever the peer sent meanwhile. The pause
    // ends on the peer's timer (PeerSim::timerFired; the actuator's timers include it), so it
    // needs a runner.
    std::optional<int> pauseOutputAfter;
    // The same pause counted in stream bytes only, as breakStreamAfter counts them: the replies
    // that go before pass uncounted, so a test arms it before the request that starts the
    // stream and the pause falls at that byte of the stream however many replies come first.
    std::optional<int> pauseStreamAfter;
    int pauseMs = 0;
};

}  // namespace sim
