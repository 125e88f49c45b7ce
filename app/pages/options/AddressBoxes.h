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
// address in its own form (" 42") once it is taken. A box's entry, once taken, is shown in the
// other box only while that box holds no entry of the user's still to be taken or refused: leaving
// a box the user did not change takes nothing, and one box's entry never overwrites another's.
// The arrows and the page's fill show the address in both boxes.
class AddressBoxes : public QObject {
    Q_OBJECT
public:
    AddressBoxes(QLineEdit* decimal, QScrollBar* upDown, QLineEdit* hex, int min, int max, bool hexEditable,
                 std::function<void(int)> store, std::function<void()> notice, QObject* parent,
                 std::initializer_list<QAbstractButton*> usedBy);

    // The fill: the arrows to the address when they can show it, then the decimal box (an
    // address outside the range stays in it, refused, with a beep).
    void Show(int address);
    // The fill of an address the page can show: Show, and true; an address outside the range is
    // not shown (false), and the page notes it as left out.
    bool ShowIfInRange(int address);

    void DecimalChanged();
    void DecimalFinished();
    // The hex box left: its entry is taken only when the user changed it.
    void HexFinished();
    void HexValidated();
    void UpDownChanged();
    // Takes what is still being typed in either box, as leaving it would.
    void FinishTyping();

    // Whether an address taken from the box `from` (null: from the arrows or the page's fill) is
    // written into `box`: always into the box it came from, into another only while that holds
    // no entry of the user's that its own rule has still to take or has refused.
    static bool MayShowTakenAddress(const QLineEdit* box, const QLineEdit* from);

private:
    // The address `value`, which passed the rule of the box `from` (null: a change by code),
    // into the arrows, the variable and the boxes.
    void take(int value, const QLineEdit* from);
    // The arrows' value into the variable and the boxes, with the settings-changed notice.
    void storeAndShow(const QLineEdit* from);
    // The address in each box that may show it (MayShowTakenAddress), in the box's own form.
    void show(int value, const QLineEdit* from);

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
