#pragma once
#include <QList>
#include <array>

#include "app/pages/options/OptionPageBase.h"

class AddressBoxes;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;

// The Modbus card page, for both card versions ("Mark 1", "Mark 2"): the card's registers as
// sliders, lists and the address boxes, filled from and edited into the Modbus settings variables.
class frmModbus : public OptionPageBase {
    Q_OBJECT
public:
    explicit frmModbus(QWidget* parent = nullptr);

    QGroupBox* fraVersion = nullptr;
    QLabel* lblVersion = nullptr;
    QGroupBox* fraNetSetting = nullptr;
    QLineEdit* txtModBusAddDec = nullptr;
    QScrollBar* udnModBusAdd = nullptr;
    QLineEdit* txtModBusAddHex = nullptr;
    QComboBox* cbBaudRate = nullptr;
    QComboBox* cboParity = nullptr;
    QComboBox* cboStopBit = nullptr;
    QGroupBox* fraAnInpMax = nullptr;
    QScrollBar* hsbAnalogInMax = nullptr;


    void ShowModbusSettings();
    void ArrangeModbusLayout(std::int16_t version);
    void FillModbusLists();
    void EnableModbusControls(bool enabled) { SetControlsEnabled(enabled); }

    void cmdSendToZR_Click() override;
    void cbBaudRate_Click();
    void cboParity_Click();
    void cboStopBit_Click();
    void cboSigLoss_Click();
    void optChannel_Click(int index);
    void txtModBusAddDec_Change();
    void txtModBusAddHex_Validate();
    void udnModBusAdd_Change();

protected:
    void ShowCardSettings() override { ShowModbusSettings(); }
    void FillPageLists() override;
    QList<QWidget*> BusyFrames() const override;
    QList<QWidget*> PageSettingControls() const override;

private:
    void buildLayout();
    // The card version of the settings the page shows, whose lists and registers it uses.
    std::int16_t version() const { return ShownCard.ModbusSettingsType; }
    AddressBoxes* address_ = nullptr;
};
