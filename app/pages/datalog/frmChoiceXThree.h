#pragma once
#include <QDialog>

class QPushButton;

// The small modal window in which the data-logger page asks which torque curves a reference
// file is to hold. Each button sets TorqueCurveChoice and closes the window; closing it by its
// close box counts as Cancel.
class frmChoiceXThree : public QDialog {
    Q_OBJECT
public:
    enum Choice { Opening = 1, Closing = 2, Both = 3, Cancel = 4 };
    // The last answer (0 before any): kept until the next one.
    static int TorqueCurveChoice;

    explicit frmChoiceXThree(QWidget* owner = nullptr);

    // Shows the window modally, centred on its owner, and gives the answer.
    static int Ask(QWidget* owner);

    QPushButton* cmdOpen = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdBoth = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOpen_Click() { choose(Opening); }
    void cmdClose_Click() { choose(Closing); }
    void cmdBoth_Click() { choose(Both); }
    void cmdCancel_Click() { choose(Cancel); }

protected:
    void reject() override { choose(Cancel); }

private:
    void choose(int choice);
};
