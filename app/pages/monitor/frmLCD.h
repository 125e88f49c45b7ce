#pragma once
#include <QColor>
#include <array>
#include <cstdint>

#include "app/session/MonitorWindow.h"

class QPushButton;

// The actuator's front panel drawn from the live status record's display bytes: four
// seven-segment digits (1 and 2 the small upper row, 3 and 4 the large lower row), the
// annunciators Y, X1 and X2, eight icons and the panel's lamps.
class LcdPanel : public QWidget {
    Q_OBJECT
public:
    explicit LcdPanel(QWidget* parent = nullptr);

    // Digit bytes 1-4 (bit i = segment i), annunciator byte (bit 0 Y, 1 X1, 2 X2), icon byte
    // (bit i = icon i + 1).
    void setDisplay(const std::array<std::uint8_t, 4>& digits, std::uint8_t annunciators, std::uint8_t icons);
    // The four lamps: green, yellow, right red, lower red (0xRRGGBB).
    void setLamps(const std::array<std::uint32_t, 4>& colours);

    bool segmentLit(int digit, int segment) const;  // digit 1-4, segment 0-6
    bool annunciatorY() const { return annunciators_ & 1; }
    bool annunciatorX1() const { return annunciators_ & 2; }
    bool annunciatorX2() const { return annunciators_ & 4; }
    bool iconLit(int icon) const { return icon >= 1 && icon <= 8 && ((icons_ >> (icon - 1)) & 1); }  // 1-8
    QColor lampColour(int lamp) const;  // 0-6 as shpLed(0..6)

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<std::uint8_t, 4> digits_{};
    std::uint8_t annunciators_ = 0;
    std::uint8_t icons_ = 0;
    std::array<std::uint32_t, 4> lamps_{0x004000, 0x404000, 0x400000, 0x400000};
};

// "ZR Virtual Display": the panel in a small window that floats on top without taking the
// focus; "Hide" hides it (the event monitor still draws into it), and it closes itself once the
// event monitor page is gone.
class frmLCD : public MonitorWindow {
    Q_OBJECT
public:
    // page: the event monitor page it draws for (none for the window shown alone).
    explicit frmLCD(QWidget* page = nullptr);

    LcdPanel* imgPanel = nullptr;
    QPushButton* cmdHide = nullptr;

    void cmdHide_Click();

protected:
    // The window starts centred on the screen.
    QPoint FirstPlace() const override;
};
