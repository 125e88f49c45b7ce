/*
 * Turns a layout's font family and point size into a QFont of one of two families, sized in
 * pixels. The application's font is the same conversion applied to an empty family name.
 */
#include "platform/Fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <cmath>

namespace platform {

// Fixed at 96 pixels to the inch, whatever the screen: 8 points give 10.67, rounded to 11.
int PointsToPixels(double points) { return int(std::lround(points * 96.0 / 72.0)); }

QString FreeFamilyFor(const QString& layoutFamily) {
    const QString family = layoutFamily.trimmed().toLower();
    if (family == QLatin1String("arial")) return kSansFamily;
    // Courier New has a metric twin; the fixed-pitch screen fonts keep their fixed pitch.
    for (const char* fixed : {"courier new", "courier", "terminal", "fixedsys"})
        if (family == QLatin1String(fixed)) return kMonoFamily;
    // Unknown and empty names end here; DefaultFormFont relies on that.
    return kSansFamily;
}

QFont FormFont(const QString& layoutFamily, double points, bool bold) {
    QFont font(FreeFamilyFor(layoutFamily));
    font.setPixelSize(PointsToPixels(points));
    font.setBold(bold);
    if (font.family() == kMonoFamily) font.setStyleHint(QFont::TypeWriter);
    return font;
}

QFont DefaultFormFont() { return FormFont(QString(), kDefaultPoints); }

void SetApplicationFont() { QApplication::setFont(DefaultFormFont()); }

// Both are needed, since FreeFamilyFor can return either.
bool FormFontsInstalled() {
    const QStringList families = QFontDatabase::families();
    return families.contains(kSansFamily) && families.contains(kMonoFamily);
}

}  // namespace platform
