#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <array>

#include "app/comms/LinkGate.h"
#include "app/config/HeldConfiguration.h"
#include "app/pages/eeprom/CalibrationWindow.h"
#include "app/pages/eeprom/TorqueCalibration.h"
#include "app/session/ClickLabel.h"

// The torque calibration window, shown modally from the EEPROM page: reads and writes the six
// calibration values in the actuator's RAM, computes offsets and scales from the transducer's bar
// code and the rated thrust, and keeps the values in configuration files through the
// configuration image. File loads and saves are reported on the EEPROM page's status label.
// The window keeps the origin of the values it shows: read by its Get, or loaded from a file the
// user chose, over the link now up; a new window's defaults come from no actuator. A value the user
// types, and every value Calculate gives, is the user's own. Set sends values of this link or the
// user's own; once the actuator took them all, the configuration the window holds and memory's
// take them, as a read would give them. Save files the values with the configuration the window
// holds (the one in memory as it opened, got its values or loaded its file) and changes nothing
// in memory; a window that took none (memory held no configuration then), one that still shows
// its defaults, or one whose image was of another source than its settings and cards (an image
// read beside a file's settings), saves nothing and says so, before asking for a file.
class frmTorqueCal : public CalibrationWindow {
    Q_OBJECT
public:
    // statusLabel: the owner's status line (may be null).
    explicit frmTorqueCal(QLabel* statusLabel, QWidget* parent = nullptr);

    QLabel* lblCLOffset = nullptr;
    QLineEdit* txtCLOffset = nullptr;
    QLabel* lblACLOffset = nullptr;
    QLineEdit* txtACLOffset = nullptr;
    QLabel* lblCLScale = nullptr;
    QLineEdit* txtCLScale = nullptr;
    QLabel* lblACLScale = nullptr;
    QLineEdit* txtACLScale = nullptr;
    QLabel* lblNormal = nullptr;
    QLineEdit* txtNormal = nullptr;
    QLabel* lblGain = nullptr;
    QLineEdit* txtGain = nullptr;
    QLabel* lblBarCode = nullptr;
    QLineEdit* txtBarCode = nullptr;
    QLabel* lblThrust = nullptr;
    QLineEdit* txtThrust = nullptr;

    QPushButton* cmdGet = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* CmdLoad = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCalc = nullptr;
    QPushButton* cmdExit = nullptr;
    ClickLabel* imgHelp = nullptr;

    // The six values as the window holds them.
    const TorqueCalibration& Values() const { return values_; }

    void ShowCalibrationValues();
    void EnableCalibrationButtons(bool enabled);
    void LoadCalibrationFromImage();

public slots:
    void cmdGet_Click();
    void cmdSend_Click();
    void cmdCalc_Click();
    void CmdLoad_Click();
    void cmdSave_Click();
    void cmdExit_Click();
    void imgHelp_Click();

private:
    void buildControls();
    TorqueCal::ParsedCalibration valuesFromBoxes() const;
    // The six value boxes.
    std::array<QLineEdit*, 6> calibrationBoxes() const;
    void setStatus(const QString& text);
    // The busy switch: buttons and hourglass together.
    void setCommandsBusy(bool busy);

    QPointer<QLabel> status_;
    // Where the values shown came from: the stamp of the window's fill, or none once the user has
    // entered each of the six (typed, or the offsets and scales given by Calculate).
    LinkGate::Origin valuesOrigin() const;
    // The boxes (their rules' names) that show the window's defaults: before any fill, those the
    // user has not entered a value in (typed, or an offset or scale given by Calculate). A default
    // came from no actuator and nobody chose it, so neither Set nor Save takes one; the gates take
    // values of no source as the user's own, so the window asks this first.
    QStringList defaultBoxes() const;
    // False, after one message naming those boxes, while any shows a default.
    bool passNoDefaults(bool save) const;
    bool allChosen() const;  // the user has entered each of the six values
    // A fill of the six boxes stamped `origin`, with the configuration in memory that goes with it.
    void filledWith(LinkGate::Origin origin);
    // The six values the actuator took with a Set.
    void takeSent(const TorqueCalibration& values);

    TorqueCalibration values_;
    // Of the window's last fill of values_ and the boxes; none before the first: every fill (its
    // Get, its Load) is stamped with a source.
    LinkGate::Origin origin_;
    QSet<const QObject*> chosen_;  // the boxes the user has entered a value in since
    HeldConfiguration held_ = HeldConfiguration::FromMemory(LinkGate::OriginOf(LinkGate::Read::Settings));
};
