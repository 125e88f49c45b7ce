/*
 * Builds a small fixed-size dialog of four stacked buttons from one table and passes every answer
 * through choose, which stores it in a static that Ask reads once the modal loop ends.
 */
#include "app/pages/datalog/frmChoiceXThree.h"

#include <QPushButton>

#include "app/pages/datalog/PageWidgets.h"
#include "platform/Twips.h"

using platform::Twips;
using platform::TwipsRect;

int frmChoiceXThree::TorqueCurveChoice = 0;

frmChoiceXThree::frmChoiceXThree(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmChoiceXThree"));
    setWindowTitle(QStringLiteral("Select Torque Curve(s) to Save"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(4485), Twips(2610));
    setModal(true);
    // Holds the addresses of the button members, so the loop below can fill them as it connects
    // each handler.
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        void (frmChoiceXThree::*handler)();
    } buttons[] = {{&cmdOpen, "cmdOpen", "&Opening Torque Only", &frmChoiceXThree::cmdOpen_Click},
                   {&cmdClose, "cmdClose", "&Closing Torque Profile Only", &frmChoiceXThree::cmdClose_Click},
                   {&cmdBoth, "cmdBoth", "Opening && Closing &Torque Profiles", &frmChoiceXThree::cmdBoth_Click},
                   {&cmdCancel, "cmdCancel", "Cancel", &frmChoiceXThree::cmdCancel_Click}};
    // Tops run 150, 720, 1290, 1860, so the last button ends at 2310 of the window's 2610 twips.
    int top = 150;
    for (const auto& b : buttons) {
        *b.button = PageWidgets::button(this, QLatin1String(b.name), QLatin1String(b.caption), TwipsRect(300, top, 3885, 450));
        connect(*b.button, &QPushButton::clicked, this, b.handler);
        top += 570;
    }
    cmdBoth->setDefault(true);
}

void frmChoiceXThree::choose(int choice) {
    TorqueCurveChoice = choice;
    // Must not close through reject, which is overridden to call choose and would recurse without
    // end.
    done(choice);
}

int frmChoiceXThree::Ask(QWidget* owner) {
    frmChoiceXThree window(owner);
    if (owner) window.move(owner->geometry().center() - window.rect().center());
    window.exec();
    return TorqueCurveChoice;
}
