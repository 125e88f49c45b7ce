#pragma once
#include <QDialog>
#include <array>

#include "app/common/JumpDat.h"

class ClickLabel;
class QLabel;
class QPushButton;

// "Jump To Change Of Signal": the 40 status signals grouped under their headings. A click on a
// signal chooses it (yellow) as JumpDat::JumpBit; a click on the chosen one leaves none chosen
// (999). "OK" closes the dialog; the choice is already made.
//
//     dlgJumpCondition dialog(page);
//     dialog.exec();
class dlgJumpCondition : public QDialog {
    Q_OBJECT
public:
    explicit dlgJumpCondition(QWidget* parent = nullptr);

    std::array<ClickLabel*, JumpDat::kJumpConditionCount> lblStat{};
    std::array<QLabel*, 7> lblGroup{};  // the headings
    QPushButton* cmdOK = nullptr;

public slots:
    void lblStat_Click(int index);

private:
    void showSelection();
};
