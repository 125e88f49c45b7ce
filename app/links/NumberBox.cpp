/*
 * Keeps a number rule and the buttons that read it in a child object of each text box, so both are
 * found from the box itself. Attach creates or refills that child, and RuleOf and UsedBy look it
 * up. Both forms of Read pass the text to NumberEntry and show a message on refusal, and
 * AllAccepted runs the one-argument form over the boxes tied to a command. A box read before
 * Attach yields no number and is added to a process-wide list.
 */
#include "app/links/NumberBox.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <QtGlobal>
#include <algorithm>

#include "platform/MsgBox.h"

namespace NumberBox {

namespace {

constexpr char kText[] = "textBox";

// A number box's rule and the buttons that read it, owned by the box so that it goes with it.
class Attachment : public QObject {
public:
    // Parenting to the box makes Qt delete this object with it and lets attachmentOf find it among
    // the children.
    explicit Attachment(QLineEdit* box) : QObject(box) {}
    NumberEntry::Rule rule;
    // A QPointer turns null when its button is destroyed, so UsedBy can skip it.
    QList<QPointer<QAbstractButton>> usedBy;
};

// Uses dynamic_cast because Attachment has no Q_OBJECT macro, which qobject_cast needs.
Attachment* attachmentOf(const QLineEdit* box) {
    for (QObject* child : box->children())
        if (auto* attachment = dynamic_cast<Attachment*>(child)) return attachment;
    return nullptr;
}

QStringList& readsWithoutRule() {
    static QStringList reads;
    return reads;
}

QString pathOf(const QLineEdit* box) {
    const QWidget* window = box->window();
    // A box b in window w gives w/b; a box that is its own window gives just b.
    return (window && window != box ? window->objectName() + u'/' : QString()) + box->objectName();
}

}  // namespace

void Attach(QLineEdit* box, const NumberEntry::Rule& rule, std::initializer_list<QAbstractButton*> usedBy) {
    Attachment* attachment = attachmentOf(box);
    if (!attachment) attachment = new Attachment(box);
    attachment->rule = rule;
    attachment->usedBy.clear();
    for (QAbstractButton* button : usedBy) {
        Q_ASSERT(button);  // a window names its buttons after it has made them
        if (button) attachment->usedBy.append(button);
    }
}

std::optional<NumberEntry::Rule> RuleOf(const QLineEdit* box) {
    if (const Attachment* attachment = attachmentOf(box)) return attachment->rule;
    return std::nullopt;
}

QList<QAbstractButton*> UsedBy(const QLineEdit* box) {
    QList<QAbstractButton*> buttons;
    if (const Attachment* attachment = attachmentOf(box))
        for (const QPointer<QAbstractButton>& button : attachment->usedBy)
            if (button) buttons.append(button.data());
    return buttons;
}

std::optional<double> Read(QLineEdit* box, const NumberEntry::Rule& rule) {
    const NumberEntry::Reading reading = NumberEntry::Read(box->text(), rule);
    if (reading) return reading.value;
    platform::MsgBox(reading.refusal, platform::MsgButtons::Ok, QString(), platform::MsgIcon::Exclamation);
    // A hidden or disabled box cannot take the focus, so it gets the message only.
    if (box->isVisible() && box->isEnabled()) {
        box->setFocus();
        box->selectAll();
    }
    return std::nullopt;
}

std::optional<double> Read(QLineEdit* box) {
    if (const std::optional<NumberEntry::Rule> rule = RuleOf(box)) return Read(box, *rule);
    // The window forgot the box's rule: no range can be told to the user, and none is guessed.
    const QString path = pathOf(box);
    readsWithoutRule().append(path);
    qCritical("Number box %s was read without a rule", qPrintable(path));
    platform::MsgBox(QStringLiteral("Internal error: the box %1 has no number rule, so it cannot be read.").arg(path),
                     platform::MsgButtons::Ok, QString(), platform::MsgIcon::Critical);
    return std::nullopt;
}

bool AllAccepted(QWidget* window, const QAbstractButton* command) {
    const QList<QLineEdit*> boxes = window->findChildren<QLineEdit*>();
    for (QLineEdit* box : boxes) {
        const QList<QAbstractButton*> users = UsedBy(box);
        // A box without an attachment has an empty user list, so it is skipped here and does not
        // reach the no-rule branch of Read.
        if (std::find(users.begin(), users.end(), command) == users.end()) continue;
        if (!Read(box)) return false;
    }
    return true;
}

QStringList ReadsWithoutRule() { return readsWithoutRule(); }

void ForgetReadsWithoutRule() { readsWithoutRule().clear(); }

void MarkAsText(QLineEdit* box) { box->setProperty(kText, true); }

bool IsText(const QLineEdit* box) { return box->property(kText).toBool(); }

}  // namespace NumberBox
