#include "app/pages/monitor/frmTest.h"

#include <QLabel>
#include <QVBoxLayout>

frmTest::frmTest(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTest"));
    setWindowTitle(QStringLiteral("Test"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Test"), this);
    caption->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(caption);
}
