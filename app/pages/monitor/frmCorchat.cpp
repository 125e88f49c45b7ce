#include "app/pages/monitor/frmCorchat.h"

#include <QLabel>
#include <QVBoxLayout>

frmCorchat::frmCorchat(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCorchat"));
    setWindowTitle(QStringLiteral("Corchat"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Corchat"), this);
    caption->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(caption);
}
