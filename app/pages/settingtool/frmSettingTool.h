#pragma once
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <cstdint>

class ToolPicture;
class LedShape;

// The virtual setting tool "Setting Tool": a picture of the hand-held infrared setting tool whose
// buttons (mouse, or the numeric keypad) send the actuator its key codes, repeated while held,
// followed by a read-back of the actuator's display memory drawn beside it (four digits,
// annunciators, icons, four LEDs); and the actuator's password byte, read and written. The main
// menu shows it modally.
class frmSettingTool : public QDialog {
    Q_OBJECT
public:
    explicit frmSettingTool(QWidget* parent = nullptr);

    // The wait before the display is read back (300 ms), settable for tests.
    static inline int ReadBackWaitMs = 300;
    static constexpr int kTimerIntervalMs = 50;

    // --- Controls ---
    ToolPicture* imgSetTool = nullptr;
    std::array<QLabel*, 7> imgHot{};
    std::array<QWidget*, 4> linBeam{};
    QLabel* imgPanel = nullptr;
    std::array<QWidget*, 4> imgLCD{};                      // digits 1-4
    std::array<std::array<QLabel*, 7>, 4> imgSegment{};    // segment i of digit n
    QLabel* imgX1 = nullptr;
    QLabel* imgX2 = nullptr;
    QLabel* imgY = nullptr;
    std::array<QLabel*, 8> imgIconS{};  // icons 1-8
    std::array<LedShape*, 4> shpLed{};
    QLabel* lblSetTool = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDone = nullptr;
    QGroupBox* fraPassWord = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdGetPassword = nullptr;
    QPushButton* cmdSetPassword = nullptr;
    QLabel* lblHexRange = nullptr;
    QLabel* imgHelp = nullptr;
    QTimer* tmrms = nullptr;

    // --- Form state ---
    int PressedButton = -1;
    int FirstKey = -1;
    std::int32_t TickCount = 0;
    bool Repeating = false;
    bool BeamOn = false;
    bool SendBusy = false;

    // Presses and releases on the tool picture, at a point in twips of the picture.
    void imgSetTool_MouseDown(Qt::MouseButton button, int x, int y);
    void imgSetTool_MouseUp(Qt::MouseButton button, int x, int y);
    void KeyToToolButton(int keyCode);
    void KeyReleaseToToolButton(int keyCode);
    void ShowLCD();
    void ShowLED();

public slots:
    void cmdUpdate_Click();
    void cmdGetPassword_Click();
    void cmdSetPassword_Click();
    void cmdDone_Click();
    void tmrms_Timer();
    void imgHot_Click(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createDisplay();
    void Form_Load();
    void RepeatToolKey();
    // False when an exchange failed (its message given).
    bool SendToolKey(int button, int firstKey, int count);
    bool TransmitKeyCode(const QString& code);
    bool ReadActuatorDisplay();
    void ShowIrBeams(bool on);
    void EnableToolControls(bool enabled);
    bool refusedOnModem(int button);
    // A Get that read no password: "??" in the box, one message, the label says so.
    void passwordNotRead(const QString& message);

    bool toolEnabled_ = true;
    bool descriptionsSet_ = false;
    bool closing_ = false;
};
