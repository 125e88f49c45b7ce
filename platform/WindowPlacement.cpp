#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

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

// The inside's top-left point of a window whose frame's top-left point is `frameAt`.
QPoint insideAt(QPoint frameAt, const QMargins& frame) { return frameAt + QPoint(frame.left(), frame.top()); }

// Whether the frame Qt reports for a window can be one a window manager drew: none before the
// window is framed, and nonsense when Qt read it while the window manager was still building it.
bool knownFrame(const QMargins& frame) {
    return !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0;
}

// Whether the window has the size it was last given: a window manager makes a size given to a
// shown window its own a moment later.
bool hasItsSize(const QWidget* window) {
    const QSize size = window->size();
    return size == size.expandedTo(window->minimumSize()) && size == size.boundedTo(window->maximumSize());
}

// The placings of a shown window, made again once the window manager has framed it and it has
// its size, until it stands where they put it: only then is its frame known, and the frame is
// what the user sees and drags. The placings made before counted the frame it was expected to get;
// a window the window manager placed by its frame rather than its inside is put right too. For a
// while at most, and only while nothing else moved the window: where the user (or the program)
// moves it, it stays.
class PlacingsUntilSettled : public QObject {
public:
    using Placing = std::function<void(const QMargins&)>;
    enum class Kind { InCorner, WholeOnScreen };

