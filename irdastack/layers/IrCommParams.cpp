// Building and reading IrCOMM's control parameters, and the line-settings word behind them.
#include "layers/IrCommParams.h"

#include "layers/IrComm.h"

namespace irda {

namespace {

constexpr std::uint32_t kOwnLines = LineBits::kDtr | LineBits::kRts;
constexpr std::uint32_t kPeerLines = LineBits::kCts | LineBits::kDsr | LineBits::kRi | LineBits::kCd;

// Bits of the DTE line-settings value.
constexpr std::uint8_t kDeltaDtr = 0x01;
constexpr std::uint8_t kDeltaRts = 0x02;
constexpr std::uint8_t kDteDtr = 0x04;
constexpr std::uint8_t kDteRts = 0x08;

LineSettings& Line() { return IrComm::client.line; }

std::uint32_t ServiceBits(std::uint8_t serviceType) {
    return std::uint32_t(serviceType & 0x0F) << LineBits::kServiceTypeShift;
}

// Sets the given bits of both words to `on`: what the peer tells us needs no sending back.
void SetBoth(std::uint32_t bits, bool on) {
    LineSettings& line = Line();
    if (on) {
        line.current |= bits;
        line.lastSent |= bits;
    } else {
        line.current &= ~bits;
        line.lastSent &= ~bits;
    }
}

void ReplaceBoth(std::uint32_t mask, std::uint32_t value) {
    LineSettings& line = Line();
    line.current = (line.current & ~mask) | value;
    line.lastSent = (line.lastSent & ~mask) | value;
}

// The peer's DTE lines, seen across the null-modem: its DTR is our DSR, RI and CD, its RTS
// our CTS.
void TakePeerDteLines(std::uint8_t value) {
    SetBoth(LineBits::kDsr | LineBits::kRi | LineBits::kCd, value & kDteDtr);
    SetBoth(LineBits::kCts, value & kDteRts);
}

// The peer's DCE lines: CTS, DSR, RI and CD in bits 4 to 7.
void TakePeerDceLines(std::uint8_t value) {
    const std::uint32_t lines = std::uint32_t(value >> 4) << 22;
    ReplaceBoth(kPeerLines, lines);
}

void TakeParameter(std::uint8_t pi, const std::uint8_t* pv, std::uint8_t pl) {
    IrCommClient& client = IrComm::client;
    const bool nineWire = Line().lastSent & LineBits::kNineWire;
    switch (pi) {
    case IrCommParam::kServiceType:
        if (pl >= 1) ReplaceBoth(LineBits::kServiceType, ServiceBits(pv[0]));
        break;
    case IrCommParam::kDteLines:
        if (nineWire && pl >= 1) TakePeerDteLines(pv[0]);
        break;
    case IrCommParam::kDceLines:
        if (nineWire && pl >= 1) TakePeerDceLines(pv[0]);
        break;
    case IrCommParam::kPollLines:
        if (!nineWire) break;
        client.pollPending = true;
        if (!client.controlInFlight) SendLineSettings();
        break;
    default:
        break;
    }
}

// Calls `take` for each triple of the list that lies wholly within it; a triple whose length
// runs past the end ends the walk. Returns early when `take` says so.
template <typename Take>
void ForEachParameter(const std::uint8_t* list, int length, Take take) {
    int at = 0;
    while (length - at >= 2) {
        const std::uint8_t pi = list[at];
        const std::uint8_t pl = list[at + 1];
        if (pl > length - at - 2) return;
        if (!take(pi, list + at + 2, pl)) return;
        at += 2 + pl;
    }
}

}  // namespace

void ResetLineSettings() {
    Line().current = LineBits::kInitial;
    Line().lastSent = 0;
}

int BuildControlParams(ControlParams& buffer) {
    IrCommClient& client = IrComm::client;
    LineSettings& line = Line();
    int at = 1;
    auto put = [&](std::uint8_t pi, std::uint8_t pv) {
        buffer[at] = pi;
        buffer[at + 1] = 1;
        buffer[at + 2] = pv;
        at += 3;
    };

    const std::uint32_t changed = line.lastSent ^ line.current;
    if (changed != 0 || client.pollPending) {
        if (changed & LineBits::kServiceType) {
            put(IrCommParam::kServiceType, std::uint8_t(line.current >> LineBits::kServiceTypeShift));
            line.lastSent = (line.lastSent & ~LineBits::kServiceType) | (line.current & LineBits::kServiceType);
        }
        if ((changed & kOwnLines) || client.pollPending) {
            if (line.current & LineBits::kNineWire) {
                // An answer to a poll states the lines as they are, not what changed.
                if (client.pollPending) client.noDelta = true;
                std::uint8_t value = 0;
                if (line.current & LineBits::kDtr) value |= kDteDtr;
                if (line.current & LineBits::kRts) value |= kDteRts;
                if (!client.noDelta) {
                    if (changed & LineBits::kDtr) value |= kDeltaDtr;
                    if (changed & LineBits::kRts) value |= kDeltaRts;
                }
                client.noDelta = false;
                put(IrCommParam::kDteLines, value);
                line.lastSent = (line.lastSent & ~kOwnLines) | (line.current & kOwnLines);
            } else {
                // Without the 9-wire service there are no lines to send.
                line.current &= ~kOwnLines;
            }
        }
    }
    buffer[0] = std::uint8_t(at - 1);
    return at;
}

void ParseControlParams(const std::uint8_t* list, int length) {
    if (length < 1) return;
    const int listLength = list[0];
    if (listLength == 0 || listLength > length - 1) return;
    ForEachParameter(list + 1, listLength, [](std::uint8_t pi, const std::uint8_t* pv, std::uint8_t pl) {
        TakeParameter(pi, pv, pl);
        return true;
    });
}

std::uint8_t FindServiceType(const std::uint8_t* list, int length) {
    std::uint8_t serviceType = 0;
    ForEachParameter(list, length, [&](std::uint8_t pi, const std::uint8_t* pv, std::uint8_t pl) {
        if (pi != IrCommParam::kServiceType || pl < 1) return true;
        serviceType = pv[0];
        return false;
    });
    return serviceType;
}

}  // namespace irda
