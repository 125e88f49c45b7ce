#pragma once
#include "app/session/PageForm.h"

// The Corvasc page. Only its title and the way back to the main menu so far.
class frmCorvasc : public PageForm {
    Q_OBJECT
public:
    explicit frmCorvasc(QWidget* parent = nullptr);
};
