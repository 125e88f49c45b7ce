#pragma once
// Numbers of the link layer: states, events, request results, frame codes and times.
#include <cstdint>

namespace irda {

enum class LapState : std::uint8_t {
    Ndm = 0,               // normal disconnected mode
    ConnectAccepted = 1,   // SNRM answered, UA going out
    Discovering = 2,
    Connecting = 3,        // SNRM sent, waiting for UA
    NrmSecondary = 4,
    SecondaryClosing = 5,
    NrmPrimary = 6,
    PrimaryClosing = 7,
};

// Events dispatched to the state handlers. Received frames are classified into 2-10, 13 and 15
// (kNone for frames that are ignored); the others come from the framer and the IrLAP timer.
// The handlers switch over every event without a default, so the compiler names any event a
// handler forgets.
enum class LapEvent : std::uint8_t {
    kNone = 0,
    kWaitOver = 1,  // the IrLAP timer ran out
    kSnrmForUs = 2,
    kXidCommand = 3,  // another station discovers
    kIResponse = 4,
    kSResponse = 5,
    kUResponse = 6,
    kICommand = 7,
    kSCommand = 8,
    kUCommand = 9,
    kXidResponse = 10,  // an answer to our discovery
    kFrameSent = 11,
    kRxActivity = 12,
    kUaForUs = 13,
    kNoFirstResponse = 14,  // the timer ran out during first-response wait
    kTestCommand = 15,
};
inline constexpr int kLapEventCount = 16;

// The event's name for log lines and test messages ("FrameSent"); "?" for a value outside the
// enumeration.
const char* LapEventName(LapEvent event);

// Results of the requests IrLAP offers the upper layers.
inline constexpr int kLapAccepted = 2;
inline constexpr int kLapNotConnected = 4;
inline constexpr int kLapRefused = 5;

// Addresses.
inline constexpr std::uint8_t kBroadcastConnection = 0xFE;  // filter in NDM; 0xFF with the C/R bit
inline constexpr std::uint8_t kCrBit = 0x01;                // set in frames the primary sends
inline constexpr std::uint32_t kBroadcastDevice = 0xFFFFFFFF;

// Control bytes, poll/final bit included.
inline constexpr std::uint8_t kPfBit = 0x10;
inline constexpr std::uint8_t kCtrlSnrm = 0x93;
inline constexpr std::uint8_t kCtrlUa = 0x73;
inline constexpr std::uint8_t kCtrlDisc = 0x53;  // DISC as a command, RD as a response
inline constexpr std::uint8_t kCtrlFrmr = 0x97;
inline constexpr std::uint8_t kCtrlTest = 0xF3;
inline constexpr std::uint8_t kCtrlXidCommand = 0x3F;
inline constexpr std::uint8_t kCtrlXidResponse = 0xBF;
inline constexpr std::uint8_t kXidFormat = 0x01;

// Codes of SendSupervisory (the poll/final bit is added, and N(r) for S-frames).
inline constexpr std::uint8_t kCodeRr = 0x01;
inline constexpr std::uint8_t kCodeDisc = 0x43;
inline constexpr std::uint8_t kCodeUa = 0x63;

// Times, ms.
inline constexpr std::uint32_t kMediaBusyMs = 590;
inline constexpr std::uint32_t kSlotMs = 55;
inline constexpr std::uint32_t kUaWaitMs = 500;
inline constexpr std::uint32_t kResponseWaitMs = 500;
inline constexpr std::uint32_t kFirstPollWaitMs = 1500;
inline constexpr std::uint32_t kSecondaryCloseMs = 3000;
inline constexpr std::uint32_t kIdlePauseMs = 460;

inline constexpr int kMaxRequestAttempts = 2;  // discoveries or connects before a quiet medium
inline constexpr std::uint8_t kMaxRetries = 4;
inline constexpr std::uint8_t kIdlePollsBeforePause = 10;
inline constexpr std::uint8_t kNoSlot = 0xFF;  // slot number of the final XID; "none seen"
inline constexpr std::uint8_t kSlotsSent = 6;  // XID commands before the final one
inline constexpr std::uint8_t kNoThreshold = 0xFF;

}  // namespace irda
