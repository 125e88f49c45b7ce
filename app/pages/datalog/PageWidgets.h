#pragma once
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "app/session/PlacedControls.h"

// Small helpers the data-logger and torque profile pages build their controls with.
namespace PageWidgets {

using PlacedControls::indexed;
using PlacedControls::placed;

inline QLabel* label(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry) {
    return placed(new QLabel(caption, parent), name, geometry);
}

inline QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry) {
    return placed(new QPushButton(caption, parent), name, geometry);
}

}  // namespace PageWidgets
