#pragma once
#include <QByteArray>
#include <functional>

#include "app/comms/Frames.h"

// The request/reply exchange with the actuator and the setting tool. Every call runs on the
// user-interface thread and returns after its wait; replies and streams are handled inside the
// waits, whose steps let window events run.
namespace CoreExchange {

inline constexpr int kStepMs = 20;
inline constexpr int kToolReplySteps = 100;  // the setting tool's fixed reply wait

// One wait step: 20 ms with window events let run, ending early as soon as wakeWhen is true.
// Every wait for a reply or stream is made of these steps; each holds a ReplyWait.
void Step(const std::function<bool()>& wakeWhen = {});
// The same with a length of its own (the EEPROM block wait steps by InterByteGap).
void StepMs(int ms, const std::function<bool()>& wakeWhen = {});

}  // namespace CoreExchange

// One request to the actuator ("HHC02"), with retries. Writes header and checksum into the
// caller's request. True when a good reply arrived in time; its data is in the reply buffers.
bool ZRfunc(FuncRequest& request);
// The same to the setting tool ("PC2ST") with its fixed reply wait.
bool STfunc(FuncRequest& request);
// A complete frame prepared by the caller (header and checksum included), sent once.
bool SendBufferAndWait(const QByteArray& frame);
// The setting tool's program header, sent once without waiting.
bool SendProgFrame(ProgFrame& frame);
// Writes a frame on the active link, lights the transmit lamp and logs it as "Tx".
void TransmitFrame(const QByteArray& frame);
// Colours the serial link window's "TXD" and "RXD" lamps.
void SetTxRxLamps(bool tx, bool rx);
