#pragma once
#include <QLabel>
#include <QMouseEvent>

// A label or picture that reacts to clicks and to the pointer moving over it, as the windows'
// image links and hot images do. A movement over it is its own: it does not pass on to the
// window behind it, whose own movement handler would undo what this one's did (a Main Menu link
// lit over the window's background, a hot image lit over the picture).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr) : QLabel(parent) { setMouseTracking(true); }
    ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setMouseTracking(true); }

signals:
    void clicked();
    void mouseMoved(QPoint position);
    // The pointer left the label: a hover highlight that the label's movement lit goes off, even
    // when the pointer goes on to another control or out of the window.
    void left();

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) emit clicked();
        QLabel::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        emit mouseMoved(event->position().toPoint());
        event->accept();
    }
    void leaveEvent(QEvent* event) override {
        emit left();
        QLabel::leaveEvent(event);
    }
};
