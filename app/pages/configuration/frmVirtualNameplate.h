#pragma once
#include <QDialog>

// The Virtual Nameplate window, shown modally from the main menu. Only its title so far.
class frmVirtualNameplate : public QDialog {
    Q_OBJECT
public:
    explicit frmVirtualNameplate(QWidget* parent = nullptr);
};
