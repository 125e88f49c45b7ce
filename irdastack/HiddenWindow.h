#pragma once
// The object's hidden window: a QObject that lives on the thread that created the object. The
// worker posts each event to it with its own code (and the device name that goes with it), and
// the event is delivered on the client's thread, from its event loop or from any wait that lets
// events run. Carrying the code with each post means that a receive event followed at once by
// another event still reaches the client as a receive event.
#include <QByteArray>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

namespace ZandrellIrDA {

struct StackEventMessage {
    std::int16_t code = 0;
    std::optional<QByteArray> deviceName;  // none: the event leaves the device name as it is
};

class HiddenWindow : public QObject {
public:
    using Deliver = std::function<void(const StackEventMessage&)>;

    explicit HiddenWindow(Deliver deliver);

    // Any thread: queues the event for the window's thread.
    void post(StackEventMessage message);
    // The window's thread, when its owner goes: events still queued are dropped. The window is
    // deleted at once, or, when this happens inside one of its own deliveries, right after it.
    void destroy();

protected:
    bool event(QEvent* e) override;

private:
    ~HiddenWindow() override = default;

    Deliver deliver_;
    int delivering_ = 0;
    bool destroyed_ = false;
};

}  // namespace ZandrellIrDA
