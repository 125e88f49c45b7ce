#pragma once
#include "app/session/PageForm.h"

// The Datalogger page. Only its title and the way back to the main menu so far.
class frmDatalog : public PageForm {
    Q_OBJECT
public:
    explicit frmDatalog(QWidget* parent = nullptr);
};
