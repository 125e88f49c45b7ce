#include "HiddenWindow.h"

#include <QCoreApplication>
#include <QEvent>

namespace ZandrellIrDA {
namespace {

QEvent::Type messageType() {
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

class StackEvent : public QEvent {
public:
    explicit StackEvent(StackEventMessage m) : QEvent(messageType()), message(std::move(m)) {}
    StackEventMessage message;
};

}  // namespace

HiddenWindow::HiddenWindow(Deliver deliver) : deliver_(std::move(deliver)) {}

void HiddenWindow::post(StackEventMessage message) {
    QCoreApplication::postEvent(this, new StackEvent(std::move(message)));
}

void HiddenWindow::destroy() {
    destroyed_ = true;
    deliver_ = nullptr;
    if (delivering_ == 0) delete this;  // also drops the events still queued for it
}

bool HiddenWindow::event(QEvent* e) {
    if (e->type() != messageType()) return QObject::event(e);
    if (deliver_) {
        ++delivering_;
        // Take a copy: the delivery may end the owner, which then calls destroy().
        const Deliver deliver = deliver_;
        deliver(static_cast<StackEvent*>(e)->message);
        --delivering_;
    }
    if (destroyed_ && delivering_ == 0) deleteLater();
    return true;
}

}  // namespace ZandrellIrDA
