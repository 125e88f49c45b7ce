#include "app/links/UpDownArrows.h"

namespace UpDownArrows {

void CountTheWayTheyPoint(QScrollBar* bar, int min, int max) {
    bar->setInvertedAppearance(true);
    bar->setInvertedControls(false);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setRange(min, max);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    // Called with the step's position set and the value not yet changed: the position set here
    // is the one the value takes.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: bar->setSliderPosition(bar->value() + bar->singleStep()); break;
        case QAbstractSlider::SliderSingleStepAdd: bar->setSliderPosition(bar->value() - bar->singleStep()); break;
        case QAbstractSlider::SliderPageStepSub: bar->setSliderPosition(bar->value() + bar->pageStep()); break;
        case QAbstractSlider::SliderPageStepAdd: bar->setSliderPosition(bar->value() - bar->pageStep()); break;
        default: break;  // a drag and the wheel already go the way they point
        }
    });
}

}  // namespace UpDownArrows
