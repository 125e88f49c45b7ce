#pragma once
#include <QColor>
#include <QString>
#include <cstdint>

// What the option cards' live monitors draw: a percentage bar with its pointer, and a lamp.
namespace MonitorRules {

// A bar over its full-scale track: the value shown, the fill's width and the pointer's left
// edge (the pointer centred on the fill's end), in the form's units.
struct Bar {
    QString text;  // the value formatted "0.0" and "%"
    int fillWidth = 0;
    int pointerLeft = 0;
};
// x: the value in the bar's unit; fullScale: the value that fills the track.
Bar PercentBar(double x, double fullScale, int trackLeft, int trackWidth, int pointerWidth);
// A byte 0-255 standing for 0 to fullScale: x = byte x fullScale / 255. Readings outside
// 0-255 are held to that range.
double ScaledByte(int value, double fullScale);

// A lamp: "Active" on red when its bit is set, "OK" on green when clear.
struct Lamp {
    QString text;
    QColor colour;
};
inline const QColor kLampRed{255, 0, 0};
inline const QColor kLampGreen{0, 255, 0};
Lamp BitLamp(bool set);
inline bool Bit(int word, int bit) { return ((word >> bit) & 1) != 0; }

}  // namespace MonitorRules
