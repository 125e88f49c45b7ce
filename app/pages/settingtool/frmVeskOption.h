#pragma once
#include "app/session/PageForm.h"

// The Vesk Option page. Only its title and the way back to the main menu so far.
class frmVeskOption : public PageForm {
    Q_OBJECT
public:
    explicit frmVeskOption(QWidget* parent = nullptr);
};
