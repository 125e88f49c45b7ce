#pragma once
#include <span>

// Geometry of the 100-column bar charts (torque and starts over valve position), in twips of the
// chart's own rectangle. Column i (position band i % to i + 1 %) begins 75 x i twips from the
// rectangle's left edge and its bars are 90 twips wide, so neighbouring bars overlap a little.
// Every bar stands on the rectangle's bottom edge.
namespace ColumnChartGeometry {

inline constexpr int kColumns = 100;
inline constexpr double kChartWidth = 7515;
inline constexpr double kChartHeight = 1425;
inline constexpr double kColumnPitch = 75;
inline constexpr double kBarWidth = 90;
// Values below this draw a flat bar; a full scale below it draws only flat bars.
inline constexpr double kSmallestBar = 0.6;
inline constexpr double kFlatBarLift = 15;  // a flat bar lies this far above the bottom edge

struct RectF {
    double left = 0, top = 0, width = 0, height = 0;
};
struct BarSpan {
    double top = 0;
    double height = 0;
};

// The bar of `value` in a rectangle whose full height stands for `fullScale`: from
// (1 - value / fullScale) x H + T - 0.5 down to the bottom edge T + H; a flat bar (height 0,
// 15 twips above the bottom edge) for a value below 0.6 or a full scale below 0.6. Every bar
// of the charts is sized by it: the torque bars (SizeTorqueBar, full scale 120 %), the starts
// bars (SizeStartsBar, full scale the maximum) and the profile's limit bars (DrawLimitBar).
BarSpan SizeBar(double rectTop, double rectHeight, double value, double fullScale);

// A horizontal level line across the rectangle (a limit's minimum level): at the height where a
// bar of `value` would begin, (1 - value / fullScale) x H + T - 0.5 (DrawMinimumLine).
double LevelLineY(double rectTop, double rectHeight, double value, double fullScale);

// A reference marker of column i: a short horizontal line 7 twips above where a bar of `value`
// would begin, inset 18 twips from each side of the bar. The full scale's marker stands 7 twips
// above the rectangle's top edge; a larger value's would stand higher still, and is drawn no
// higher than `highestY`, the top of what is on view, so that every value has its marker.
inline constexpr double kMarkerLift = 7;
inline constexpr double kMarkerInset = 18;
struct MarkerLine {
    double x1 = 0, x2 = 0, y = 0;
};
MarkerLine Marker(const RectF& rect, int column, double value, double fullScale, double highestY);

// Left edge of column i's bars.
double ColumnLeft(double rectLeft, int column);

// The largest value (0 for none below zero).
double Maximum(std::span<const double> values);

// True when (x, y) lies on or inside the rectangle (edges included).
bool Inside(const RectF& rect, double x, double y);
// The column a pointer at x selects: the first whose bar's right edge is at or right of x;
// -1 when x lies right of every bar.
int ColumnAt(double rectLeft, double x);
// The column under the pointer, -1 when the pointer is outside the rectangle.
int HitColumn(const RectF& rect, double x, double y);

}  // namespace ColumnChartGeometry
