#pragma once
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

// Deletes every window a test left open, so the next test starts without a menu or page of its
// own (the menu and the pages find each other through the first of their kind).
inline void deleteTopLevelWindows() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();  // a parent may have taken a child along
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
