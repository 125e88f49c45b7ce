#pragma once
#include <QDialog>

// The Virtual Setting Tool window, shown modally from the main menu. Only its title so far.
class frmSettingTool : public QDialog {
    Q_OBJECT
public:
    explicit frmSettingTool(QWidget* parent = nullptr);
};
