#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <optional>

#include "app/session/ClickLabel.h"

// The test page, shown modally by the main menu's "Test" button:
//     frmTest test(parent);
//     test.exec();
// It lights the indicator lamps the user ticks, drives the actuator's display into fixed test
// patterns or a running digit cycle, and tests the actuator's 9 V battery. Nothing of it is kept
// between openings. The bytes it sends are in TestPageFrames.
class frmTest : public QDialog {
    Q_OBJECT
public:
    explicit frmTest(QWidget* parent = nullptr);

    QGroupBox* fraLEDs = nullptr;
    std::array<QCheckBox*, 4> chkLED{};
    std::array<QLabel*, 4> shpLed{};
    QPushButton* cmdIRSet = nullptr;
    QGroupBox* fraBattery = nullptr;
    std::array<QLabel*, 4> shpBat{};  // 0 body, 1 and 3 terminals, 2 the charge bar
    QPushButton* cmdTestBattery = nullptr;
    QLabel* lblBatResult = nullptr;
    QGroupBox* fraLCD = nullptr;
    std::array<QPushButton*, 6> cmdLCD{};
    QPushButton* cmdDone = nullptr;
    ClickLabel* imgHelp = nullptr;

    static inline const QString kCycleDigits = QStringLiteral("Cycle Digits");
    static inline const QString kStopCycle = QStringLiteral("Stop Cycle");
    static inline int CycleStepMs = 333;  // the digit cycle's step (tests shorten it)

    // The battery test's answer (the first reply data byte) as text, colour and charge bar;
    // none: no answer.
    void ShowBatteryResult(std::optional<std::uint8_t> flags);

    // Closing the window in any way ends a running digit cycle at its next turn.
    void done(int result) override;

public slots:
    void cmdIRSet_Click();
    void cmdLCD_Click(int index);
    void cmdTestBattery_Click();
    void cmdDone_Click();
    void imgHelp_Click();

private:
    void buildLamps();
    void buildBattery();
    void buildDisplay();
    // busy: every control that could start a request is disabled and the pointer is the
    // hourglass. wholeDisplay false is the digit cycle: the cycle button stays live and turns
    // into "Stop Cycle" while busy.
    void SetTestBusy(bool busy, bool wholeDisplay);
    void ShowDisplayPattern(int index);
    void CycleDigits();
    void setCycleButton(bool cycling);

    bool closed_ = false;
};
