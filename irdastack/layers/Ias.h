#pragma once
// The Information Access Service: a server on selector 0 that answers GetValueByClass for the
// stack's own classes, and a client on selector 1 that asks a peer's IAS on behalf of IrCOMM.
// Other IAS operations are not supported.
#include <array>
#include <cstdint>

#include "layers/IrLmp.h"

namespace irda {

struct IasAttribute {
    const std::uint8_t* name = nullptr;
    std::uint8_t nameLength = 0;
    const std::uint8_t* value = nullptr;  // encoded: value type byte first, big-endian
    std::uint8_t valueLength = 0;
};

struct IasClass {
    const std::uint8_t* name = nullptr;
    std::uint8_t nameLength = 0;
    std::uint8_t attributeCount = 0;
    const IasAttribute* attributes = nullptr;
};

// The IAS control byte and what it carries.
inline constexpr std::uint8_t kIasLast = 0x80;
inline constexpr std::uint8_t kIasAck = 0x40;
inline constexpr std::uint8_t kIasOpcodeMask = 0x3F;
inline constexpr std::uint8_t kIasGetValueByClass = 4;

// IAS return codes.
inline constexpr std::uint8_t kIasSuccess = 0x00;
inline constexpr std::uint8_t kIasNoSuchClass = 0x01;
inline constexpr std::uint8_t kIasNoSuchAttribute = 0x02;
inline constexpr std::uint8_t kIasUnsupported = 0xFF;

// Completion statuses of a query.
inline constexpr std::uint8_t kIasQueryDone = 0;
inline constexpr std::uint8_t kIasQueryFailed = 3;

struct IasQuery;
using IasQueryCallback = void (*)(IasQuery* query, std::uint8_t status);

// A GetValueByClass query, owned by the asking layer.
struct IasQuery {
    // Class name length, class name, attribute name length, attribute name.
    const std::uint8_t* request = nullptr;
    std::uint8_t requestLength = 0;
    // The reply: object identifier (2 bytes) then the encoded value, cut at the capacity.
    std::uint8_t* reply = nullptr;
    std::uint8_t replyCapacity = 0;
    std::uint8_t replyLength = 0;  // bytes stored
    std::uint16_t listLength = 0;
    std::uint8_t resultOffset = 0;  // 0 when done
    std::uint8_t returnCode = 0;
    bool truncated = false;
    IasQueryCallback callback = nullptr;  // kIasQueryDone or kIasQueryFailed
};

// Slots of the server's class table.
inline constexpr int kIasClassSlots = 3;
inline constexpr int kIasDeviceSlot = 0;
inline constexpr int kIasIrCommSlot = 1;

// Server parse states.
inline constexpr std::uint8_t kIasParseNone = 0;
inline constexpr std::uint8_t kIasParseNoClass = 1;
inline constexpr std::uint8_t kIasParseNoAttribute = 2;
inline constexpr std::uint8_t kIasParseFound = 3;
inline constexpr std::uint8_t kIasParseUnsupported = 0xFF;

namespace Ias {
struct State {
    std::array<const IasClass*, kIasClassSlots> classes{};
    // Server.
    LsapRecord server;
    std::uint8_t parseState = kIasParseNone;
    std::uint8_t opcode = 0;  // of the query in progress
    std::uint8_t classIndex = 0;
    const IasAttribute* attribute = nullptr;
    FrameDescriptor replyFrame;  // the server's replies (its connect answers go on server.ownFrame)
    std::array<std::uint8_t, 32> replyBuffer{};
    // Client.
    LsapRecord client;
    IasQuery* query = nullptr;  // the query in progress
    FrameDescriptor requestFrame;  // requests and continuations (the connect goes on client.ownFrame)
    std::array<std::uint8_t, 64> requestBuffer{};
    // The "IrDA:TinyTP:LsapSel" value of the IrCOMM class, with the selector in its last byte.
    std::array<std::uint8_t, 5> irCommLsapSelValue{};
};
extern State ias;
void reset();
}  // namespace Ias

// The IAS state, as the layer's own files reach it.
inline Ias::State& S() { return Ias::ias; }

// Stack start: clears IrLMP's and IAS's data, registers the server (selector 0) and then the
// client (selector 1) and installs the "Device" class.
void InitIas();

// The "IrDA:IrCOMM" class in slot 1, its "IrDA:TinyTP:LsapSel" value carrying `lsapSel`;
// installed by the IrCOMM client when it is set up and removed when it is released.
void InstallIrCommIasClass(std::uint8_t lsapSel);
void RemoveIrCommIasClass();

// Starts a query (at most one at a time): connects the client to the peer's IAS first when it
// is not connected, and sends the request on the connect confirm. Returns true when something
// was queued; false clears the query and no callback comes.
bool QueryIas(IasQuery* query);
// Sends the query in progress (GetValueByClass with the Last bit).
bool SendIasQuery();

// Endpoint callbacks.
void OnIasServerEvent(LsapRecord* lsap, const LsapEvent& event);
void OnIasClientEvent(LsapRecord* lsap, const LsapEvent& event);
// Parses a received request (control byte first) into the server's parse state.
void LookUpIasAttribute(const std::uint8_t* data, std::uint8_t length);

}  // namespace irda
