#pragma once
#include <QDialog>
#include <array>

#include "app/pages/configuration/NameplateParse.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The Virtual Nameplate window, shown modally from the main menu: the actuator's rating plate
// drawn from its stored nameplate text, taken from the configuration in memory when the window
// opens, from the actuator (Get) or from a configuration file (Load).
class frmVirtualNameplate : public QDialog {
    Q_OBJECT
public:
    explicit frmVirtualNameplate(QWidget* parent = nullptr);

    void cmdGet_Click();
    void cmdLoad_Click();
    void ResetNameplate();
    // Fills the plate from a nameplate text; false when the text has more fields than the plate.
    bool ParseNameplate(const QString& text);
    // The notes and manufacturing texts from the configuration image in memory.
    void ReadEepromStrings();
    void EnableButtons(bool enabled);

    std::array<QLineEdit*, Nameplate::kBoxCount> txtVNP{};
    QLineEdit* txtolddate = nullptr;
    QLabel* lblolddate = nullptr;
    QLabel* imgZR = nullptr;
    QLabel* imgZRT = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* lblMaker = nullptr;
    QFrame* shpBackground = nullptr;
    QLabel* lblSerial = nullptr;
    QLabel* lblWiring = nullptr;
    QLabel* lblActTyp = nullptr;
    QLabel* lblSize = nullptr;
    QLabel* lblBase = nullptr;
    QLabel* lblcoupling = nullptr;
    QLabel* lblSpeed = nullptr;
    QLabel* lblRPM = nullptr;
    QLabel* lbltorque = nullptr;
    QLabel* lblNm = nullptr;
    QLabel* lblEnclosure = nullptr;
    QLabel* lblVoltage = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblRigNo = nullptr;
    QPushButton* cmdGet = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdDone = nullptr;
    QLabel* imgHelp = nullptr;

private:
    void build();
    void showView(const Nameplate::NameplateView& view);
    // The stored texts' nameplate on a freshly reset plate, or the "no data" message.
    bool showStoredNameplate(bool tellWhenNone);
    Nameplate::NameplateView view_;
};
