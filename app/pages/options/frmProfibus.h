#pragma once
#include "app/session/PageForm.h"

// The Profibus page. Only its title and the way back to the main menu so far.
class frmProfibus : public PageForm {
    Q_OBJECT
public:
    explicit frmProfibus(QWidget* parent = nullptr);
};
