#include "app/pages/configuration/frmVirtualNameplate.h"

#include <QLabel>
#include <QVBoxLayout>

frmVirtualNameplate::frmVirtualNameplate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVirtualNameplate"));
    setWindowTitle(QStringLiteral("Virtual Nameplate"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Virtual Nameplate"), this);
    caption->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(caption);
}
