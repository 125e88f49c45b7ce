#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

// Clicks `command`, which opens a window modally (after any question, which the message box
// recorder answers), and hands `act` that window while it is up; the window is closed after.
// True when a window opened.
inline bool InModalWindowOpenedBy(QAbstractButton* command, const std::function<void(QWidget*)>& act) {
    QTimer watch;
    bool opened = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (opened || !modal) return;
        opened = true;
        act(modal);
        modal->close();
    });
    watch.start(5);
    QTest::mouseClick(command, Qt::LeftButton);
    return opened;
}
