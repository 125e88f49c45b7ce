#pragma once
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <vector>

#include "app/links/UpDownArrows.h"
#include "app/pages/WithheldControls.h"
#include "platform/OptionChoice.h"
#include "platform/Twips.h"

// Building the option-card pages' controls: each placed by its layout rectangle in twips and
// named by its objectName.
namespace OptionPageWidgets {

template <class W>
W* place(W* widget, const QString& name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(platform::TwipsRect(left, top, width, height));
    return widget;
}

inline QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                     int height = 240) {
    return place(new QLabel(caption, parent), name, left, top, width, height);
}
inline QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                        int height) {
    return place(new QGroupBox(caption, parent), name, left, top, width, height);
}
inline QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                           int width, int height) {
    return place(new QPushButton(caption, parent), name, left, top, width, height);
}
inline QComboBox* dropDownList(QWidget* parent, const QString& name, int left, int top, int width) {
    return place(new QComboBox(parent), name, left, top, width, 315);
}
inline QLineEdit* textBox(QWidget* parent, const QString& name, const QString& text, int left, int top, int width) {
    return place(new QLineEdit(text, parent), name, left, top, width, 315);
}
inline QRadioButton* option(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                            int width) {
    return platform::InFrameChoice(place(new QRadioButton(caption, parent), name, left, top, width, 255));
}
// The up-down arrows beside an address box (UpDownArrows): the upper arrow counts up.
inline QScrollBar* upDown(QWidget* parent, const QString& name, int left, int top, int min, int max) {
    auto* bar = place(new QScrollBar(Qt::Vertical, parent), name, left, top, 255, 315);
    UpDownArrows::CountTheWayTheyPoint(bar, min, max);
    return bar;
}

// The columns of the option pages right of the command buttons (twips).
inline constexpr int kColumn2 = 1860, kColumn2Width = 3600;
inline constexpr int kColumn3 = 5580, kColumn3Width = 3300;
inline constexpr int kColumn4 = 9000, kColumn4Width = 2820;

// A slider row: its caption and value label on one line, the slider between its two end texts
// below. Rows are 640 twips apart.
struct SliderRow {
    QScrollBar* bar = nullptr;
    QLabel* value = nullptr;
};
inline constexpr int kSliderRowPitch = 640;

struct SliderSpec {
    const char* caption;
    const char* barName;
    const char* labelName;
    int max;
    int largeStep;
    int start;
    const char* startText;
    const char* minText;
    const char* maxText;
};

// The seven "Actuator Response" rows of the Modbus card and the Vesk option module.
inline std::vector<SliderSpec> FieldbusResponseRows() {
    return {
        {"Deadband:", "hsbDeadband", "lblDeadband", 255, 1, 0, "0%", "0%", "25.5%"},
        {"Motion Inhibit Timer:", "hsbMIT", "lblMIT", 255, 1, 0, "0 s", "0s", "255s"},
        {"Hysteresis:", "hsbHyst", "lblHysteresis", 255, 1, 0, "0%", "0%", "25.5%"},
        {"Slow Mode Range:", "hsbSloMoRange", "lblSloModeRange", 100, 1, 100, "100%", "0%", "100%"},
        {"Valve Jammed Timer:", "hsbJamTimer", "lblJamTimer", 255, 1, 0, "0 s", "0s", "255s"},
        {"Manual Movement Detector:", "hsbMoveDetector", "lblMoveDetector", 100, 1, 100, "100%", "0%", "100%"},
        {"Watchdog Alarm Timeout:", "hsbWatchdog", "lblWatchdog", 255, 1, 0, "0 s", "0s", "255s"},
    };
}

// frameWidth: the frame's width in twips.
inline SliderRow sliderRow(QGroupBox* frame, int frameWidth, int top, const SliderSpec& s) {
    const int width = frameWidth;
    const QString bar = QString::fromLatin1(s.barName);
    label(frame, bar + QStringLiteral("_Caption"), QString::fromLatin1(s.caption), 120, top, width - 1380);
    SliderRow row;
    row.value = label(frame, QString::fromLatin1(s.labelName), QString::fromLatin1(s.startText), width - 1260, top,
                      1140);
    row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label(frame, bar + QStringLiteral("_Min"), QString::fromLatin1(s.minText), 120, top + 270, 540, 255);
    row.bar = place(new QScrollBar(Qt::Horizontal, frame), bar, 660, top + 270, width - 1320, 255);
    row.bar->setRange(0, s.max);
    row.bar->setSingleStep(1);
    row.bar->setPageStep(s.largeStep);
    row.bar->setValue(s.start);
    auto* maxLabel = label(frame, bar + QStringLiteral("_Max"), QString::fromLatin1(s.maxText), width - 660,
                           top + 270, 540, 255);
    maxLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    WithheldControls::ShownWith(row.bar, {row.value});
    return row;
}

// The top of a "Network Settings" frame: the address as decimal box, up-down arrows and hex box
// with their ranges below them, then the baud rate list (cbBaudRate).
struct AddressSpec {
    const char* decimalName;
    const char* upDownName;
    const char* hexName;
    const char* rangeText;
    const char* hexRangeText;
    int min;
    int max;
};
struct NetworkRows {
    QLineEdit* decimal = nullptr;
    QScrollBar* upDown = nullptr;
    QLineEdit* hex = nullptr;
    QComboBox* baudRate = nullptr;
};
inline NetworkRows networkRows(QGroupBox* frame, const AddressSpec& a) {
    NetworkRows rows;
    label(frame, QStringLiteral("lblAddress"), QStringLiteral("Address:"), 120, 330, 840);
    rows.decimal = textBox(frame, QString::fromLatin1(a.decimalName), QStringLiteral("1"), 960, 300, 600);
    rows.upDown = upDown(frame, QString::fromLatin1(a.upDownName), 1575, 300, a.min, a.max);
    rows.hex = textBox(frame, QString::fromLatin1(a.hexName), QStringLiteral("00"), 1920, 300, 600);
    label(frame, QStringLiteral("lblAddressRange"), QString::fromLatin1(a.rangeText), 960, 630, 720);
    label(frame, QStringLiteral("lblAddressHexRange"), QString::fromLatin1(a.hexRangeText), 1920, 630, 720);
    label(frame, QStringLiteral("lblBaudRate"), QStringLiteral("Baud Rate:"), 120, 1050, 1080);
    rows.baudRate = dropDownList(frame, QStringLiteral("cbBaudRate"), 1260, 1020, 1440);
    return rows;
}

// Puts a value into a slider only when the slider can show it; false (and the slider unchanged)
// otherwise.
inline bool setIfInRange(QScrollBar* bar, int value) {
    if (value < bar->minimum() || value > bar->maximum()) return false;
    bar->setValue(value);
    return true;
}

}  // namespace OptionPageWidgets
