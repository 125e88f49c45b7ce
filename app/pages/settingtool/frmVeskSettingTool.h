#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The setting-tool explorer: the window through which the user works with the hand-held setting
// tool after a log-in with the setting tool as the target. The log-in shows it modally (exec()).
// So far it offers what the log-in relies on: its load keeps its controls disabled under the
// hourglass until the tool's status has been read (cmdRefresh_Click) or EnableStatus(true); its
// unload (Exit button, close box) tells the user that the program goes on off-line, unloads the
// link window that served the tool and sets LinkMode 0.
class frmVeskSettingTool : public QDialog {
    Q_OBJECT
public:
    explicit frmVeskSettingTool(QWidget* parent = nullptr);
    ~frmVeskSettingTool() override;

    QLabel* lblTitle = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdExit = nullptr;

    // Closing by any way runs the unload once.
    void done(int result) override;

public slots:
    // Reads the tool's data table, status and format, version and program state; a failed
    // request is reported and ends the reading. Ends with the controls enabled.
    void cmdRefresh_Click();
    // Enables or disables the explorer's controls; disabled shows the hourglass.
    void EnableStatus(bool enabled);
    void cmdExit_Click();

private:
    void Form_Unload();

    bool unloaded_ = false;
    bool busyPointer_ = false;
};
