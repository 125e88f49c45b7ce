#pragma once
#include <array>
#include <cstdint>

#include "app/pages/options/OptionPageBase.h"
#include "app/pages/settingtool/VeskOptionRules.h"

class AddressBoxes;
class QLineEdit;

// The Vesk fieldbus option module page: the module's settings words (OptionDefs, VeskBus...)
// as sliders, lists, option buttons and the address boxes, laid out for the fieldbus type the
// module reports (Modbus, Profibus, Foundation, others); Send Settings writes the type's words
// one by one, and "Calibrate Analogue Input Max" has the module take its analogue input's
// present value as its maximum. Every control stores its word at once, except the actuator
// type, the tag and the Profibus ID, which StoreOptionControls copies when Send or Save runs.
class frmVeskOption : public OptionPageBase {
    Q_OBJECT
public:
    explicit frmVeskOption(QWidget* parent = nullptr);

    QGroupBox* fraVersion = nullptr;
    QLabel* lbltype = nullptr;
    QLabel* lblversion = nullptr;
    QLabel* lblPNIC = nullptr;
    QGroupBox* fraActuator = nullptr;
    QLineEdit* txtTag = nullptr;
    QComboBox* cboActtype = nullptr;
    QGroupBox* fraNetSetting = nullptr;
    QLineEdit* txtVskBusAddDec = nullptr;
    QLineEdit* txtVskBusAddHex = nullptr;
    QScrollBar* udnVskBusAdd = nullptr;
    QLabel* Label2 = nullptr;  // "Baud Rate:"
    QComboBox* cbBaudRate = nullptr;
    QComboBox* cboParity = nullptr;
    QComboBox* cboStopBit = nullptr;
    QLabel* lblidprof_2 = nullptr;
    QLineEdit* txtProfibusID = nullptr;
    QGroupBox* fraGSD = nullptr;
    std::array<QRadioButton*, 2> OptGSD{};
    QGroupBox* fraCommAdd = nullptr;
    std::array<QRadioButton*, 2> optComAdd{};
    QGroupBox* fraData_1 = nullptr;
    std::array<QRadioButton*, 2> optdata{};
    QGroupBox* fraPartial = nullptr;
    QScrollBar* hsbPartialPos = nullptr;
    QScrollBar* hsbPartialTimer = nullptr;
    QLabel* lblpos = nullptr;
    QLabel* lblPartialTimer = nullptr;
    std::array<QRadioButton*, 2> OptPart{};
    QGroupBox* fraAnInpMax = nullptr;
    QPushButton* cmdAnaInpMax = nullptr;

    void DisplayOptionSettings();
    void ArrangeForFieldbusType();
    // The Profibus ID box: editable for the engineer types, read only for the others.
    void ApplyUserAccess() override;
    // Copies the actuator type, the tag and the Profibus ID into their words; false (nothing
    // copied) when the Profibus ID is not hexadecimal.
    bool StoreOptionControls();
    void EnableOptionControls(bool enabled) { SetControlsEnabled(enabled); }
    void FillOptionLists();

    void cmdSendToZR_Click() override;
    void cmdAnaInpMax_Click();
    void cboSigLoss_Click();
    void cbBaudRate_Click();
    void cboParity_Click();

protected:
    void ShowCardSettings() override { DisplayOptionSettings(); }
    LinkGate::Origin ShowStartValues() override;
    // What Send and Save take: the actuator type, the tag and the Profibus ID as shown, with the
    // words the other controls stored.
    void CollectShownSettings() override;
    void FillPageLists() override;
    QList<QWidget*> BusyFrames() const override;
    QList<QWidget*> PageSettingControls() const override;
    // Showing no module the type reads empty: the layout of a page opened with no module's words.
    void ArrangeShowingNoCard() override { ArrangeForFieldbusType(); }

private:
    void buildLayout();
    void buildColumnA();
    void buildColumnB();
    void buildColumnC();
    void connectControls();
    // Option button i of a group sets one bit of a word to i.
    void connectBit(const std::array<QRadioButton*, 2>& group, int word, int bit);
    void selectBit(const std::array<QRadioButton*, 2>& group, int word, int bit);
    bool isModbusType() const;
    // The module's words as the page shows them (ShownCard: its last fill, and the user's edits
    // since); every edit goes into the card settings too.
    std::uint16_t word(int w) const { return VeskOptionRules::Word(ShownCard, w); }
    void setWord(int w, int value);
    AddressBoxes* address_ = nullptr;
};
