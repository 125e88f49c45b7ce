#pragma once
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <optional>

#include "app/config/OptionProbe.h"

// "Checking ZR for Options...": the small modal dialog in which the option probe runs. Its load
// puts the probe's comms settings in force, its timer runs the probe once and closes it, and its
// unload puts the saved comms settings back, however it closes. It has no cancel.
class dlgDialog : public QDialog, public OptionProbe::ProbeView {
    Q_OBJECT
public:
    explicit dlgDialog(QWidget* parent = nullptr);
    ~dlgDialog() override;

    QProgressBar* ProgressBar1 = nullptr;  // 0-100
    QLabel* lblMessage = nullptr;
    QTimer* Timer1 = nullptr;

    // --- ProbeView ---
    void setProgress(int percent) override;
    void setMessage(const QString& text) override;

    // Escape and the window's close do nothing: the probe always runs to its end.
    void reject() override {}
    void done(int result) override;

public slots:
    void Timer1_Timer();

private:
    void Form_Load();
    void Form_Unload();

    // The comms settings in force before the dialog loaded; empty once they are back.
    std::optional<OptionProbe::SavedCommsSettings> saved_;
};

// Makes CheckOptions show the probe in this dialog, over the active window.
void InstallProbeDialog();
