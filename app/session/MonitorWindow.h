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
class MonitorWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCloseCheckMs = 3000;

    // pageOpen: the page's flag in PageOpenFlags; width, height: the client area in twips.
    MonitorWindow(const bool& pageOpen, const QString& caption, int width, int height);

    QCheckBox* chkAlwaysOnTop = nullptr;
    QTimer* tmrCloseCheck = nullptr;

    // Shows the window on top; the first showing (and a showing after the user closed it) puts
    // it at the screen's top-left corner.
    void ShowOnTop();
    bool OnTop() const;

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

private:
    const bool& pageOpen_;
    bool placed_ = false;
};
