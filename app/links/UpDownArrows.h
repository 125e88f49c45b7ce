#pragma once
#include <QScrollBar>

// Up-down arrows beside a number box: a short vertical bar whose upper arrow counts up. Drawn
// upside down, its handle rises as the value does, and the wheel turned up counts up. A vertical
// bar's upper arrow (and its groove above the handle) steps the value down whatever the bar's
// inversion, so each such step is turned round as it is taken. A click in the groove steps one,
// as an arrow does. The bar takes no focus, so no keys move it.
namespace UpDownArrows {

// Makes `bar` count the way its arrows point, over `min`..`max`.
void CountTheWayTheyPoint(QScrollBar* bar, int min, int max);

}  // namespace UpDownArrows
