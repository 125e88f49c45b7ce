#pragma once
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <functional>

// Small helpers the data-logger and torque profile pages build their controls with, and the
// chrome at the foot of both: the "Main Menu" image and label with their hot square, and the
// help image.
namespace PageWidgets {

template <class W>
W* named(W* widget, const QString& name, const QRect& geometry) {
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

inline QLabel* label(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry) {
    return named(new QLabel(caption, parent), name, geometry);
}

inline QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry) {
    return named(new QPushButton(caption, parent), name, geometry);
}

// The name of element i of a control array: "lblPos_1".
inline QString indexed(const char* name, int i) { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i); }

struct Chrome {
    QLabel* imgMainMenu = nullptr;
    QLabel* lblMain = nullptr;
    QLabel* shpHotSquare = nullptr;
    QLabel* imgHelp = nullptr;
};
// The chrome along the foot of a page `pageWidth` x `pageHeight` twips. A click on the menu
// image or label goes back to the menu when `mayLeave` allows; moving over them shows the hot
// square, which the page hides again from its own mouse movement (HideHotSquare).
Chrome BuildChrome(QWidget* page, int pageWidth, int pageHeight, std::function<bool()> mayLeave, std::function<void()> showMenu,
                   std::function<void()> showHelp);
void HideHotSquare(const Chrome& chrome);

}  // namespace PageWidgets
