#pragma once
#include <QDialog>
#include <QString>
#include <functional>

#include "app/common/EEPromDatDefs.h"
#include "app/session/ClickLabel.h"
#include "platform/Twips.h"

// What the two torque calibration windows share: a fixed-size modal dialog with no minimise or
// maximise button, centred on the window that opens it, that cannot be closed while one of its
// commands talks to the actuator.
class CalibrationWindow : public QDialog {
    Q_OBJECT
public:
    CalibrationWindow(const QString& caption, int widthTwips, int heightTwips, QWidget* parent);

    // Writes the bytes of a write the actuator took into an image.
    using Bytes = std::function<void(EEPromDatDefs::Image&)>;
    // The window that opened this one is told each write the actuator took from it, so that its
    // own configuration takes the write too (as the EEPROM page's image does).
    void OnWritten(std::function<void(const Bytes&)> opener) { opener_ = std::move(opener); }

protected:
    // A write the actuator took: memory takes it through the one rule for every write, and the
    // window that opened this one is told.
    void tookWrite(const Bytes& bytes);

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
    std::function<void(const Bytes&)> opener_;
};

inline const QString kCalibrationHelpPage = QStringLiteral("TorqueCal.htm");
