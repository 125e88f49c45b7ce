#include "app/links/AfterControlAction.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace AfterControlAction {

namespace {
// How often a held button is looked at again: short enough that the box follows the release
// at once to the eye.
constexpr int kButtonPollMs = 20;

void showWhenReleased(QPointer<QObject> context, std::function<void()> show, int delayMs) {
    QTimer::singleShot(delayMs, context, [context, show = std::move(show)]() mutable {
        if (!context) return;
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            showWhenReleased(context, std::move(show), kButtonPollMs);
            return;
        }
        show();
    });
}
}  // namespace

void Show(QObject* context, std::function<void()> show) { showWhenReleased(context, std::move(show), 0); }

}  // namespace AfterControlAction
