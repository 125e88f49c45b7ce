#pragma once
#include "app/session/PageForm.h"

// The Configuration page. Only its title and the way back to the main menu so far.
class frmConfigure : public PageForm {
    Q_OBJECT
public:
    explicit frmConfigure(QWidget* parent = nullptr);
};
