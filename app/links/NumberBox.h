#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

#include "app/common/NumberEntry.h"

class QAbstractButton;
class QLineEdit;
class QWidget;

// The window side of the number-entry rule (NumberEntry), for every text box a user types a
// number or a hex byte into. A window gives each such box its rule once, when it builds it; the
// handler that uses the box reads it here before it asks anything or sends anything. A refused
// text gives one message naming the box and its range, and stays in the box, selected, so the
// user can correct it.
namespace NumberBox {

// Gives the box its rule and ties it to the buttons whose commands read it. Both travel with
// the box (an object the box owns, holding the buttons themselves, so a renamed button keeps
// its boxes), and every reader of the box, and the checks that walk the windows, find the same
// ones. Attaching again replaces both.
void Attach(QLineEdit* box, const NumberEntry::Rule& rule, std::initializer_list<QAbstractButton*> usedBy = {});
// The rule given to the box, or none for a box that is not a number box.
std::optional<NumberEntry::Rule> RuleOf(const QLineEdit* box);
// The buttons that read the box (those still alive).
QList<QAbstractButton*> UsedBy(const QLineEdit* box);

// The box's number under its rule; none, after the refusal message, when the text is refused.
// Reading a box that was given no rule is a fault of the window: it is refused, logged and
// recorded (ReadsWithoutRule), never read under a guessed range.
std::optional<double> Read(QLineEdit* box);
// The same under a rule given here (for a box whose range follows another setting).
std::optional<double> Read(QLineEdit* box, const NumberEntry::Rule& rule);

// Reads every number box of the window that names command among its users, in the order the
// window made them; false after the first refusal (and its message).
bool AllAccepted(QWidget* window, const QAbstractButton* command);

// The boxes (window/box object names) read without a rule since the last forget: the checks that
// walk the windows require none.
QStringList ReadsWithoutRule();
void ForgetReadsWithoutRule();

// Marks a box that holds no number (a name, a password, a file name, a phone number), so that
// the checks that walk the windows know it was not forgotten.
void MarkAsText(QLineEdit* box);
bool IsText(const QLineEdit* box);

}  // namespace NumberBox
