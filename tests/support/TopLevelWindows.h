#pragma once
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

// Deletes every window a test left open, so the next test starts without a menu or page of its
// own (the menu and the pages find each other through the first of their kind). Only the windows
// without a parent are deleted here: a window that belongs to another (an editable list's
// drop-down, a page's pop-up menu) goes with its owner, which keeps a plain pointer to it and
// reaches it as it closes. Deleted first, it would leave the owner's close reading freed memory.
inline void deleteTopLevelWindows() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget()) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();  // one window may take another along as it goes
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
