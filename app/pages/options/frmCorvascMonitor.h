#pragma once
#include <array>

#include "app/session/MonitorWindow.h"

class QGroupBox;
class QLabel;

// The two-wire network card's lamp window: sixteen alarm and sixteen status lamps.
class frmCorvascMonitor : public MonitorWindow {
    Q_OBJECT
public:
    // page: the page whose card it shows (none for the window shown alone).
    explicit frmCorvascMonitor(QWidget* page = nullptr);

    QGroupBox* frmAlarms = nullptr;
    QGroupBox* frmStatus = nullptr;
    std::array<QLabel*, 16> lblAlarmState{};   // by bit
    std::array<QLabel*, 16> lblStatusState{};  // by bit

    // Every lamp from the two words (bit i drives lamp i).
    void ShowWords(int alarms, int status);
};
