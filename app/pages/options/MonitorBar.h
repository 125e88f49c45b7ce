#pragma once
#include <QString>

class QFrame;
class QLabel;
class QWidget;

// A monitor's percentage bar on a page: its caption and value label above, the full-scale
// track with the fill lying over it and a pointer across the fill's end, and the scale's end
// texts below. Positions in twips within the parent frame.
struct MonitorBar {
    QLabel* value = nullptr;
    QFrame* track = nullptr;
    QFrame* fill = nullptr;
    QFrame* pointer = nullptr;
    int left = 0, top = 0, width = 0;

    static constexpr int kHeight = 240;
    static constexpr int kPointerWidth = 60;

    struct Names {
        const char* caption;
        const char* value;
        const char* track;
        const char* fill;
        const char* pointer;
        const char* maxText;
    };
    // The caption row lies 300 twips above top; the scale texts below the track.
    static MonitorBar Build(QWidget* parent, const Names& names, int left, int top, int width);

    // Shows x on a scale whose full track stands for fullScale: the value text, the fill's
    // width, the pointer centred on its end.
    void Show(double x, double fullScale) const;
    // The bar as built, before any reading: the value "?", an empty fill, the pointer on the
    // track's left end.
    void Clear() const;
};
