#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The setting tool's bulk transfers as the explorer runs them: a datalog fetched block by block
// ("LOGG" chunks) and a program or language file sent in 512-byte chunks ("PROG" frames answered
// "P-OK ", "P-END" or "P-ERR"). They talk through the setting-tool requests and wait for the
// stream flags that the serial link's receive path raises, with window events running; the
// window's part (dialogs, status line, progress bar) is left to the caller.
namespace ToolTransfers {

// The waits, settable for tests.
struct Timings {
    int waitTurns = 250;      // turns of turnMs waiting for a stream (5 s)
    int turnMs = 20;
    int blockPauseMs = 400;   // pause before each datalog block after the first
    int recordPauseMs = 250;  // pause after a configuration record (tools not of the "B" kind)
    int answerTurns = 500;    // turns waiting for the answer to a program chunk (10 s)
    int formatTries = 3;      // tries of the request that puts the tool's format back
};
Timings& timings();
void resetTimings();

// What the transfers need of the serial link window: raw writes on its port (the configuration
// record and the program chunks) and the emptying of its receive buffers.
struct SerialHooks {
    std::function<bool(const QByteArray&)> writeRaw;
    std::function<void()> resetCommsBuffers;
};

// The progress bar: its value and maximum.
using Progress = std::function<void(int value, int maximum)>;

// Looks at the flag, then waits one turn letting events run, at most `turns` times; true (and
// the flag cleared) as soon as it is raised.
bool WaitForFlag(bool& flag, int turns);

// --- Configuration ---

enum class ConfigurationFetch { Taken, Refused, NotArrived };
// Waits for the "FILE" stream that follows ExtractToolEeprom: Taken once its configuration is in
// memory (EEPROMImage with ImageSoftwareVersion), Refused at once when its blocks did not check,
// NotArrived after `turns` turns without it (a lost link ends each turn at once). Unless taken,
// memory is as it was and stays so (a stream that comes later is not taken), and whatever of the
// stream came is dropped from the receive path, so the explorer's next command reads its reply
// at once.
ConfigurationFetch WaitForConfiguration(int turns);
// The one message of a configuration fetch that was not taken, however it failed (over a lost
// link the loss's own notice stands in for it).
QString ConfigurationNotSavedText();

// --- Datalog ---

struct DatalogFetch {
    bool ok = false;
    QString message;     // on failure: "Error getting block n" or "Timeout getting block n"
    QByteArray received;  // on success: block 1 and the datalog data, in order
    bool big = false;
};
// Fetches datalog file 1-4. After block 1 has come, `blockOneArrived` gets its bytes and
// returns the format (true = big) or nothing to stop the fetch (the .ucf beside the file could
// not be written). Every block is requested with the received total set to where it belongs,
// so a chunk that comes late, after its block was given up, cannot shift the blocks behind it;
// a block not received is asked for again up to three times, with the receive buffers emptied
// first. After the last block the tool's end-of-transfer chunk is waited for, so that the next
// request does not meet it.
DatalogFetch GetDLFromST(int fileNumber, const SerialHooks& serial, const Progress& progress,
                         const std::function<std::optional<bool>(const QByteArray&)>& blockOneArrived);

// --- Program and language files ---

inline constexpr int kProgramChunk = 512;
inline constexpr int kLargestProgram = 126976;

// Why a file chosen as a firmware upgrade is not one (empty when it may be sent). An upgrade
// ends in ".zr" or ".zrp"; the file's bytes carry no mark of their own, so that is all that is
// known of one. The program's user file ("userdat.zrp", or a copy of it under another name)
// shares the extension and is refused by its name or its content.
QString NotAProgramReason(const QString& path, const QByteArray& bytes);

enum class ProgramResult {
    Stored,        // "P-END"
    AllAcked,      // every chunk answered "P-OK ", no "P-END"
    ToolError,     // "P-ERR"
    NoAnswer,      // a chunk got no answer in time
    NotAccepted,   // the announcement (0x06) got no answer or the tool refused the length
    TooLong,       // the file does not fit the tool
    WriteFailed,   // the port took no chunk
};
// Announces the file's length, then sends it chunk by chunk, each behind its "PROG" header with
// its offset (1, 513, ...), waiting for each chunk's answer.
ProgramResult SendProgramFileToTool(const QByteArray& file, const SerialHooks& serial, const Progress& progress);

}  // namespace ToolTransfers
