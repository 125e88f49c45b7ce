#pragma once
#include <array>

#include "app/session/MonitorWindow.h"

class QGroupBox;
class QLabel;

// The Profibus card's lamp window: 24 status, 8 error and 8 warning lamps.
class frmProfMonitor : public MonitorWindow {
    Q_OBJECT
public:
    // page: the page whose card it shows (none for the window shown alone).
    explicit frmProfMonitor(QWidget* page = nullptr);

    QGroupBox* frmAlarms = nullptr;  // "Status"
    QGroupBox* fraErrors = nullptr;
    QGroupBox* frmWarnings = nullptr;
    std::array<QLabel*, 24> lblAlarmState{};
    std::array<QLabel*, 8> lblErrorState{};
    std::array<QLabel*, 8> lblWarningState{};

    // The lamps from the status registers 59-61, the errors (14) and the warnings (15).
    void ShowRegisters(const std::array<int, 3>& status, int errors, int warnings);
};
