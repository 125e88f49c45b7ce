#pragma once
#include <QRect>
#include <QString>

// Naming and placing the controls of the pages and windows: every control gets the object name
// its window's layout gives it (tests and screenshots find it by that name).
namespace PlacedControls {

// The object name of element i of a control array: "cmdLCD_5".
inline QString indexed(const char* name, int i) { return QLatin1String(name) + QLatin1Char('_') + QString::number(i); }

// Names the control and puts it at its place (in pixels; TwipsRect converts a layout's twips).
template <class W>
W* placed(W* control, const QString& name, const QRect& geometry) {
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

}  // namespace PlacedControls
