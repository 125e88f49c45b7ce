#pragma once
#include <QDialog>
#include <QPushButton>
#include <QTextEdit>

// The help window: a fixed notice and "Continue", which closes it. Shown modally (exec()). The
// help pages themselves open in the desktop's browser (HelpPages.h).
class frmHelp : public QDialog {
    Q_OBJECT
public:
    explicit frmHelp(QWidget* parent = nullptr);

    QTextEdit* Text1 = nullptr;
    QPushButton* cmdContinue = nullptr;

public slots:
    void cmdContinue_Click();
};
