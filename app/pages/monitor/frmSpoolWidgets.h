#pragma once
#include <QString>

#include "app/pages/datalog/DfgFile.h"
#include "app/pages/datalog/PageWidgets.h"

// What the event monitor page's files share: its texts and the makers of its controls.
namespace SpoolPage {

inline const QString kProgramTitle = QStringLiteral("ZR-Kestrix");
inline const QString kNoFile = DfgFile::kNoFileSelected;
inline const QString kTimeDesign = QStringLiteral("00 h : 00 m : 00 s");

// The control makers of the data-logger pages serve this page too.
using PageWidgets::button;
using PageWidgets::indexed;
using PageWidgets::label;
using PageWidgets::placed;

}  // namespace SpoolPage
