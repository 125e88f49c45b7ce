#pragma once
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "adaptorsetup/SerialLine.h"
#include "adaptorsetup/SetupExchanges.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;

// The utility's one window: pick the adaptor's port, see its three setting bytes as choices on
// three tabs, write one byte at a time and store them in the adaptor's flash. Every outcome goes
// to the status text Txt_Result; the bytes themselves are decided in SetupBytes and exchanged
// by SetupExchanges.
class Frm_Portwise : public QWidget {
    Q_OBJECT
public:
    explicit Frm_Portwise(adaptor::ExchangeTiming timing = {}, QWidget* parent = nullptr);
    ~Frm_Portwise() override;

    // Start-up: opens port 1 and probes it. Runs before the window is first shown.
    void Form_Load();

    void DISABLE_FRAME();
    void ENABLE_FRAME();
    void Check_TL770MX();
    void READ_EEPROM();

    // The status text exactly as set (the text box shows its CR LF line ends as line breaks).
    QString statusText() const { return status_; }
    // The three bytes of the last successful read-back.
    std::optional<adaptor::SettingBytes> lastReadBack() const { return lastReadBack_; }
    // True while an exchange waits on the adaptor.
    bool isBusy() const { return busy_; }

public slots:
    void Cmb_Port_Click();
    void CmdSend_Click();
    void Send_D_Click();
    void Send_P_Click();
    void Cmd_SaveConfig_Click();
    void Hspeed_Click(int Index);
    void FCTRL_Click(int Index);
    void CCTRL_Click(int Index);
    void OPT_Mode_Click(int Index);
    void Opt_Dis_Click(int Index);
    void Opt_PP_Click(int Index);

private:
    class BusyScope;

    void Form_Initialize();
    void buildWindow();
    QWidget* buildHostTab();
    QWidget* buildDiscoveryTab();
    QWidget* buildProtocolTab();
    void buildStatusBar();
    QList<QWidget*> settingControls() const;
    void setStatus(const QString& text);
    void writeSetting(std::uint8_t command, const std::function<std::uint8_t()>& composeValue,
                      const QString& takenText);
    std::optional<int> selectedTime() const;

public:
    // Controls, named as the form names them.
    QLabel* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* Cmb_Port = nullptr;
    QPushButton* Cmd_SaveConfig = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QPlainTextEdit* Txt_Result = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    std::array<QRadioButton*, 8> Hspeed{};
    std::array<QRadioButton*, 2> FCTRL{};
    std::array<QRadioButton*, 2> CCTRL{};
    QPushButton* CmdSend = nullptr;

    QGroupBox* Frame5 = nullptr;
    QGroupBox* Frame6 = nullptr;
    QGroupBox* Frame7 = nullptr;
    std::array<QRadioButton*, 2> OPT_Mode{};
    std::array<QRadioButton*, 2> Opt_Dis{};
    std::array<QRadioButton*, 6> OPT_DTime{};
    QPushButton* Send_D = nullptr;

    QGroupBox* Frame8 = nullptr;
    std::array<QRadioButton*, 4> Opt_PP{};
    QPushButton* Send_P = nullptr;

    adaptor::SerialLine Comm1;

private:
    adaptor::SetupExchanges exchanges_;

    // Each group's contribution to its setting byte, empty until one of its options has been
    // selected (the discovery time is read from its selection when a write runs).
    std::optional<int> Hspeed_Tag;
    std::optional<int> FCTRL_Tag;
    std::optional<int> CCTRL_Tag;
    std::optional<int> OPT_Mode_Tag;
    std::optional<int> Opt_Dis_Tag;
    std::optional<int> Opt_PP_Tag;

    QButtonGroup* OPT_DTime_Group = nullptr;
    std::optional<adaptor::SettingBytes> lastReadBack_;
    QString status_;
    bool busy_ = false;
};
