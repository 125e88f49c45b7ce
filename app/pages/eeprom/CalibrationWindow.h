#pragma once
#include <QDialog>
#include <QString>

#include "app/session/ClickLabel.h"
#include "platform/Twips.h"

// What the two torque calibration windows share: a fixed-size modal dialog with no minimise or
// maximise button, centred on the window that opens it, that cannot be closed while one of its
// commands talks to the actuator.
class CalibrationWindow : public QDialog {
    Q_OBJECT
public:
    CalibrationWindow(const QString& caption, int widthTwips, int heightTwips, QWidget* parent);

protected:
    // The window disabled with the hourglass while busy.
    void setBusy(bool busy);
    bool busy() const { return busy_; }
    void closeEvent(QCloseEvent* event) override;
    // Over the middle of the owner (of the screen without one).
    void CentreOnOwner();

    // The help image "imgHelp" at a place in twips; the window connects its click.
    ClickLabel* makeHelpImage(int left, int top);

private:
    bool busy_ = false;
};

inline const QString kCalibrationHelpPage = QStringLiteral("TorqueCal.htm");
