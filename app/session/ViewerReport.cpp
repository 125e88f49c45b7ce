/*
 * Keeps the text and mode of the report to view in two globals; the caption, page orientation and
 * printed text are worked out from the arguments alone, so of the functions here only reset
 * touches the globals.
 */
#include "app/session/ViewerReport.h"

#include "platform/DateText.h"

namespace GlobalsAndDefs {

QString ViewerText;
std::int16_t ViewerMode = 0;

}  // namespace GlobalsAndDefs

namespace ViewerReport {
namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString ViewerCaption(int mode) {
    switch (mode) {
    case 1: return QStringLiteral("Configuration Files Comparison Results");
    case 2: return QStringLiteral("Configuration File Viewer");
    case 3: return QStringLiteral("Datalog File Viewer");
    case 4: return QStringLiteral("Compare EEPROM Data");
    default: return QStringLiteral("Data viewer");
    }
}

bool PrintsLandscape(int mode) { return mode == 0; }

QString PrintedText(int mode, const QString& text, const QString& operatorName, const QDateTime& printed) {
    QString out;
    if (mode == 1)
        out += QStringLiteral("Configuration Files Comparison Report    Printed: ") +
               platform::GeneralDateTimeText(printed) + QStringLiteral("   Operator:") + operatorName + kCrLf + kCrLf;
    // The first break ends the last line and the second leaves an empty one; a text that already
    // ends with CR LF gets two empty lines.
    out += text + kCrLf + kCrLf;
    if (mode == 1) out += QStringLiteral("<End of Report>") + kCrLf;
    return out;
}

void reset() {
    GlobalsAndDefs::ViewerText.clear();
    GlobalsAndDefs::ViewerMode = 0;
}

}  // namespace ViewerReport
