/*
 * Turns values and pointer positions into places in a chart rectangle, and back into columns. The
 * functions keep no state, and y grows downwards, so a larger value has a smaller y.
 */
#include "app/pages/datalog/ColumnChartGeometry.h"

#include <algorithm>
#include <cmath>

namespace ColumnChartGeometry {

BarSpan SizeBar(double rectTop, double rectHeight, double value, double fullScale) {
    // The full-scale test comes before the division, so a scale of zero gives flat bars.
    if (fullScale < kSmallestBar || value < kSmallestBar) return {rectTop + rectHeight - kFlatBarLift, 0};
    // For 60 of 120 in a height of 1425 from top 0, top is 712 and height 713. A value above the
    // full scale is not cut off: its top lies above the rectangle.
    const double top = (1 - value / fullScale) * rectHeight + rectTop - 0.5;
    return {top, rectHeight - (top - rectTop)};
}

double LevelLineY(double rectTop, double rectHeight, double value, double fullScale) {
    return rectTop + (1 - value / fullScale) * rectHeight - 0.5;
}

MarkerLine Marker(const RectF& rect, int column, double value, double fullScale, double highestY) {
    const double left = ColumnLeft(rect.left, column);
    const double y = rect.top + (1 - value / fullScale) * rect.height - kMarkerLift;
    return {left + kMarkerInset, left + kBarWidth - kMarkerInset, std::max(y, highestY)};
}

double ColumnLeft(double rectLeft, int column) { return rectLeft + kColumnPitch * column; }

double Maximum(std::span<const double> values) {
    double most = 0;
    for (const double v : values) most = std::max(most, v);
    return most;
}

bool Inside(const RectF& r, double x, double y) {
    return x >= r.left && x <= r.left + r.width && y >= r.top && y <= r.top + r.height;
}

int ColumnAt(double rectLeft, double x) {
    // Right edges grow by the pitch: the first at or right of x is found without a search.
    const double k = std::ceil((x - rectLeft - kBarWidth) / kColumnPitch);
    // Where two bars overlap the left one wins: x = 80 gives column 0, x = 100 column 1.
    const int column = std::max(0, int(k));
    return column < kColumns ? column : -1;
}

int HitColumn(const RectF& rect, double x, double y) { return Inside(rect, x, y) ? ColumnAt(rect.left, x) : -1; }

}  // namespace ColumnChartGeometry
