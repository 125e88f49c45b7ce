#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/pages/eeprom/CalibrationWindow.h"
#include "app/pages/eeprom/SensorReplacement.h"
#include "app/session/ClickLabel.h"

// The torque sensor replacement window, shown modally from the EEPROM page: from the last five
// digits of the old and the new transducer's bar code it carries the actuator's torque
// calibration over to the new transducer (read, recompute, write).
class frmNewTorqueCal : public CalibrationWindow {
    Q_OBJECT
public:
    explicit frmNewTorqueCal(QWidget* parent = nullptr);

    QLabel* lblOldBarcode = nullptr;
    QLineEdit* txtOldBarcode = nullptr;
    QLabel* lblNewBarcode = nullptr;
    QLineEdit* txtNewBarcode = nullptr;
    QPushButton* cmdCalibrate = nullptr;
    QPushButton* cmdExit = nullptr;
    ClickLabel* imgHelp = nullptr;

    void EnableSensorControls(bool enabled);
    bool ValidateBarcodes();
    bool ReadSensorCalibration();
    bool PerformCalculations();
    bool WriteSensorCalibration();

public slots:
    void cmdCalibrate_Click();
    void cmdExit_Click();
    void imgHelp_Click();

protected:
    // The bar-code boxes take digits up to five, and backspace; anything else beeps.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();

    TorqueCalibration values_;
    SensorReplacement::SensorVolts old_;
    SensorReplacement::SensorVolts new_;
};
