#pragma once
#include "app/session/PageForm.h"

// The Modbus page. Only its title and the way back to the main menu so far.
class frmModbus : public PageForm {
    Q_OBJECT
public:
    explicit frmModbus(QWidget* parent = nullptr);
};
