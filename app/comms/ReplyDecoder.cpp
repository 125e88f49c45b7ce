#include "app/comms/ReplyDecoder.h"

#include <algorithm>

#include "app/common/CommDef.h"
#include "app/comms/CommsLog.h"
#include "app/comms/FunctionCodes.h"
#include "app/comms/Frames.h"
#include "app/comms/ReplyWait.h"
#include "app/common/UtilityFuncs.h"
#include "platform/MsgBox.h"

namespace {

constexpr int kReplyLength = 12;
constexpr int kPredefLength = 34;  // an 0xE1 reply: bytes 7 to 33 are the predefined block
constexpr int kErrSubscript = 9;   // "subscript out of range"

// Fewer than 12 bytes cannot be proved by their checksum, so nothing of them is taken; the user
// is told as a trapped run-time fault of the decoder has always told them.
void shortReply() {
    platform::MsgBox(QStringLiteral("Error:") + QString::number(kErrSubscript) + QStringLiteral(" in ProcessInMsg"));
}

void raiseFlag(std::uint8_t function) {
    CommDef::datawaiting = true;
    CommDef::ReplyEchoFunction = function;
}

}  // namespace

void ProcessInMsg(const QByteArray& bbuffer, std::int16_t /*bytes*/, std::int16_t STorZO2, CommsLog& log,
                  LogLabels labels) {
    using namespace FunctionCodes;
    if (bbuffer.size() < kReplyLength) {
        shortReply();
        return;
    }
    const auto at = [&bbuffer](int i) { return static_cast<std::uint8_t>(bbuffer[i]); };

    // 1. The printable text of bytes 0 to 11.
    const QString printable = UtilityFuncs::Printable(QString::fromLatin1(bbuffer.left(kReplyLength)));

    // 2. Checksum of bytes 0 to 10 against byte 11.
    InMsg frame{};
    std::copy_n(bbuffer.constBegin(), kReplyLength, frame.begin());
    if (!VerifyChecksum(frame)) {
        log.AppendText(QStringLiteral("ZR response checksum error: ") + printable);
        return;
    }

    // 3. Status byte.
    if (at(5) != kReplyStatusGood) {
        log.AppendText(StatusText(at(5)) + printable);
        return;
    }

    // A whole reply that comes while no exchange waits answers a command that gave up: it is
    // nobody's. Logged and dropped, it takes no buffer and raises no flag, so the next command
    // goes out at once and reads its own answer.
    if (!ExchangeWait::Held()) {
        log.AppendText(QStringLiteral("Late reply dropped: function ") + UtilityFuncs::FormatHexByte(at(6)) +
                       QStringLiteral(", no command waiting"));
        return;
    }

    // 4. Every accepted reply: bytes 6 to 10.
    for (int i = 0; i < 5; ++i) CommDef::ReplyBytes[std::size_t(i)] = at(6 + i);

    // 5. Function code and sub-code.
    const std::uint8_t function = at(6);
    const std::uint8_t subCode = at(7);
    const Entry entry = Lookup(function, subCode, STorZO2, labels);

    switch (entry.outcome) {
    case Outcome::Dropped: return;
    case Outcome::FlagOnly: raiseFlag(function); return;
    case Outcome::Unknown:
        // 6. The unrecognised-reply path: the flag first, then the line.
        raiseFlag(function);
        log.AppendText(QStringLiteral("Unknown ZR response. Function = ") + UtilityFuncs::FormatHexByte(function) +
                       QStringLiteral(" (header, chksum and length OK): ") + printable);
        return;
    case Outcome::Named: break;
    }

    log.AppendText(entry.label);

    // The reply's data, in index order; the flag after the last data byte.
    switch (entry.route) {
    case Route::Nothing: break;
    case Route::ReplyData:
        for (int i = 0; i < 3; ++i) CommDef::ReplyData[i] = at(8 + i);
        break;
    case Route::ReplyData4:
        for (int i = 0; i < 4; ++i) CommDef::ReplyData4[i] = at(7 + i);
        break;
    case Route::ReplyWord:
        CommDef::ReplyWord = std::int32_t(at(8)) + 256 * std::int32_t(at(9));
        CommDef::ReplyWordBytes[0] = at(8);
        CommDef::ReplyWordBytes[1] = at(9);
        break;
    case Route::WordBytes:
        CommDef::ReplyWordBytes[0] = at(8);
        CommDef::ReplyWordBytes[1] = at(9);
        break;
    case Route::PredefBlock:
        // The buffer's own size decides, not the length the receive path counted.
        if (bbuffer.size() < kPredefLength) {
            log.AppendText(QStringLiteral("Predef block discarded - too short"));
            return;
        }
        for (int i = 0; i < int(CommDef::PredefBlock.size()); ++i) CommDef::PredefBlock[i] = at(7 + i);
        break;
    }
    raiseFlag(function);
}
