#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <cstdint>

#include "app/pages/monitor/DiagnosticChecks.h"
#include "app/session/ClickLabel.h"
#include "app/session/PageChrome.h"
#include "app/session/PageForm.h"

// The diagnostics page: one button reads four words of the actuator's RAM and one control
// register and shows a verdict per check in twenty boxes under "Control", "Valve", "Actuator"
// and "Battery", lights four alarm lamps and counts the alarms; the result can be copied or
// printed as a plain-text report. The checks and the report are in DiagnosticChecks. The page
// stays loaded when the user goes back to the menu and keeps the last run's result.
class frmDoctor : public PageForm {
    Q_OBJECT
public:
    explicit frmDoctor(QWidget* parent = nullptr);

    QLabel* lblmenu_0 = nullptr;
    QPushButton* cmdStart = nullptr;
    std::array<QLineEdit*, 21> txtResult{};  // no box 9: that element stays null
    std::array<QLabel*, 4> lblGroups{};
    QLabel* lblControl = nullptr;
    QLabel* lblActuator = nullptr;
    QLabel* lblValve = nullptr;
    QLabel* lblBattery = nullptr;
    QLabel* lblFaultsFound = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdPrint = nullptr;
    ClickLabel* imgMainMenu = nullptr;
    ClickLabel* lblMain = nullptr;
    QLabel* shpHotSquare = nullptr;
    ClickLabel* imgHelp = nullptr;

    std::int16_t AlarmCount() const { return alarmCount_; }
    // The report of the boxes and the count caption as they stand; reads nothing from the actuator.
    QString BuildDiagnosticReport() const;
    // Shows the verdicts, lamps and count of a run's five words.
    void ShowDiagnosis(const DiagnosticChecks::Words& words);
    // Every box empty and the lamps quiet, as before a first run; the three group lamps stay
    // when they show the run that is ending.
    void ClearDiagnosis(bool keepGroupLamps);

public slots:
    // Runs the checks. While a run waits for the actuator the button is disabled, so a second
    // run cannot start inside the first.
    void cmdStart_Click();
    void cmdCopy_Click();
    void cmdPrint_Click();
    void imgHelp_Click();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildGroups();
    void buildLampsAndCommands();
    void buildChrome();
    void Diagnose();
    void ShowGroupLamps(std::int32_t alarmGroup);

    std::int16_t alarmCount_ = 0;
    PageChrome::Chrome chrome_;
};
