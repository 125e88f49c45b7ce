/*
 * Looks up the owner at the moment of the call and recognises a notice by a dynamic property on
 * the widget; an unmarked window reads as false.
 */
#include "platform/DialogOwner.h"

#include <QApplication>
#include <QWidget>

namespace platform {

namespace {
constexpr char kNoticeProperty[] = "noticeWindow";
}

QWidget* DialogOwner() {
    QWidget* active = QApplication::activeWindow();
    if (active && active->property(kNoticeProperty).toBool()) return nullptr;
    return active;
}

void MarkAsNotice(QWidget* window) {
    if (window) window->setProperty(kNoticeProperty, true);
}

}  // namespace platform
