#include "app/pages/settingtool/ToolTransfers.h"

#include <QFileInfo>
#include <span>

#include "app/common/CommDef.h"
#include "app/common/EEPromDatDefs.h"
#include "app/comms/LinkGate.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CommsLinks.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/StreamProcessors.h"
#include "app/pages/settingtool/ToolDatalogData.h"
#include "app/session/UserFile.h"
#include "platform/EventWait.h"

using namespace CommDef;

namespace ToolTransfers {

namespace {

Timings& current() {
    static Timings t;
    return t;
}

void pause(int ms) { CoreExchange::StepMs(ms); }

void turn(const std::function<bool()>& wakeWhen) { CoreExchange::StepMs(current().turnMs, wakeWhen); }

CommFuncs::Byte byteOf(int value, int n) { return CommFuncs::Byte((value >> (8 * n)) & 0xFF); }

int blockEnd(int n, bool big) { return ToolDatalogData::ChunkOffset(n) + ToolDatalogData::ChunkLength(n, big); }

bool blockStored(int n, bool big) { return ToolDLReceived && ToolReceiveTotal == blockEnd(n, big); }

// Waits for block n: the flag raised with the received total at the block's end. A flag raised
// by anything else (the end-of-transfer chunk of a late repeat, which stores nothing) is cleared
// and the wait goes on.
bool waitForBlock(int n, bool big) {
    const int end = blockEnd(n, big);
    for (int i = 0; i < current().waitTurns; ++i) {
        if (ToolDLReceived) {
            ToolDLReceived = false;
            if (ToolReceiveTotal == end) return true;
        }
        turn([] { return ToolDLReceived; });
    }
    return false;
}

// Empties the receive path after a chunk that did not come whole.
void resetReceive(const SerialHooks& serial) {
    if (serial.resetCommsBuffers) serial.resetCommsBuffers();
    CommsLinks::DropBrokenMessages();
}

QByteArray receivedBytes(int length) {
    return QByteArray(reinterpret_cast<const char*>(ToolReceiveBuffer.data()), std::min(length, kToolReceiveBufferSize));
}

}  // namespace

Timings& timings() { return current(); }
void resetTimings() { current() = Timings{}; }

bool WaitForFlag(bool& flag, int turns) {
    for (int i = 0; i < turns; ++i) {
        if (flag) {
            flag = false;
            return true;
        }
        turn([&flag] { return flag; });
    }
    return false;
}

ConfigurationFetch WaitForConfiguration(int turns) {
    using EEPromDatDefs::ToolEEReceived;
    using EEPromDatDefs::ToolEERefused;
    for (int i = 0; i < turns && !ToolEEReceived && !ToolEERefused; ++i)
        turn([] { return ToolEEReceived || ToolEERefused; });
    const ConfigurationFetch fetch = ToolEEReceived ? ConfigurationFetch::Taken
                                     : ToolEERefused ? ConfigurationFetch::Refused
                                                     : ConfigurationFetch::NotArrived;
    ToolEEReceived = ToolEERefused = false;
    if (fetch != ConfigurationFetch::Taken) {
        // Nothing of this transfer comes into memory later.
        ForgetToolConfiguration();
        CommsLinks::DropBrokenMessages();
    }
    return fetch;
}

QString ConfigurationNotSavedText() {
    return QStringLiteral("Error saving file: the configuration from the Setting Tool did not arrive whole. Nothing was saved.");
}

DatalogFetch GetDLFromST(int fileNumber, const SerialHooks& serial, const Progress& progress,
                         const std::function<std::optional<bool>(const QByteArray&)>& blockOneArrived) {
    DatalogFetch fetch;
    int value = 0;
    int maximum = ToolDatalogData::LayoutOf(false).lastBlock * 2;
    const auto advance = [&] {
        value += 2;
        if (progress) progress(std::min(value, maximum), maximum);
    };
    const auto fail = [&](const QString& message) {
        ToolDLReceived = false;
        ToolReceiveTotal = 0;
        fetch.message = message;
        return fetch;
    };

    resetReceive(serial);
    ToolExpectedLength = ToolDatalogData::kFirstBlockLength;
    ToolReceiveTotal = 0;
    ToolDLReceived = false;
    if (!CommFuncs::ExtractToolDatalog(CommFuncs::Integer(fileNumber), 1))
        return fail(QStringLiteral("Error getting block 1"));
    advance();
    if (!waitForBlock(1, false)) return fail(QStringLiteral("Timeout getting block 1"));
    const std::optional<bool> big = blockOneArrived(receivedBytes(ToolDatalogData::kFirstBlockLength));
    if (!big) return fail(QString());
    fetch.big = *big;
    const ToolDatalogData::Layout layout = ToolDatalogData::LayoutOf(fetch.big);
    maximum = layout.lastBlock * 2;

    for (int n = 2; n <= layout.lastBlock; ++n) {
        advance();
        pause(current().blockPauseMs);
        ToolExpectedLength = std::int16_t(ToolDatalogData::ChunkLength(n, fetch.big));
        bool received = false;
        for (int attempt = 1; attempt <= 3 && !received; ++attempt) {
            // Whatever came since the last block (a late chunk) is not this block: the block is
            // stored where it belongs, and a reply flag that such a chunk raised is no answer.
            ToolDLReceived = false;
            ToolReceiveTotal = std::int16_t(ToolDatalogData::ChunkOffset(n));
            if (!ToolLogInProgress) datawaiting = false;
            // The chunk's header answers the request. When the tool's end-of-transfer chunk came
            // in the same read as the last block, it lowered that answer again before the wait
            // saw it: the block stored is the answer then.
            const bool answered = CommFuncs::ExtractToolDatalog(CommFuncs::Integer(fileNumber), CommFuncs::Integer(n));
            if (!answered && !blockStored(n, fetch.big))
                return fail(QStringLiteral("Error getting block ") + QString::number(n));
            received = waitForBlock(n, fetch.big);
            if (!received) resetReceive(serial);
        }
        if (!received) return fail(QStringLiteral("Timeout getting block ") + QString::number(n));
    }
    // The tool ends the transfer with a chunk that repeats the last number; take it here, so
    // that it does not meet the requests that follow. A tool that sends none costs the wait.
    ToolDLReceived = false;
    WaitForFlag(ToolDLReceived, current().waitTurns);

    fetch.received = receivedBytes(ToolDatalogData::ChunkOffset(layout.lastBlock) + layout.lastLength);
    ToolReceiveTotal = 0;
    fetch.ok = true;
    return fetch;
}

QString NotAProgramReason(const QString& path, const QByteArray& bytes) {
    const QFileInfo file(path);
    const QString suffix = file.suffix().toLower();
    const QString upgrade = QStringLiteral("a Tazmek ZR Upgrade file (*.zr, *.zrp)");
    if (suffix != QLatin1String("zr") && suffix != QLatin1String("zrp"))
        return QStringLiteral("Error - ") + file.fileName() + QStringLiteral(" is not ") + upgrade +
               QStringLiteral("; nothing was sent");
    if (UserDefs::IsUserFile(path, bytes))
        return QStringLiteral("Error - ") + file.fileName() + QStringLiteral(" is the program's user file, not ") + upgrade +
               QStringLiteral("; nothing was sent");
    return {};
}

ProgramResult SendProgramFileToTool(const QByteArray& file, const SerialHooks& serial, const Progress& progress) {
    ToolChunkAck = false;
    ToolProgramDone = false;
    ToolProgramError = false;
    const int n = int(file.size());
    if (n > kLargestProgram) return ProgramResult::TooLong;
    if (!CommFuncs::StartToolProgramLoad(byteOf(n, 0), byteOf(n, 1), byteOf(n, 2))) return ProgramResult::NotAccepted;

    int offset = 1;
    for (int position = 0; position < n; position += kProgramChunk, offset += kProgramChunk) {
        // Each chunk passes the gate: over a lost link the transfer ends at the chunk that met it.
        if (!LinkGate::Pass()) return ProgramResult::NoAnswer;
        CommFuncs::SendProgHeader(byteOf(offset, 0), byteOf(offset, 1), byteOf(offset, 2));
        const QByteArray chunk = file.mid(position, kProgramChunk);
        if (progress) progress(std::min(offset, n), n);
        platform::PumpEvents(0);
        if (!serial.writeRaw || !serial.writeRaw(chunk)) return ProgramResult::WriteFailed;

        const auto answered = [] { return ToolChunkAck || ToolProgramDone || ToolProgramError; };
        int turns = 0;
        while (!answered() && turns++ < current().answerTurns) turn(answered);
        if (ToolChunkAck) {
            ToolChunkAck = false;
            continue;
        }
        if (ToolProgramDone) {
            if (progress) progress(n, n);
            return ProgramResult::Stored;
        }
        if (ToolProgramError) return ProgramResult::ToolError;
        return ProgramResult::NoAnswer;
    }
    return ProgramResult::AllAcked;
}

}  // namespace ToolTransfers