    // Adds the placing of its kind, in the place of one of that kind added before.
    static void add(QWidget* window, Kind kind, Placing placing) {
        // On the offscreen platform no window manager frames a window later: what it tells at
        // once holds.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
        PlacingsUntilSettled* watch = nullptr;
        for (QObject* child : window->children())
            if ((watch = dynamic_cast<PlacingsUntilSettled*>(child))) break;
        if (!watch) watch = new PlacingsUntilSettled(window);
        const auto same = std::find_if(watch->placings_.begin(), watch->placings_.end(),
                                       [kind](const auto& p) { return p.first == kind; });
        if (same != watch->placings_.end()) watch->placings_.erase(same);
        watch->placings_.emplace_back(kind, std::move(placing));
        watch->placedAt_ = window->geometry().topLeft();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            switch (event->type()) {
            case QEvent::Hide: finish(); break;
            // The window manager's framing comes with no event of Qt's own: a showing, a move, a
            // resizing or a painting of the window may follow it.
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Paint:
            case QEvent::WindowActivate:
                QMetaObject::invokeMethod(this, &PlacingsUntilSettled::check, Qt::QueuedConnection);
                break;
            default: break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr int kPollMs = 100;
    static constexpr int kWatchMs = 5000;
    static constexpr int kAskAgainMs = 300;

    explicit PlacingsUntilSettled(QWidget* window) : QObject(window), window_(window) {
        window->installEventFilter(this);
        connect(&poll_, &QTimer::timeout, this, &PlacingsUntilSettled::check);
        poll_.start(kPollMs);
        connect(&giveUp_, &QTimer::timeout, this, &PlacingsUntilSettled::finish);
        giveUp_.setSingleShot(true);
        giveUp_.start(kWatchMs);
    }

    void check() {
        if (placings_.empty()) return;
        QWindow* handle = window_->windowHandle();
        if (!handle || !handle->isExposed()) return;
        const QMargins frame = FrameMargins(window_);
        if (!knownFrame(frame)) {
            // On the screen, and its frame not known to Qt, which reads it again only when the
            // window manager next tells of the window's place: asked for that now and then, with
            // the place the window has.
            if (!askedAt_.isValid() || askedAt_.hasExpired(kAskAgainMs)) {
                askedAt_.start();
                handle->setFramePosition(handle->framePosition());
                placedAt_ = window_->geometry().topLeft();
            }
            return;
        }
        // Moved by another than these placings: it stays where it was put. (A window manager that
        // placed the frame where the inside was to go moved the inside by the frame's margins.)
        const QPoint moved = window_->geometry().topLeft() - placedAt_;
        if (!moved.isNull() && moved != QPoint(frame.left(), frame.top())) return finish();
        if (!hasItsSize(window_)) return;
        const QRect before = window_->geometry();
        for (const auto& [kind, place] : placings_) place(frame);
        placedAt_ = window_->geometry().topLeft();
        if (window_->geometry() == before) finish();
    }

    void finish() {
        placings_.clear();
        poll_.stop();
        giveUp_.stop();
        window_->removeEventFilter(this);
        deleteLater();
    }

    QWidget* window_;
    std::vector<std::pair<Kind, Placing>> placings_;
    QPoint placedAt_;
    QElapsedTimer askedAt_;
    QTimer poll_;
    QTimer giveUp_;
};

// Runs `place` with the frame the window has or is expected to get; a shown window is placed
// again once it stands framed on the screen with its size.
void placeCountingFrame(QWidget* window, PlacingsUntilSettled::Kind kind, const PlacingsUntilSettled::Placing& place) {
    place(ExpectedFrameMargins(window));
    if (window->isVisible()) PlacingsUntilSettled::add(window, kind, place);
}

// Puts the window's inside at `at`, keeping its size: where its frame then stands is the window
// manager's to add round it.
void moveInsideTo(QWidget* window, QPoint at) {
    if (at != window->geometry().topLeft()) window->setGeometry(QRect(at, window->size()));
}

}  // namespace

QPoint ClearCorner(const QRect& area, const QSize& size, const std::vector<QRect>& occupied,
                   const std::vector<Corner>& order, const QMargins& frame) {
    const QSize outer = size.grownBy(frame);
    std::vector<QPoint> spots;
    for (Corner corner : order) spots.push_back(cornerPoint(area, outer, corner));
    return insideAt(leastCovering(spots, outer, occupied, area.topLeft()), frame);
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

QPoint WholeInside(const QRect& area, const QRect& inside, const QMargins& frame) {
    // Past the right or bottom edge: back by the overhang; then past the left or top edge
    // (also when the window is larger than the area): to that edge.
    const QRect outer = inside.marginsAdded(frame);
    const int x = std::max(area.left(), std::min(outer.left(), area.left() + area.width() - outer.width()));
    const int y = std::max(area.top(), std::min(outer.top(), area.top() + area.height() - outer.height()));
    return insideAt({x, y}, frame);
}

QMargins FrameMargins(const QWidget* window) {
    // Read from the window system's window: the widget keeps the first frame it was told of until
    // its window moves or is resized, even one read while the window manager was still building it.
    if (const QWindow* handle = window->windowHandle()) return handle->frameMargins();
    const QRect frame = window->frameGeometry(), inside = window->geometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

QRect FrameGeometry(const QWidget* window) {
    const QMargins frame = FrameMargins(window);
    return knownFrame(frame) ? window->geometry().marginsAdded(frame) : window->geometry();
}

QMargins ExpectedFrameMargins(const QWidget* window) {
    if (const QMargins own = FrameMargins(window); knownFrame(own)) return own;
    QMargins anyKind;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !other->isVisible()) continue;
        const QMargins frame = FrameMargins(other);
        if (!knownFrame(frame)) continue;
        if (other->windowType() == window->windowType()) return frame;
        if (anyKind.isNull()) anyKind = frame;
    }
    return anyKind;
}

void KeepWholeOnScreen(QWidget* window) {
    if (!window || !window->screen()) return;
    placeCountingFrame(window, PlacingsUntilSettled::Kind::WholeOnScreen, [window](const QMargins& frame) {
        moveInsideTo(window, WholeInside(window->screen()->availableGeometry(), window->geometry(), frame));
    });
}

void PlaceInClearCorner(QWidget* window, const std::vector<QRect>& occupied, const std::vector<Corner>& order) {
    if (!window || !window->screen()) return;
    placeCountingFrame(window, PlacingsUntilSettled::Kind::InCorner, [window, occupied, order](const QMargins& frame) {
        moveInsideTo(window, ClearCorner(window->screen()->availableGeometry(), window->size(), occupied, order, frame));
    });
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
