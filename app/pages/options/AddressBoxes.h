#pragma once
#include <QObject>
#include <functional>

class QLineEdit;
class QScrollBar;

// The three controls of a card address that keep each other and the address variable in step:
// the decimal box (typing clamps to the range with a beep and rewrites the number after a
// blank), the up-down arrows (which store the address and raise the settings-changed notice) and
// the hex box (which only displays, unless it is editable: leaving it then takes its last two
// characters as hex).
class AddressBoxes : public QObject {
    Q_OBJECT
public:
    AddressBoxes(QLineEdit* decimal, QScrollBar* upDown, QLineEdit* hex, int min, int max, bool hexEditable,
                 std::function<void(int)> store, std::function<void()> notice, QObject* parent);

    // The fill: the arrows to the address when they can show it, then the decimal box (which
    // clamps an address outside the range with a beep and stores the clamped one).
    void Show(int address);

    void DecimalChanged();
    void HexValidated();
    void UpDownChanged();

private:
    QLineEdit* decimal_;
    QScrollBar* upDown_;
    QLineEdit* hex_;
    int min_;
    int max_;
    std::function<void(int)> store_;
    std::function<void()> notice_;
    int stored_ = -1;
};
