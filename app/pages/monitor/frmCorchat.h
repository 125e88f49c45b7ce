#pragma once
#include <QDialog>

// The Corchat window, shown modally from the main menu. Only its title so far.
class frmCorchat : public QDialog {
    Q_OBJECT
public:
    explicit frmCorchat(QWidget* parent = nullptr);
};
