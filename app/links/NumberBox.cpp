#include "app/links/NumberBox.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QVariant>

#include "platform/MsgBox.h"

namespace NumberBox {

namespace {
constexpr char kBox[] = "numberBox";
constexpr char kLow[] = "numberLow";
constexpr char kHigh[] = "numberHigh";
constexpr char kKind[] = "numberKind";
constexpr char kDecimals[] = "numberDecimals";
constexpr char kUnit[] = "numberUnit";
constexpr char kUsedBy[] = "numberUsedBy";
constexpr char kText[] = "textBox";
}  // namespace

void Attach(QLineEdit* box, const NumberEntry::Rule& rule, std::initializer_list<QAbstractButton*> usedBy) {
    QStringList names;
    for (const QAbstractButton* button : usedBy) {
        Q_ASSERT(button);  // a window names its buttons after it has made them
        if (button) names << button->objectName();
    }
    box->setProperty(kUsedBy, names);
    box->setProperty(kBox, rule.box);
    box->setProperty(kLow, rule.low);
    box->setProperty(kHigh, rule.high);
    box->setProperty(kKind, int(rule.kind));
    box->setProperty(kDecimals, rule.decimals);
    box->setProperty(kUnit, rule.unit);
}

std::optional<NumberEntry::Rule> RuleOf(const QLineEdit* box) {
    const QVariant name = box->property(kBox);
    if (!name.isValid()) return std::nullopt;
    return NumberEntry::Rule{name.toString(), box->property(kLow).toDouble(), box->property(kHigh).toDouble(),
                             NumberEntry::Kind(box->property(kKind).toInt()), box->property(kDecimals).toInt(),
                             box->property(kUnit).toString()};
}

QStringList UsedBy(const QLineEdit* box) { return box->property(kUsedBy).toStringList(); }

std::optional<double> Read(QLineEdit* box, const NumberEntry::Rule& rule) {
    const NumberEntry::Reading reading = NumberEntry::Read(box->text(), rule);
    if (reading) return reading.value;
    platform::MsgBox(reading.refusal, platform::MsgButtons::Ok, QString(), platform::MsgIcon::Exclamation);
    if (box->isVisible() && box->isEnabled()) {
        box->setFocus();
        box->selectAll();
    }
    return std::nullopt;
}

std::optional<double> Read(QLineEdit* box) {
    const std::optional<NumberEntry::Rule> rule = RuleOf(box);
    // A box read here without a rule is a fault of the window: refuse rather than guess a range.
    if (!rule) return Read(box, NumberEntry::WholeRule(box->objectName(), 0, -1));
    return Read(box, *rule);
}

bool AllAccepted(QWidget* window, const QAbstractButton* command) {
    const QList<QLineEdit*> boxes = window->findChildren<QLineEdit*>();
    for (QLineEdit* box : boxes) {
        if (!UsedBy(box).contains(command->objectName())) continue;
        if (!Read(box)) return false;
    }
    return true;
}

void MarkAsText(QLineEdit* box) { box->setProperty(kText, true); }

bool IsText(const QLineEdit* box) { return box->property(kText).toBool(); }

}  // namespace NumberBox
