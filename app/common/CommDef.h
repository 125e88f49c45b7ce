#pragma once
#include <QString>
#include <array>
#include <cstdint>

// Shared state of the transports and the request/reply exchange. Written by the exchange, the
// reply decoder, the stream processors and the link windows; read by the request builders and
// the pages.
namespace CommDef {

// --- Streams partly received (the stream processors continue them) ---
extern bool BlockInProgress;
extern bool EEBlockInProgress;
extern bool ToolFileInProgress;
extern bool ToolLogInProgress;
extern std::int16_t ToolLogLastSeq;  // sequence number of the last "LOGG" chunk taken

// --- Transport ---
extern bool CommsPanelActive;  // a link window holds its link
// 1: serial IrDA dongle through the IrDA link window; any other value: the serial link window
// (2 for the USB IrDA adaptor and the modem, 3 after a stored USB IrDA choice, 0 off-line).
extern std::int16_t LinkMode;
extern std::int16_t ConnectChan;  // COM port number of the link, 1 to 30

// --- Comms settings ---
inline constexpr std::int16_t kDefaultInterByteGap = 50;
inline constexpr std::int16_t kDefaultBlockInterByteGap = 400;
inline constexpr std::int16_t kDefaultCommsRetries = 3;
inline constexpr std::int16_t kDefaultCommsTimeout = 300;
extern std::int16_t InterByteGap;       // ms
extern std::int16_t BlockInterByteGap;  // ms
extern std::int16_t CommsRetries;       // transmissions per request
extern std::int16_t CommsTimeout;       // reply wait, in 20 ms steps

extern bool SpoolActive;  // the event monitor is spooling live status
// Reply flag: raised by the decoder (and a "LOGG" header) only while an exchange waits for an
// answer, cleared by whoever waits for it.
extern bool datawaiting;
extern bool CommsBusy;  // a page's multi-request transfer is running

// --- Reply buffers (written only by the reply decoder) ---
extern std::int32_t ReplyWord;                     // byte 8 + 256 x byte 9 (function 0x01)
extern std::array<std::uint8_t, 2> ReplyWordBytes;  // bytes 8, 9
extern std::array<std::uint8_t, 3> ReplyData;       // bytes 8-10
extern std::array<std::uint8_t, 4> ReplyData4;      // bytes 7-10
extern std::array<std::uint8_t, 5> ReplyBytes;      // bytes 6-10, every accepted reply
extern std::array<std::uint8_t, 27> PredefBlock;    // bytes 7-33 of a 0xE1 reply
// The function code echoed by the reply that last raised datawaiting; -1 when the flag was
// raised by something else (a "LOGG" header). The exchange uses it to tell a late reply to an
// earlier request from the answer it waits for.
extern int ReplyEchoFunction;

extern std::int32_t PacketsSent;

// --- Modem and IrDA status ---
extern QString DialString;
extern bool ModemOK;
extern QString IrDAStatusText;

// --- Connection choice (set by the log-in) ---
// Index of the chosen connection: 0 off-line review, 1 serial IrDA, 2 modem, 3 USB IrDA.
extern std::int16_t ConnectMode;
extern bool UsbIrdaMode;  // transport 2 is the USB IrDA adaptor rather than a modem

// --- Setting tool transfers ---
extern bool ToolChunkAck;      // "P-OK " received
extern bool ToolProgramDone;   // "P-END" received
extern bool ToolProgramError;  // "P-ERR" received
extern std::int16_t ToolExpectedLength;  // data bytes per "LOGG" chunk (set by the explorer)
inline constexpr int kToolLogStageSize = 541;
extern std::array<std::uint8_t, kToolLogStageSize> ToolLogStage;
extern std::int16_t ToolLogCount;
inline constexpr int kToolReceiveBufferSize = 32541;
extern std::array<std::uint8_t, kToolReceiveBufferSize> ToolReceiveBuffer;
extern std::int16_t ToolReceiveTotal;
extern bool ToolDLReceived;

void reset();

}  // namespace CommDef
