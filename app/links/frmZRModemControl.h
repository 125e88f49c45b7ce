#pragma once
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <array>
#include <cstdint>

#include "platform/SettingsStore.h"

class QButtonGroup;

// "Actuator Modem Setup": sets the actuator's own modem mode (function 0xEA) and shows the
// modem settings remembered on this PC. The configuration page opens it modally; "Done" saves
// the shown settings and closes it. The opener owns the dialog (usually on its stack) and makes
// a new one for every opening, so every opening loads the stored values again.
//
// The "Modem Setup" frame is display only: its controls are disabled and nothing enables them.
class frmZRModemControl : public QDialog {
    Q_OBJECT
public:
    explicit frmZRModemControl(QWidget* parent = nullptr);

    static constexpr int kModes = 3;  // optMode(0) Off, (1) Auto Dial, (2) Auto Answer
    static constexpr int kTypedLengthLimit = 16;

    // The selected mode, sent as byte 6 of the request.
    std::int16_t ModemModeIndex = 0;

    QGroupBox* fraMode = nullptr;
    std::array<QRadioButton*, kModes> optMode{};
    QLabel* lblDescription = nullptr;
    QPushButton* cmdSetZO2ModemMode = nullptr;

    QGroupBox* fraModemStrings = nullptr;
    QLabel* lblInitString = nullptr;
    QLineEdit* txtInitString = nullptr;
    QLabel* lblIrDADevID = nullptr;
    QLineEdit* txtIrDADevID = nullptr;
    QLabel* lblDialNumber = nullptr;
    QLineEdit* txtDialNumber = nullptr;
    QLabel* lblTimeout = nullptr;
    QScrollBar* hsbTimeout = nullptr;
    QLabel* lblTimerVal = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* cmdGet = nullptr;

    QPushButton* cmdOK = nullptr;

public slots:
    void Form_Load();
    // how: a message for the user's choice, the log for the window's own at its load.
    void optMode_Click(int index, platform::SettingsReport how = platform::SettingsReport::Message);
    void hsbTimeout_Change();
    void hsbTimeout_Scroll();
    void cmdSetZO2ModemMode_Click();
    void cmdOK_Click();

private:
    void buildModeFrame();
    void buildModemStringsFrame();
    QLineEdit* addStringRow(const QString& caption, const QString& labelName, const QString& name, int top,
                            QLabel*& label);
    void LoadModemSetup();
    void SaveModemSetup();

    QButtonGroup* modeGroup_ = nullptr;
};
