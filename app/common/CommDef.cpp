/*
 * Defines the one set of variables through which the transports, the reply decoder and the pages
 * share their state. Each start value here is assigned again by reset(), so a new variable needs a
 * line in both places or its old value outlives a reset. The variables are plain and unlocked, so
 * use from several threads needs its own synchronisation.
 */
#include "app/common/CommDef.h"

namespace CommDef {

bool BlockInProgress = false;
bool EEBlockInProgress = false;
bool ToolFileInProgress = false;
bool ToolLogInProgress = false;
std::int16_t ToolLogLastSeq = 0;
bool CommsPanelActive = false;
std::int16_t LinkMode = 0;
// Starts at 1 because port numbers begin there.
std::int16_t ConnectChan = 1;
std::int16_t InterByteGap = kDefaultInterByteGap;
std::int16_t BlockInterByteGap = kDefaultBlockInterByteGap;
std::int16_t CommsRetries = kDefaultCommsRetries;
// 300 steps of 20 ms make a reply wait of 6 s.
std::int16_t CommsTimeout = kDefaultCommsTimeout;
bool SpoolActive = false;
bool datawaiting = false;
bool CommsBusy = false;
std::int32_t ReplyWord = 0;
std::array<std::uint8_t, 2> ReplyWordBytes{};
std::array<std::uint8_t, 3> ReplyData{};
std::array<std::uint8_t, 4> ReplyData4{};
std::array<std::uint8_t, 5> ReplyBytes{};
std::array<std::uint8_t, 27> PredefBlock{};
// Starts at -1 because 0 could be read as an echoed function code.
int ReplyEchoFunction = -1;
std::int32_t PacketsSent = 0;
QString DialString;
bool ModemOK = false;
QString IrDAStatusText;
std::int16_t ConnectMode = 0;
bool UsbIrdaMode = false;
bool ToolChunkAck = false;
bool ToolProgramDone = false;
bool ToolProgramError = false;
std::int16_t ToolExpectedLength = 0;
std::array<std::uint8_t, kToolLogStageSize> ToolLogStage{};
std::int16_t ToolLogCount = 0;
std::array<std::uint8_t, kToolReceiveBufferSize> ToolReceiveBuffer{};
// A full buffer of 32541 bytes still fits this 16-bit count, whose largest value is 32767.
std::int16_t ToolReceiveTotal = 0;
bool ToolDLReceived = false;

// The comms settings return to their defaults as well, so chosen values must be applied again
// afterwards.
void reset() {
    BlockInProgress = EEBlockInProgress = ToolFileInProgress = ToolLogInProgress = false;
    ToolLogLastSeq = 0;
    CommsPanelActive = false;
    LinkMode = 0;
    ConnectChan = 1;
    InterByteGap = kDefaultInterByteGap;
    BlockInterByteGap = kDefaultBlockInterByteGap;
    CommsRetries = kDefaultCommsRetries;
    CommsTimeout = kDefaultCommsTimeout;
    SpoolActive = datawaiting = CommsBusy = false;
    ReplyWord = 0;
    ReplyWordBytes = {};
    ReplyData = {};
    ReplyData4 = {};
    ReplyBytes = {};
    PredefBlock = {};
    ReplyEchoFunction = -1;
    PacketsSent = 0;
    DialString.clear();
    ModemOK = false;
    IrDAStatusText.clear();
    ConnectMode = 0;
    UsbIrdaMode = false;
    ToolChunkAck = ToolProgramDone = ToolProgramError = false;
    ToolExpectedLength = 0;
    ToolLogStage = {};
    ToolLogCount = 0;
    ToolReceiveBuffer = {};
    ToolReceiveTotal = 0;
    ToolDLReceived = false;
}

}  // namespace CommDef
