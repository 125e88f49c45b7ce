/*
 * Turns monitor readings into text, colours and whole-number positions, without touching a widget.
 */
#include "app/pages/options/MonitorRules.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace MonitorRules {

// fullScale must not be zero. With x 50 of 100, a track at 120 that is 3000 wide and a pointer of
// 60, the fill is 1500 and the pointer's left edge 120 + 1500 - 30 = 1590.
Bar PercentBar(double x, double fullScale, int trackLeft, int trackWidth, int pointerWidth) {
    Bar bar;
    bar.text = QLocale().toString(x, 'f', 1) + QLatin1Char('%');
    // Single precision, as the form's units are computed.
    const float width = float(trackWidth) * float(x) / float(fullScale);
    bar.fillWidth = int(std::lround(width));
    bar.pointerLeft = int(std::lround(float(trackLeft) + width - float(pointerWidth) / 2.0f));
    return bar;
}

double ScaledByte(int value, double fullScale) { return std::clamp(value, 0, 255) * fullScale / 255.0; }

Lamp BitLamp(bool set) {
    return set ? Lamp{QStringLiteral("Active"), kLampRed} : Lamp{QStringLiteral("OK"), kLampGreen};
}

}  // namespace MonitorRules
