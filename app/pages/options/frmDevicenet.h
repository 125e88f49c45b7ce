#pragma once
#include <QList>
#include <array>

#include "app/pages/options/OptionPageBase.h"

class AddressBoxes;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The DeviceNet card page: the card's registers as sliders, lists and the address boxes, filled
// from and edited into the DeviceNet settings variables; the card's serial number, which only the
// maker's staff may change; and the hidden analogue input maximum.
class frmDevicenet : public OptionPageBase {
    Q_OBJECT
public:
    explicit frmDevicenet(QWidget* parent = nullptr);

    QGroupBox* fraNetSetting = nullptr;
    QLineEdit* txtDeviceNetAddDec = nullptr;
    QScrollBar* udnDeviceNetAdd = nullptr;
    QLineEdit* txtDeviceNetAddHex = nullptr;
    QComboBox* cbBaudRate = nullptr;
    QGroupBox* fraSerialNumber = nullptr;
    std::array<QLineEdit*, 4> txtSerNo{};
    QPushButton* cmdSetSerNo = nullptr;
    QGroupBox* fraAnInpMax = nullptr;
    QPushButton* cmdSetAnalogInputMax = nullptr;
    QLineEdit* txtReadBack = nullptr;


    void ShowDeviceNetSettings();
    void EnableDeviceNetControls(bool enabled) { SetControlsEnabled(enabled); }

    void cmdSendToZR_Click() override;
    void cmdSetSerNo_Click();
    void cmdSetAnalogInputMax_Click();
    void cbBaudRate_Click();
    void cboSigLoss_Click();
    void optChannel_Click(int index);
    void txtDeviceNetAddDec_Change();
    void udnDeviceNetAdd_Change();

protected:
    void ShowCardSettings() override { ShowDeviceNetSettings(); }
    // The serial number's boxes and "Change", for the types that may change it.
    void ApplyUserAccess() override;
    void FillPageLists() override;
    QList<QWidget*> BusyFrames() const override;
    QList<QWidget*> PageSettingControls() const override;

private:
    void buildLayout();
    void reportNoResponse();
    AddressBoxes* address_ = nullptr;
};
