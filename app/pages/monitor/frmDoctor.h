#pragma once
#include "app/session/PageForm.h"

// The Diagnostic page. Only its title and the way back to the main menu so far.
class frmDoctor : public PageForm {
    Q_OBJECT
public:
    explicit frmDoctor(QWidget* parent = nullptr);
};
