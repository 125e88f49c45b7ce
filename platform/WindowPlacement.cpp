#include "platform/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace platform {

namespace {

QPoint cornerPoint(const QRect& area, const QSize& size, Corner corner) {
    const int left = area.left();
    const int top = area.top();
    // A window larger than the area keeps its top-left corner (title bar) in view.
    const int right = std::max(left, area.left() + area.width() - size.width());
    const int bottom = std::max(top, area.top() + area.height() - size.height());
    switch (corner) {
    case Corner::TopLeft: return {left, top};
    case Corner::TopRight: return {right, top};
    case Corner::BottomLeft: return {left, bottom};
    case Corner::BottomRight: return {right, bottom};
    }
    return {left, top};
}

qint64 overlap(const QRect& window, const std::vector<QRect>& occupied) {
    qint64 total = 0;
    for (const QRect& r : occupied) {
        const QRect common = window.intersected(r);
        if (!common.isEmpty()) total += qint64(common.width()) * common.height();
    }
    return total;
}

// The first of `spots` (top-left points of a window of `size`) that covers none of `occupied`,
// else the one that covers least (the earlier of equals); `none` when there are no spots.
QPoint leastCovering(const std::vector<QPoint>& spots, const QSize& size, const std::vector<QRect>& occupied,
                     QPoint none) {
    QPoint best = none;
    qint64 least = std::numeric_limits<qint64>::max();
    for (const QPoint& at : spots) {
        const qint64 covered = overlap(QRect(at, size), occupied);
        if (covered < least) {
            least = covered;
            best = at;
        }
        if (covered == 0) break;
    }
    return best;
}

}  // namespace

QPoint ClearCorner(const QRect& area, const QSize& size, const std::vector<QRect>& occupied,
                   const std::vector<Corner>& order) {
    std::vector<QPoint> spots;
    for (Corner corner : order) spots.push_back(cornerPoint(area, size, corner));
    return leastCovering(spots, size, occupied, area.topLeft());
}

QPoint BesideWindow(const QRect& area, const QSize& size, const QRect& other, int gap) {
    const QPoint middle = other.center();
    const int alongX = middle.x() - size.width() / 2;
    const int alongY = middle.y() - size.height() / 2;
    std::vector<QPoint> spots;
    for (const QPoint spot : {QPoint(alongX, other.bottom() + 1 + gap),             // below
                              QPoint(alongX, other.top() - gap - size.height()),    // above
                              QPoint(other.right() + 1 + gap, alongY),              // to the right
                              QPoint(other.left() - gap - size.width(), alongY)})   // to the left
        spots.push_back(WholeInside(area, QRect(spot, size)));
    return leastCovering(spots, size, {other}, area.topLeft());
}

QPoint WholeInside(const QRect& area, const QRect& frame) {
    // Past the right or bottom edge: back by the overhang; then past the left or top edge
    // (also when the window is larger than the area): to that edge.
    const int x = std::max(area.left(), std::min(frame.left(), area.left() + area.width() - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.top() + area.height() - frame.height()));
    return {x, y};
}

void KeepWholeOnScreen(QWidget* window) {
    if (!window || !window->screen()) return;
    // The frame counts, as for the placing: a title bar off the screen hides as much.
    const QRect frame(window->frameGeometry().topLeft(), window->frameGeometry().size().expandedTo(window->size()));
    const QPoint at = WholeInside(window->screen()->availableGeometry(), frame);
    if (at != frame.topLeft()) window->move(at);
}

void PlaceInClearCorner(QWidget* window, const std::vector<QRect>& occupied, const std::vector<Corner>& order) {
    if (!window || !window->screen()) return;
    // The frame counts: the title bar hides as much as the window's inside.
    const QSize outer = window->frameGeometry().size().expandedTo(window->size());
    const QPoint at = ClearCorner(window->screen()->availableGeometry(), outer, occupied, order);
    window->move(at);
}

void PlaceBeside(QWidget* window, const QWidget* other) {
    if (!window || !other || !other->screen()) return;
    // The frames count: a title bar hides as much as the window's inside.
    QSize outer = window->frameGeometry().size().expandedTo(window->size());
    if (outer == window->size()) outer += other->frameGeometry().size().expandedTo(other->size()) - other->size();
    constexpr int kGap = 8;
    window->move(BesideWindow(other->screen()->availableGeometry(), outer, other->frameGeometry(), kGap));
}

}  // namespace platform
