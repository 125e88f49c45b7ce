#include "app/pages/settingtool/frmSettingTool.h"

#include <QLabel>
#include <QVBoxLayout>

frmSettingTool::frmSettingTool(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSettingTool"));
    setWindowTitle(QStringLiteral("Virtual Setting Tool"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Virtual Setting Tool"), this);
    caption->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(caption);
}
