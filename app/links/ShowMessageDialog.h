#pragma once
#include <QDialog>
#include <QLabel>
#include <QMargins>
#include <QMetaObject>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTimer>

// The alert: a small modeless box with a title, a message and a "Hide" button, for link status
// messages that must not stop the program. At most one is on screen; it is created by
// ShowMessageDialog and deletes itself when it closes.
//
// While a message box (or any other modal window) waits for the user, the alert stands by that
// box: it is placed beside it, clear of its text and buttons, and belongs to it for as long as the
// box is up, so that its "Hide" still takes the click that the box refuses to every other window.
// When the box goes the alert stays where it is, on its own again, with its countdown running on.
class dlgDialogMessage : public QDialog {
    Q_OBJECT
public:
    explicit dlgDialogMessage(QWidget* parent = nullptr);

    // The alert on screen, or null.
    static dlgDialogMessage* loaded();

    // The countdown's interval for a number of seconds: seconds + 1 whole seconds. Computed
    // wide, so any 16-bit count gives its true interval; 0 or a negative count: no countdown.
    static int intervalMs(int seconds);

    QLabel* Image1 = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* cmdHide = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    void cmdHide_Click();
    void Timer1_Timer();

    // Stands by the modal window that waits for the user now, or on its own when there is none.
    void StandByModalBox();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
    void centreOnOwner();
    void placeByBox();
    void keepClearOfBox();
    void tellWindowManager();
    void standAt(QPoint at);
    void settle();
    // Stops watching the box the alert stood by (its hiding, moves and frame).
    void letGoOfBox();
    void leaveBox();

    QPointer<QWidget> box_;
    QMetaObject::Connection boxHides_;
    // While the alert stands by a box it looks every kKeepClearMs whether the two frames still
    // stand apart: a window manager frames and places a box some time after it shows, with no
    // event for the frame alone.
    static constexpr int kKeepClearMs = 200;
    QTimer keepClear_;
    // The alert's owner changed since the window manager last saw it shown.
    bool ownerChanged_ = false;
    // The alert's frame when it was last placed by the box.
    QMargins placedFrame_;
    // Where the alert's frame should stand, and how many corrections are left to bring it there.
    static constexpr int kSettleTries = 4;
    QPoint standAt_;
    int settling_ = 0;
};

// Shows the alert with the message and the caption, and returns at once. With seconds not 0 the
// alert closes itself after seconds + 1 seconds; with 0 it stays until the user presses "Hide".
// Called while the alert is open, it replaces the text and title and restarts (or, with 0,
// cancels) the countdown.
void ShowMessageDialog(const QString& message, const QString& caption, int seconds);
