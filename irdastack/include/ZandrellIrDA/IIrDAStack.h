#pragma once
// The public interface of the ZandrellIrDA stack module: the creatable object IrDAStack with its
// interface IIrDAStack and its event interface _IIrDAStackEvents, over a small COM-like layer of
// our own (result codes, error information, reference counting, event sinks).
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace ZandrellIrDA {

// --- Result codes ---
using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057u);
inline constexpr HRESULT E_POINTER = HRESULT(0x80004003u);
inline constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);
inline constexpr HRESULT E_FAIL = HRESULT(0x80004005u);
// The module's own failure code (Initialise).
inline constexpr HRESULT IRDA_E_FAILED = HRESULT(0x80040201u);
// Unadvise with a cookie that names no sink.
inline constexpr HRESULT CONNECT_E_NOCONNECTION = HRESULT(0x80040200u);
// Creation of a class the module does not serve.
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HRESULT(0x80040111u);
inline constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
inline constexpr bool Failed(HRESULT hr) { return hr < 0; }

// Error information set by a failing call: the text the caller shows and where it came from.
struct ErrorInfo {
    QString description;
    QString source;
};

// --- Identity ---
inline constexpr char kProgID[] = "Zandrell.IrDAStack.1";
inline constexpr char kVersionIndependentProgID[] = "Zandrell.IrDAStack";
inline constexpr char kCLSID[] = "{F3F34AE2-7E7B-4986-B878-8CF02BA96688}";
inline constexpr char kLIBID[] = "{DB2F619E-F665-455D-8068-08FB40FD3185}";
inline constexpr char kClassDescription[] = "IrDAStack Class";
inline constexpr char kThreadingModel[] = "Apartment";
// The source every error information record of the object names.
inline constexpr char kErrorSource[] = "C##base";

// --- Enumerations ---
enum OnIrDAConstants : std::int16_t {
    irdaEvSend = 1,  // defined, never raised
    irdaEvReceive = 2,
    irdaEvEOF = 3,  // defined, never raised
    irdaEvDiscover = 4,
    irdaEvConnect = 5,
    irdaEvDisconnect = 6,
    irdaEvClosing = 7,  // defined, never raised
    irdaEvBeamInterrupt = 8,
};

enum DongleType : std::int32_t {
    DONGLE_TYPE_ESI = 1,      // DTR held off
    DONGLE_TYPE_QUENVAX = 2,  // DTR held on
};

enum InputModeConstants : std::int32_t {
    irdaInputModeText = 0,
    irdaInputModeBinary = 1,
};

// --- Variant: what the Output, Input and DeviceName properties carry ---
inline constexpr std::uint16_t VT_EMPTY = 0;
inline constexpr std::uint16_t VT_BSTR = 8;
inline constexpr std::uint16_t VT_UI1 = 17;
inline constexpr std::uint16_t VT_ARRAY = 0x2000;

struct Variant {
    std::uint16_t vt = VT_EMPTY;
    int dimensions = 0;  // of an array
    QByteArray bytes;    // VT_ARRAY | VT_UI1, lower bound 0
    QString text;        // VT_BSTR

    static Variant fromBytes(const QByteArray& b) { return Variant{std::uint16_t(VT_ARRAY | VT_UI1), 1, b, {}}; }
    static Variant fromText(const QString& t) { return Variant{VT_BSTR, 0, {}, t}; }
};

// --- Events ---
// Raised on the thread that created the object, after the stack stored an event code; the
// client then reads IrDAEvent and, as the code requires, InBufferCount, Input or DeviceName.
class _IIrDAStackEvents {
public:
    virtual ~_IIrDAStackEvents() = default;
    virtual void OnIrDAEvent() = 0;
};

// --- The object's interface ---
// Apartment-threaded: every member, and the last Release, is called on the thread that created
// the object; events are delivered there too (inside its event loop, or inside any wait that
// lets events run).
class IIrDAStack {
public:
    // Reference counting: the object lives until its last reference is released; releasing the
    // last one stops the worker, shuts the stack down and closes the port.
    virtual unsigned long AddRef() = 0;
    virtual unsigned long Release() = 0;

    // Event sinks (a connection point taking any number of sinks).
    virtual HRESULT Advise(_IIrDAStackEvents* sink, std::uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;

    // The error information of the last failing call on this thread (false when there is none).
    // Reading it takes it: a second read finds none.
    virtual bool GetErrorInfo(ErrorInfo* info) = 0;

    // Sets the stack up on COM port nComPort (1 to 4) with the given dongle, starts the worker
    // and the 1 ms tick. Once per object.
    virtual HRESULT Initialise(std::int16_t nComPort, DongleType eDongleType) = 0;
    // At most 60 bytes, as a one-dimensional byte array; replaces bytes not yet sent.
    virtual HRESULT put_Output(const Variant& value) = 0;
    // Every byte received since the last read (a byte array, lower bound 0, maybe empty);
    // empties the buffer and sets the count that InBufferCount reports to 0.
    virtual HRESULT get_Input(Variant* pvarInput) = 0;
    virtual HRESULT get_IrDAEvent(std::int16_t* pVal) = 0;
    virtual HRESULT put_InBufferCount(std::int16_t value) = 0;  // changes nothing
    virtual HRESULT get_InBufferCount(std::int16_t* psInBufferCount) = 0;
    virtual HRESULT put_InputLen(std::int16_t value) = 0;
    virtual HRESULT get_InputLen(std::int16_t* psInputLen) = 0;
    virtual HRESULT put_InputMode(InputModeConstants value) = 0;
    virtual HRESULT get_InputMode(InputModeConstants* peInputMode) = 0;
    // The nickname of the device reported by discovery (VT_BSTR; empty when none).
    virtual HRESULT get_DeviceName(Variant* pvarDeviceName) = 0;

protected:
    virtual ~IIrDAStack() = default;
};

}  // namespace ZandrellIrDA
