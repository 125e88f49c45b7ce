#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// Placing a window where it hides no other: two windows opened on one spot hide each other's
// commands (the configuration page over the Communications panel's Disconnect).
namespace platform {

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// Where a window of `size` goes in one of the corners of `area`, tried in `order`: the first
// corner where it overlaps none of `occupied`; when each overlaps, the one that overlaps least
// (the earlier of equals). The top-left point of the window.
QPoint ClearCorner(const QRect& area, const QSize& size, const std::vector<QRect>& occupied,
                   const std::vector<Corner>& order);

// Moves a top-level window to ClearCorner on its screen's available area.
void PlaceInClearCorner(QWidget* window, const std::vector<QRect>& occupied, const std::vector<Corner>& order);

// Where a window whose frame is `frame` goes so that it lies whole inside `area`, moved as little
// as it can be (a window already inside stays where it is): the top-left point of the frame. A
// window larger than the area keeps its top-left corner (title bar) in view.
QPoint WholeInside(const QRect& area, const QRect& frame);

// Where a window of `size` goes beside the window whose frame is `other`, so that it hides nothing
// of it: below it, above it, to its right or to its left, `gap` apart and centred on that side,
// each moved whole inside `area` (WholeInside); the first of these that overlaps `other` nowhere,
// or else the one that overlaps it least (the earlier of equals). The top-left point of the window.
QPoint BesideWindow(const QRect& area, const QSize& size, const QRect& other, int gap);

// Moves a top-level window to BesideWindow of `other` on the other's screen. A window not shown
// yet has no frame: it is taken to get one as large as the other's.
void PlaceBeside(QWidget* window, const QWidget* other);

// Moves a top-level window that grew (or is shown) so that its frame lies whole on its screen's
// available area.
void KeepWholeOnScreen(QWidget* window);

}  // namespace platform
