#pragma once
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>

#include "app/pages/datalog/DfgFile.h"

// What the event monitor page's files share: its texts and the small makers of its controls.
namespace SpoolPage {

inline const QString kProgramTitle = QStringLiteral("ZR-Kestrix");
inline const QString kNoFile = DfgFile::kNoFileSelected;
inline const QString kTimeDesign = QStringLiteral("00 h : 00 m : 00 s");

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

}  // namespace SpoolPage
