#pragma once
#include "app/session/PageForm.h"

// The Trevolant page. Only its title and the way back to the main menu so far.
class frmTrevolant : public PageForm {
    Q_OBJECT
public:
    explicit frmTrevolant(QWidget* parent = nullptr);
};
