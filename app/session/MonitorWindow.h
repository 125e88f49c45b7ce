#pragma once
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QTimer;

// A card monitor's lamp window: it floats on top of the other windows, opens at the screen's
// top-left corner without taking the focus, has an "Always On Top" box that switches the
// floating on and off without moving it, and closes itself at the first check (every 3000 ms)
// after its page's open flag has been cleared.
// Its values are live values of the actuator its page talks to, so it lives no longer than they
// do: it closes as soon as its page is hidden (back to the main menu) or goes, and at a new
// log-in or call; and a window of its kind shown closes any other one of that kind.
class MonitorWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCloseCheckMs = 3000;

    // page: the page window that shows its values (none for a window shown alone); pageOpen: the
    // page's flag in PageOpenFlags; width, height: the client area in twips.
    MonitorWindow(QWidget* page, const bool& pageOpen, const QString& caption, int width, int height);
    ~MonitorWindow() override;

    QCheckBox* chkAlwaysOnTop = nullptr;
    QTimer* tmrCloseCheck = nullptr;

    // Shows the window on top; the first showing (and a showing after the user closed it) puts
    // it at its first place (FirstPlace). Another window of its kind closes.
    void ShowOnTop();
    bool OnTop() const;

    // Closes the window for good (its page makes a new one when it shows values again).
    void Dismiss();

    void chkAlwaysOnTop_Click();
    void tmrCloseCheck_Timer();

    // Sets a lamp's text and back colour.
    static void SetLamp(QLabel* lamp, const QString& text, const QColor& colour);

protected:
    // Lamp frames stand side by side, each row holding a caption on the left and the lamp (a
    // centred label, "OK" on green) on the right; rows are kLampPitch twips apart from kLampTop.
    static constexpr int kLampTop = 300;
    static constexpr int kLampPitch = 285;
    static constexpr int kLampFrameWidth = 4140;
    static constexpr int kLampCaptionWidth = 2760;
    static constexpr int kLampWidth = 1080;
    static constexpr int LampFrameHeight(int rows) { return kLampTop + rows * kLampPitch + 60; }
    // A lamp that is not shown is built all the same (its caption and lamp hidden), so the poll
    // can update it.
    QLabel* AddLamp(QGroupBox* frame, int row, const QString& captionName, const QString& caption,
                    const QString& lampName, bool shown = true);
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Where the first showing puts the window: the screen's top-left corner.
    virtual QPoint FirstPlace() const { return {0, 0}; }

private:
    QWidget* page_;
    const bool& pageOpen_;
    bool placed_ = false;
};
