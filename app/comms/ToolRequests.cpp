// Requests to the hand-held setting tool ("PC2ST", sent with STfunc).
#include <algorithm>
#include <span>

#include "app/common/CommDef.h"
#include "app/comms/CommFuncs.h"
#include "app/comms/CoreExchange.h"
#include "app/comms/Frames.h"
#include "app/comms/StreamProcessors.h"
#include "app/common/OptionDefs.h"

namespace CommFuncs {

namespace {

constexpr Byte kExtractToolEeprom = 0x01;
constexpr Byte kExtractToolDatalog = 0x03;
constexpr Byte kUploadEepromToTool = 0x05;
constexpr Byte kStartProgramLoad = 0x06;
constexpr Byte kReadToolFormat = 0x70;
constexpr Byte kReadToolDataTable = 0x71;
constexpr Byte kReadToolProgramFlag = 0x72;
constexpr Byte kReadToolVersion = 0x0B;

// Reply bytes 7-10 (ReplyBytes 1-4): the four characters or data bytes of most tool replies.
std::span<const std::uint8_t> replyBytes7to10() { return std::span<const std::uint8_t>(CommDef::ReplyBytes).subspan(1, 4); }

// Integer arguments travel as their low byte.
Byte low(Integer v) { return static_cast<Byte>(static_cast<std::uint16_t>(v) & 0xFFu); }

}  // namespace

bool SendToolCommand(Integer function, Byte value) {
    FuncRequest r = MakeRequest(low(function), 0, value);
    return STfunc(r);
}

bool ExtractToolEeprom(Integer slot) {
    // The answer's version and the "FILE" stream's image go into memory together, whichever
    // comes last (the stream may come in the same read as the answer), and only when both came.
    AwaitToolConfiguration();
    FuncRequest r = MakeRequest(kExtractToolEeprom, low(slot));
    if (!STfunc(r)) {
        ForgetToolConfiguration();
        return false;
    }
    ToolConfigurationAnswered(detail::charsOf(replyBytes7to10()));
    return true;
}

bool ExtractToolDatalog(Integer file, Integer block) {
    FuncRequest r = MakeRequest(kExtractToolDatalog, low(file), low(block));
    return STfunc(r);
}

bool UploadEepromToTool(Byte slot) {
    FuncRequest r = MakeRequest(kUploadEepromToTool, slot);
    if (!STfunc(r)) return false;
    return CommDef::ReplyBytes[1] == slot;
}

bool StartToolProgramLoad(Byte b7, Byte b8, Byte b9) {
    FuncRequest r = MakeRequest(kStartProgramLoad, 0, b7, b8, b9);
    if (!STfunc(r)) return false;
    // The tool accepts the download by answering zeros in reply bytes 7-9.
    return CommDef::ReplyBytes[1] == 0 && CommDef::ReplyBytes[2] == 0 && CommDef::ReplyBytes[3] == 0;
}

bool ReadToolFormat() {
    FuncRequest r = MakeRequest(kReadToolFormat);
    if (!STfunc(r)) return false;
    OptionDefs::ToolFormat = CommDef::ReplyBytes[2];
    OptionDefs::ToolStatus = CommDef::ReplyBytes[3];
    return true;
}

bool ReadToolDataTable() {
    FuncRequest r = MakeRequest(kReadToolDataTable);
    if (!STfunc(r)) return false;
    // Reply byte 9 carries nothing the program uses.
    OptionDefs::ToolConfigSlots = CommDef::ReplyBytes[1];
    OptionDefs::ToolConfigSlotsHigh = CommDef::ReplyBytes[2];
    OptionDefs::ToolDatalogSlots = CommDef::ReplyBytes[4];
    return true;
}

bool ReadToolProgramFlag() {
    FuncRequest r = MakeRequest(kReadToolProgramFlag);
    if (!STfunc(r)) return false;
    const auto bytes = replyBytes7to10();
    const bool loaded = std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; });
    OptionDefs::ToolProgramLoaded = loaded ? 1 : 0;
    return true;
}

bool ReadToolVersion() {
    FuncRequest r = MakeRequest(kReadToolVersion);
    if (!STfunc(r)) return false;
    OptionDefs::ToolVersion = detail::charsOf(replyBytes7to10());
    return true;
}

void SendProgHeader(Byte b4, Byte b5, Byte b6) {
    ProgFrame frame{};
    frame[4] = b4;
    frame[5] = b5;
    frame[6] = b6;
    SendProgFrame(frame);
}

}  // namespace CommFuncs
