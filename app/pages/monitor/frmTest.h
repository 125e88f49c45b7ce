#pragma once
#include <QDialog>

// The Test window, shown modally from the main menu. Only its title so far.
class frmTest : public QDialog {
    Q_OBJECT
public:
    explicit frmTest(QWidget* parent = nullptr);
};
