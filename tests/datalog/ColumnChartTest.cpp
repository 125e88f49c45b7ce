// The column charts: bar sizes in twips, the inclusive rectangle test, which column the pointer
// selects, and the widget following the pointer.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/pages/datalog/ColumnChart.h"
#include "app/pages/datalog/ColumnChartGeometry.h"

namespace {

using namespace ColumnChartGeometry;

TEST(ColumnChartGeometry, BarSizes) {
    const double T = 360, H = 1425;
    const struct {
        double value, fullScale, top, height;
    } cases[] = {
        {0.6, 120, T + H - (0.005 * H + 0.5), 0.005 * H + 0.5},  // the smallest bar drawn, about 7.6 twips
        {0.59, 120, T + H - 15, 0},                              // flat, 15 twips above the bottom edge
        {0, 120, T + H - 15, 0},
        {120, 120, T - 0.5, H + 0.5},                            // full scale reaches just over the top
        {60, 120, T + H / 2 - 0.5, H / 2 + 0.5},
        {500, 500, T - 0.5, H + 0.5},                            // the largest starts count of a chart
        {0.5, 0.5, T + H - 15, 0},                               // a maximum below 0.6: only flat bars
    };
    for (const auto& c : cases) {
        const BarSpan bar = SizeBar(T, H, c.value, c.fullScale);
        EXPECT_NEAR(bar.top, c.top, 1e-9) << c.value;
        EXPECT_NEAR(bar.height, c.height, 1e-9) << c.value;
        if (bar.height > 0) {
            EXPECT_NEAR(bar.top + bar.height, T + H, 1e-9) << "stands on the bottom edge";
        }
    }
}

TEST(ColumnChartGeometry, PointerSelectsColumn) {
    const RectF r{600, 360, kChartWidth, kChartHeight};
    const struct {
        double x, y;
        int column;
    } cases[] = {
        {600, 360, 0},                 // the top-left corner is inside
        {600 + 90, 500, 0},            // column 0's right edge
        {600 + 90.5, 500, 1},          // between column 0's and column 1's right edges: column 1
        {600 + 165, 500, 1},
        {600 + 166, 500, 2},
        {600 + 75 * 50 + 10, 500, 49},  // column 49's bar still reaches over column 50's left edge
        {600 + 75 * 50 + 20, 500, 50},
        {600 + 7515, 360 + 1425, 99},  // the bottom-right corner is inside
        {599.9, 500, -1},
        {600 + 7515.1, 500, -1},
        {700, 359.9, -1},
        {700, 1785.1, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(HitColumn(r, c.x, c.y), c.column) << c.x << "," << c.y;
    EXPECT_EQ(ColumnLeft(600, 99), 600 + 7425);
    const double values[] = {3, 9, 2};
    EXPECT_EQ(Maximum(values), 9);
    EXPECT_EQ(Maximum({}), 0);
}

TEST(ColumnChartWidget, PointerHighlightsAndReportsTheColumn) {
    ColumnChart chart(Qt::red, Qt::yellow, true);
    chart.resize(501, 95);  // 7515 x 1425 twips
    ColumnChart::Values latest{}, average{};
    latest[12] = 60;
    average[12] = 30;
    chart.setValues(latest, average, 120);
    chart.show();
    QSignalSpy spy(&chart, &ColumnChart::hovered);
    // The pointer first goes elsewhere: a move to where the pointer already is (left there by an
    // earlier run of this test in the same process) sends no event.
    QTest::mouseMove(&chart, QPoint(5, 5));
    // Pixel 185 is twip 2775: right of column 35's bar edge (2715), at column 36's (2790).
    QTest::mouseMove(&chart, QPoint(185, 40));
    ASSERT_FALSE(spy.isEmpty());
    EXPECT_EQ(spy.last().at(0).toInt(), 36);
    EXPECT_EQ(chart.highlight(), 36);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&chart, &leave);
    EXPECT_EQ(spy.last().at(0).toInt(), -1);
    EXPECT_EQ(chart.highlight(), -1);
    EXPECT_NEAR(chart.bar(12).height, 1425 / 2.0 + 0.5, 1e-9);
    EXPECT_NEAR(chart.bar(12, true).height, 1425 / 4.0 + 0.5, 1e-9);
}

}  // namespace
