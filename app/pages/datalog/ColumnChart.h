#pragma once
#include <QColor>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <bitset>
#include <optional>

#include "app/pages/datalog/ColumnChartGeometry.h"

// One 100-column bar chart over valve position: a border rectangle, a solid "latest" bar per
// column and, when the chart has one, an overlapping hatched "average" bar in the same column.
// The widget's area is the chart's rectangle and, when given, a room above it where the markers
// of values at and above the full scale stand; bars are sized in twips (ColumnChartGeometry)
// and drawn scaled to whatever size the widget has. Moving the pointer over the chart highlights
// the column under it (highlight fill colour, border width 2) and reports the column; leaving
// the chart reports -1.
class ColumnChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = ColumnChartGeometry::kColumns;
    using Values = std::array<double, kColumns>;
    // Which columns have a value to draw; a column without one has no bar, at rest or lit.
    using WithBar = std::bitset<kColumns>;

    ColumnChart(QColor restFill, QColor highlightFill, bool withAverage, QWidget* parent = nullptr);

    // Values of each column and the value that fills the chart's height.
    void setValues(const Values& latest, const Values& average, double fullScale, const WithBar& withBar = WithBar().set());
    void setValues(const Values& latest, double fullScale, const WithBar& withBar = WithBar().set()) {
        setValues(latest, Values{}, fullScale, withBar);
    }
    const Values& latest() const { return latest_; }
    double fullScale() const { return fullScale_; }

    // Columns of their own colours (fill and border), in place of the resting fill and a black
    // border; the highlighted column still takes the highlight fill.
    struct ColumnLook {
        QColor fill;
        QColor border;
    };
    using Looks = std::array<ColumnLook, kColumns>;
    void setColumnLooks(const Looks& looks);

    // A horizontal line across the chart at the height of a value (a minimum level); none at start.
    void setLevelLine(std::optional<double> value);
    std::optional<double> levelLine() const { return level_; }

    // The widget's top `twips` lie above the chart's rectangle (none at start): the room shows
    // what is behind the widget, and the markers of the full scale and above are drawn there.
    void setRoomAbove(double twips);

    // Short blue marker lines, one a column, at reference values of the given full scale
    // (ColumnChartGeometry::Marker); hidden at start. A column whose value is empty has none.
    // A value whose marker would stand above the widget's room is drawn at its top row.
    using Markers = std::array<std::optional<double>, kColumns>;
    void setMarkers(const Markers& markers, double fullScale);
    const Markers& markers() const { return markers_; }
    ColumnChartGeometry::MarkerLine marker(int column) const;

    // The highlighted column, -1 for none.
    void setHighlight(int column);
    int highlight() const { return highlight_; }

    // The bar of a column in the chart's twips (average: the hatched bar), whether drawn or not.
    ColumnChartGeometry::BarSpan bar(int column, bool average = false) const;

    // What moving the pointer to a point of the widget selects (the same rule as the mouse).
    int columnAtPixel(QPointF pixel) const;

signals:
    void hovered(int column);  // -1: the pointer left the chart

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent*) override;

private:
    QColor restFill_, highlightFill_;
    bool withAverage_;
    Values latest_{}, average_{};
    WithBar withBar_ = WithBar().set();
    double fullScale_ = 0;
    double roomAbove_ = 0;
    int highlight_ = -1;
    std::optional<Looks> looks_;
    std::optional<double> level_;
    Markers markers_{};
    double markerScale_ = 1;
    // The chart at rest, drawn once per change of values or size: a pointer movement only draws
    // the highlighted column over it.
    QPixmap resting_;

    // Pixels per twip across and down, and the chart's rectangle in the widget's pixels.
    double xScale() const;
    double yScale() const;
    QRectF chartArea() const;
    void drawColumn(QPainter& p, int column, bool lit) const;
    void drawMarkers(QPainter& p) const;
};
