#pragma once
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// Placing a window where it hides no other: two windows opened on one spot hide each other's
// commands (the configuration page over the Communications panel's Disconnect).
//
// A window manager puts a frame round each window, its title bar above the window's inside; the
// user sees and drags the frame, so the frame is what is placed. Where a placing is given `frame`,
// how far the frame reaches out of the inside on each side (none without a window manager), it
// gives the top-left point of the inside that puts the frame where it belongs.
namespace platform {

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// Where a window of inside `size` goes so that its frame stands in one of the corners of `area`,
// tried in `order`: the first corner where the frame overlaps none of `occupied`; when each
// overlaps, the one that overlaps least (the earlier of equals).
QPoint ClearCorner(const QRect& area, const QSize& size, const std::vector<QRect>& occupied,
                   const std::vector<Corner>& order, const QMargins& frame = {});

// Where a window whose inside is `inside` goes so that its frame lies whole inside `area`, moved
// as little as it can be (a window already inside stays where it is). A window larger than the
// area keeps the top-left corner of its frame (the title bar) in view.
QPoint WholeInside(const QRect& area, const QRect& inside, const QMargins& frame = {});

// Where a window whose frame is of `size` goes beside the window whose frame is `other`, so that it
// hides nothing of it: below it, above it, to its right or to its left, `gap` apart and centred on
// that side, each moved whole inside `area` (WholeInside); the first of these that overlaps
// `other` nowhere, or else the one that overlaps it least (the earlier of equals). The top-left
// point of the frame.
QPoint BesideWindow(const QRect& area, const QSize& size, const QRect& other, int gap);

// How far the frame a window manager put round a top-level window reaches out of it on each side:
// none before the window manager has framed it, and none without a window manager.
QMargins FrameMargins(const QWidget* window);

// The frame of a top-level window on the screen: its inside and the frame round it, as far as the
// frame is known (only its inside before it is framed).
QRect FrameGeometry(const QWidget* window);

// The frame a top-level window has, or will have once it is framed: a window manager frames the
// windows of one kind alike, so before its own is known it is taken to be that of a framed window
// of the same kind on view (of any kind when there is none).
QMargins ExpectedFrameMargins(const QWidget* window);

// Moves a top-level window to ClearCorner on its screen's available area, counting the frame it
// has or is expected to get; a shown window is placed again once a window manager has framed it.
void PlaceInClearCorner(QWidget* window, const std::vector<QRect>& occupied, const std::vector<Corner>& order);

// Moves a top-level window to BesideWindow of `other` on the other's screen. A window not shown
// yet has no frame: it is taken to get one as large as the other's.
void PlaceBeside(QWidget* window, const QWidget* other);

// Moves a top-level window that grew (or is shown) so that its frame lies whole on its screen's
// available area; a shown window again once a window manager has framed it and made its size its
// own.
void KeepWholeOnScreen(QWidget* window);

}  // namespace platform
