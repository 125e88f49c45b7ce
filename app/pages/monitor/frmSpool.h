#pragma once
#include "app/session/PageForm.h"

// The Monitor Actuator page. Only its title and the way back to the main menu so far.
class frmSpool : public PageForm {
    Q_OBJECT
public:
    explicit frmSpool(QWidget* parent = nullptr);
};
