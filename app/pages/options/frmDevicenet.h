#pragma once
#include "app/session/PageForm.h"

// The DeviceNet page. Only its title and the way back to the main menu so far.
class frmDevicenet : public PageForm {
    Q_OBJECT
public:
    explicit frmDevicenet(QWidget* parent = nullptr);
};
