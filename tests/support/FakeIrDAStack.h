#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "ZandrellIrDA/IIrDAStack.h"

// A stack object for the IrDA link window's tests. It checks its arguments as the real object
// does, records what the window asks of it, and lets a test play the far side: fail Initialise,
// deliver received bytes, raise events. Events are posted to the event loop and fire later, on
// the same thread, as the real object's hidden window delivers them. The test owns the object:
// releasing the last reference only marks it released (no event fires after that).
class FakeIrDAStack : public ZandrellIrDA::IIrDAStack {
public:
    FakeIrDAStack() = default;
    ~FakeIrDAStack() override = default;

    // --- What the window did ---
    std::vector<std::pair<std::int16_t, ZandrellIrDA::DongleType>> initialiseCalls;
    std::vector<QByteArray> outputs;  // frames accepted by Output
    std::vector<std::int16_t> inputLens;
    int refs() const { return refs_; }
    int sinks() const { return int(sinks_.size()); }
    bool initialised() const { return initialised_; }

    // --- What the test arranges ---
    // The next Initialise that passes the argument checks fails with this text and code.
    void failInitialise(const QString& description, ZandrellIrDA::HRESULT hr) { initFailure_ = {{description, {}}, hr}; }
    // Called for every frame Output accepts (answer from here with deliver()).
    std::function<void(const QByteArray&)> onOutput;
    // Received bytes: appended to the input buffer at once, the receive event fires later.
    void deliver(const QByteArray& bytes);
    // An event with the given code (the device name is set with it, as the stack does).
    void raise(ZandrellIrDA::OnIrDAConstants code, std::optional<QString> deviceName = std::nullopt);

    // --- IIrDAStack ---
    unsigned long AddRef() override { return unsigned(++refs_); }
    unsigned long Release() override;
    ZandrellIrDA::HRESULT Advise(ZandrellIrDA::_IIrDAStackEvents* sink, std::uint32_t* cookie) override;
    ZandrellIrDA::HRESULT Unadvise(std::uint32_t cookie) override;
    bool GetErrorInfo(ZandrellIrDA::ErrorInfo* info) override;
    ZandrellIrDA::HRESULT Initialise(std::int16_t nComPort, ZandrellIrDA::DongleType eDongleType) override;
    ZandrellIrDA::HRESULT put_Output(const ZandrellIrDA::Variant& value) override;
    ZandrellIrDA::HRESULT get_Input(ZandrellIrDA::Variant* pvarInput) override;
    ZandrellIrDA::HRESULT get_IrDAEvent(std::int16_t* pVal) override;
    ZandrellIrDA::HRESULT put_InBufferCount(std::int16_t) override { return ZandrellIrDA::S_OK; }
    ZandrellIrDA::HRESULT get_InBufferCount(std::int16_t* psInBufferCount) override;
    ZandrellIrDA::HRESULT put_InputLen(std::int16_t value) override;
    ZandrellIrDA::HRESULT get_InputLen(std::int16_t* psInputLen) override;
    ZandrellIrDA::HRESULT put_InputMode(ZandrellIrDA::InputModeConstants value) override;
    ZandrellIrDA::HRESULT get_InputMode(ZandrellIrDA::InputModeConstants* peInputMode) override;
    ZandrellIrDA::HRESULT get_DeviceName(ZandrellIrDA::Variant* pvarDeviceName) override;

private:
    ZandrellIrDA::HRESULT fail(ZandrellIrDA::HRESULT hr, const QString& description);
    void post();

    int refs_ = 1;  // the creator's reference
    bool initialised_ = false;
    std::optional<std::pair<ZandrellIrDA::ErrorInfo, ZandrellIrDA::HRESULT>> initFailure_;
    std::optional<ZandrellIrDA::ErrorInfo> lastError_;
    std::map<std::uint32_t, ZandrellIrDA::_IIrDAStackEvents*> sinks_;
    std::uint32_t nextCookie_ = 1;
    std::int16_t event_ = 0;
    std::int16_t count_ = 0;
    QByteArray input_;
    QString deviceName_;
    ZandrellIrDA::InputModeConstants inputMode_ = ZandrellIrDA::irdaInputModeBinary;
    QObject context_;  // posted events die with the object
};
