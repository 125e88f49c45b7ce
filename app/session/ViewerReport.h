#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>

// The report that the viewer (dlgFileViewer) shows and prints. Callers put the text and the mode
// here, then show the viewer; both keep their values until a caller sets them again.
namespace GlobalsAndDefs {

extern QString ViewerText;        // the report; lines end with CR LF
extern std::int16_t ViewerMode;   // the viewer's caption and print layout (ViewerCaption below)

}  // namespace GlobalsAndDefs

namespace ViewerReport {

// 0 "Data viewer", 1 "Configuration Files Comparison Results", 2 "Configuration File Viewer",
// 3 "Datalog File Viewer", 4 "Compare EEPROM Data", any other "Data viewer".
QString ViewerCaption(int mode);

// Mode 0 prints in landscape, every other mode in portrait.
bool PrintsLandscape(int mode);

// What the viewer prints: the text and two line breaks; mode 1 puts a heading line (with the
// date and time printed and the operator) and an empty line before it and "<End of Report>"
// after it.
QString PrintedText(int mode, const QString& text, const QString& operatorName, const QDateTime& printed);

void reset();  // an empty text, mode 0

}  // namespace ViewerReport
