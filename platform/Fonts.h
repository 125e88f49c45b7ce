#pragma once
#include <QFont>
#include <QString>

// The fonts of the forms. The layouts were drawn with Windows fonts; here each is replaced by a
// free font with the same character widths where one exists (Liberation Sans for Arial,
// Liberation Mono for Courier New), fixed-pitch screen fonts by Liberation Mono, and every other
// font by the application's default, Liberation Sans 8 pt (the forms' own default font has about
// Arial's widths). The Debian package fonts-liberation2 provides both families.
//
// Sizes are set in pixels at 96 dpi, as the layouts' twips are (Twips.h): a caption then takes the
// same number of pixels as in the layout whatever the display's dpi setting says.
namespace platform {

inline const QString kSansFamily = QStringLiteral("Liberation Sans");
inline const QString kMonoFamily = QStringLiteral("Liberation Mono");
constexpr double kDefaultPoints = 8.0;

// Pixels at 96 dpi of a size in points, rounded to whole pixels as Windows sizes its fonts.
int PointsToPixels(double points);

// The free family that stands in for a family named in a layout.
QString FreeFamilyFor(const QString& layoutFamily);

// The font for a family and size named in a layout.
QFont FormFont(const QString& layoutFamily, double points, bool bold = false);

// The default font of every control that names none: Liberation Sans 8 pt.
QFont DefaultFormFont();

// Sets DefaultFormFont() as the application's font; the programs call it once at start.
void SetApplicationFont();

// True when the free families are installed (fontconfig found them), so that measured widths are
// those of the layout; without them Qt falls back to another font.
bool FormFontsInstalled();

}  // namespace platform
