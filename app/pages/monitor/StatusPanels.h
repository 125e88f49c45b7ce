#pragma once
#include <QColor>
#include <QWidget>

// The painted indicators of the event monitor's status display. Each holds only the state it was
// last given (StatusDisplay works the states out) and paints it.

// A vertical bar filled from the bottom: a coloured background (with an optional upper band, the
// torque's 100-120 %) under a cover that hangs from the top.
class LevelBar : public QWidget {
    Q_OBJECT
public:
    // bandShare: the part of the height, from the top, drawn in bandColour (0 for none).
    LevelBar(const QColor& fill, QWidget* parent = nullptr, double bandShare = 0, const QColor& bandColour = Qt::red);
    // The cover's height in pixels, as StatusDisplay::CoverHeight gives it for this bar's height.
    void setCoverHeight(int pixels);
    int coverHeight() const { return cover_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_, band_;
    double bandShare_;
    int cover_;
};

// One input or relay drawn as a symbol with its caption:
//  Contact - a push button: a moving bar over two fixed contacts and a round lamp; closed: the
//            bar rests on the contacts and the lamp is yellow, open: lifted and pale yellow.
//  Switch  - a selector: a frame yellow while made and pale yellow while open, its arm across
//            the contacts or raised.
//  Battery - a battery body, pale yellow with its charge bar, or red without it when low.
//  Relay   - an indication contact: the arm at rest (0) or energised (1), and a round lamp
//            yellow while the contact is made.
class StatusSymbol : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Contact, Switch, Battery, Relay };
    StatusSymbol(Kind kind, const QString& caption, QWidget* parent = nullptr);

    // Contact: closed; Switch: made; Battery: low; Relay: the contact made.
    void setState(bool on, int arm = 0);
    bool on() const { return on_; }
    int arm() const { return arm_; }
    QColor lampColour() const;
    QString caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    QString caption_;
    bool on_ = false;
    int arm_ = 0;
};
