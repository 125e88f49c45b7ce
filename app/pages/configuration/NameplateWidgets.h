#pragma once
#include <QLabel>
#include <QLineEdit>

#include "app/pages/configuration/NameplateParse.h"

// Puts a NameplateView onto a plate's controls: the boxes, the old date, the two pictures and the
// row labels. The nameplate window and the configuration page's nameplate frame name their
// controls alike; each places its rig number row itself, as the two plates lay it out differently.
namespace Nameplate {

template <class PlateWindow>
void showOnControls(PlateWindow& w, const NameplateView& view) {
    for (int k = 0; k < kBoxCount; ++k) {
        w.txtVNP[std::size_t(k)]->setText(view.txtVNP[std::size_t(k)]);
        w.txtVNP[std::size_t(k)]->setCursorPosition(0);  // a long text shows its start
        w.txtVNP[std::size_t(k)]->setVisible(view.txtVNPVisible[std::size_t(k)]);
    }
    w.txtolddate->setText(view.txtolddate);
    w.txtolddate->setVisible(view.oldDateVisible);
    w.lblolddate->setVisible(view.oldDateVisible);
    w.imgZR->setVisible(view.imgZRVisible);
    w.imgZRT->setVisible(view.imgZRTVisible);
    w.lblRPM->setText(view.lblRPM);
    w.lbltorque->setText(view.lbltorque);
    w.lblEnclosure->setText(view.lblEnclosure);
    w.lblVoltage->setText(view.lblVoltage);
    w.lblDate->setText(view.lblDate);
    const std::pair<QLabel*, bool> shown[] = {
        {w.lblActTyp, view.lblActTypVisible},       {w.lblSize, view.lblSizeVisible},
        {w.lblBase, view.lblBaseVisible},           {w.lblcoupling, view.lblcouplingVisible},
        {w.lblSpeed, view.lblSpeedVisible},         {w.lblRPM, view.lblRPMVisible},
        {w.lbltorque, view.lbltorqueVisible},       {w.lblNm, view.lblNmVisible},
        {w.lblEnclosure, view.lblEnclosureVisible}, {w.lblVoltage, view.lblVoltageVisible},
        {w.lblDate, view.lblDateVisible},           {w.lblRigNo, view.lblRigNoVisible},
    };
    for (const auto& [label, visible] : shown) label->setVisible(visible);
}

}  // namespace Nameplate
