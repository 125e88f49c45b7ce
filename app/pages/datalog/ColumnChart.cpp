/*
 * Draws a 100-column bar chart in two layers: a pixmap of the chart at rest, and over it the
 * highlighted column and the marker lines, painted afresh each time. The setters store their data,
 * drop the pixmap and ask for a repaint; paintEvent then rebuilds it. Positions are worked out in
 * twips by ColumnChartGeometry and scaled to pixels only while drawing, and columnAtPixel runs
 * that scaling backwards to find the column under the pointer.
 */
#include "app/pages/datalog/ColumnChart.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace ColumnChartGeometry;

ColumnChart::ColumnChart(QColor restFill, QColor highlightFill, bool withAverage, QWidget* parent)
    : QWidget(parent), restFill_(restFill), highlightFill_(highlightFill), withAverage_(withAverage) {
    // Without tracking, Qt sends move events only while a mouse button is held, and hovering would
    // highlight nothing.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColumnChart::setValues(const Values& latest, const Values& average, double fullScale, const WithBar& withBar) {
    latest_ = latest;
    average_ = average;
    fullScale_ = fullScale;
    withBar_ = withBar;
    // A null pixmap has size 0 x 0, so the size check in paintEvent fails and the chart is redrawn
    // with the new values.
    resting_ = QPixmap();
    update();
}

void ColumnChart::setColumnLooks(const Looks& looks) {
    looks_ = looks;
    resting_ = QPixmap();
    update();
}

void ColumnChart::setLevelLine(std::optional<double> value) {
    level_ = value;
    resting_ = QPixmap();
    update();
}

void ColumnChart::setMarkers(const Markers& markers, double fullScale) {
    markers_ = markers;
    markerScale_ = fullScale;
    resting_ = QPixmap();
    update();
}

void ColumnChart::setRoomAbove(double twips) {
    roomAbove_ = twips;
    // The room is not painted over: what lies behind the widget shows through it.
    setAttribute(Qt::WA_OpaquePaintEvent, twips <= 0);
    // The room changes yScale and the chart's top edge, so the bars at rest must be redrawn even
    // though their values are the same.
    resting_ = QPixmap();
    update();
}

double ColumnChart::xScale() const { return width() / kChartWidth; }
double ColumnChart::yScale() const { return height() / (kChartHeight + roomAbove_); }

QRectF ColumnChart::chartArea() const {
    const double top = roomAbove_ * yScale();
    return QRectF(0, top, width(), height() - top);
}

MarkerLine ColumnChart::marker(int column) const {
    // The top of the widget is the highest place on view.
    const double highest = roomAbove_ > 0 ? -roomAbove_ : -std::numeric_limits<double>::infinity();
    // An empty column gives the line of value 0 here, so drawMarkers tests the column's value
    // first.
    return Marker({0, 0, kChartWidth, kChartHeight}, column, markers_[std::size_t(column)].value_or(0), markerScale_, highest);
}

void ColumnChart::setHighlight(int column) {
    // Pointer moves within one column end here, without a repaint.
    if (column == highlight_) return;
    highlight_ = column;
    update();
}

BarSpan ColumnChart::bar(int column, bool average) const {
    const auto i = std::size_t(column);
    return SizeBar(0, kChartHeight, average ? average_[i] : latest_[i], fullScale_);
}

int ColumnChart::columnAtPixel(QPointF pixel) const {
    // With 1503 pixels across, pixel 300 is twip 1500, which selects column 19. A point in the
    // room above gets a negative y and so selects -1. The max keeps a widget of no size from
    // dividing by zero.
    const double x = pixel.x() * kChartWidth / std::max(1, width());
    const double y = pixel.y() * (kChartHeight + roomAbove_) / std::max(1, height()) - roomAbove_;
    return HitColumn({0, 0, kChartWidth, kChartHeight}, x, y);
}

void ColumnChart::drawColumn(QPainter& p, int column, bool lit) const {
    if (!withBar_.test(std::size_t(column))) return;
    const double sx = xScale(), sy = yScale(), top = chartArea().top();
    const auto barRect = [&](const BarSpan& span) {
        // A flat bar still shows as a line on the bottom edge.
        return QRectF(ColumnLeft(0, column) * sx, top + span.top * sy, kBarWidth * sx, std::max(span.height * sy, 1.0));
    };
    const ColumnLook look = looks_ ? (*looks_)[std::size_t(column)] : ColumnLook{restFill_, Qt::black};
    p.setPen(QPen(look.border, lit ? 2 : 1));
    p.setBrush(lit ? highlightFill_ : look.fill);
    p.drawRect(barRect(bar(column)));
    if (withAverage_) {
        p.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
        p.drawRect(barRect(bar(column, true)));
    }
}

void ColumnChart::paintEvent(QPaintEvent*) {
    // The size test covers both a pixmap dropped by a setter and one drawn for another widget
    // size.
    if (resting_.size() != size()) {
        const QRectF area = chartArea();
        resting_ = QPixmap(size());
        resting_.fill(Qt::transparent);
        QPainter p(&resting_);
        p.fillRect(area, Qt::white);
        for (int i = 0; i < kColumns; ++i) drawColumn(p, i, false);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so it
        // is shrunk by one to keep them inside the pixmap.
        p.drawRect(area.adjusted(0, 0, -1, -1));
        if (level_) {
            const double y = area.top() + LevelLineY(0, kChartHeight, *level_, fullScale_) * yScale();
            p.drawLine(QPointF(0, y), QPointF(width(), y));
        }
    }
    QPainter p(this);
    p.drawPixmap(0, 0, resting_);
    if (highlight_ >= 0) drawColumn(p, highlight_, true);
    drawMarkers(p);
}

// Drawn over the highlight too, so a lit column still shows its reference. Each marker takes
// the pixel row its height falls in, within the widget: a marker a fraction of a pixel above the
// chart's top edge still shows, on the row above the border.
void ColumnChart::drawMarkers(QPainter& p) const {
    const double sx = xScale(), sy = yScale();
    p.setPen(QPen(QColor(0, 0, 255), 1));
    for (int i = 0; i < kColumns; ++i) {
        if (!markers_[std::size_t(i)]) continue;
        const MarkerLine m = marker(i);
        // The half puts the line on the centre of its pixel row. With 100 twips of room and 305
        // pixels of height, the full scale's marker at y = -7 gives 93 x 0.2 = 18.6, so row 18,
        // above the chart's edge at 20.
        const double row = std::clamp(std::floor((m.y + roomAbove_) * sy), 0.0, double(std::max(0, height() - 1))) + 0.5;
        p.drawLine(QPointF(m.x1 * sx, row), QPointF(m.x2 * sx, row));
    }
}

void ColumnChart::resizeEvent(QResizeEvent*) { resting_ = QPixmap(); }

void ColumnChart::mouseMoveEvent(QMouseEvent* event) {
    const int column = columnAtPixel(event->position());
    setHighlight(column);
    // Sent on each move, even within the same column; setHighlight itself emits nothing, so a
    // listener may call it without starting a loop.
    emit hovered(column);
}

void ColumnChart::leaveEvent(QEvent*) {
    setHighlight(-1);
    emit hovered(-1);
}
