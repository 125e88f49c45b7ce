#pragma once
#include "app/session/PageForm.h"

// The ZRT Settings page. Only its title and the way back to the main menu so far.
class frmZRT : public PageForm {
    Q_OBJECT
public:
    explicit frmZRT(QWidget* parent = nullptr);
};
