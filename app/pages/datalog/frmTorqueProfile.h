#pragma once
#include "app/session/PageForm.h"

// The Profile Torque Switch page. Only its title and the way back to the main menu so far.
class frmTorqueProfile : public PageForm {
    Q_OBJECT
public:
    explicit frmTorqueProfile(QWidget* parent = nullptr);
};
