#pragma once
#include <QObject>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QLineEdit;
class QScrollBar;

// The three controls of a card address that keep each other and the address variable in step:
// the decimal box, the up-down arrows (which store the address and raise the settings-changed
// notice) and the hex box (which only displays, unless it is editable: leaving it then takes it
// as hex). A box's text is taken only when it is a whole number (hex digits in the hex box)
// within the range; anything else stays as typed and is not stored, with a beep for a number
// outside the range, and the commands named as its users refuse it with a message naming the
// box before they do anything. Typed text is taken only once the user has finished the box (left
// it, pressed Return, or pressed a command that uses it): until then no other box, nor the
// address, takes a keystroke's value. The decimal box keeps the keys typed into it; it shows the
// address in its own form (" 42") once it is taken.
class AddressBoxes : public QObject {
    Q_OBJECT
public:
    AddressBoxes(QLineEdit* decimal, QScrollBar* upDown, QLineEdit* hex, int min, int max, bool hexEditable,
                 std::function<void(int)> store, std::function<void()> notice, QObject* parent,
                 std::initializer_list<QAbstractButton*> usedBy);

    // The fill: the arrows to the address when they can show it, then the decimal box (an
    // address outside the range stays in it, refused, with a beep).
    void Show(int address);

    void DecimalChanged();
    void DecimalFinished();
    void HexValidated();
    void UpDownChanged();
    // Takes what is still being typed in either box, as leaving it would.
    void FinishTyping();

private:
    // The address `value`, which passed the decimal box's rule, into the arrows, the hex box and
    // the variable.
    void take(int value);

    QLineEdit* decimal_;
    QScrollBar* upDown_;
    QLineEdit* hex_;
    int min_;
    int max_;
    std::function<void(int)> store_;
    std::function<void()> notice_;
    bool hexEditable_;
    int stored_ = -1;
};
