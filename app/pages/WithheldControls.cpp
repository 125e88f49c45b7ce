/*
 * Empties controls that have nothing valid to show, disables them, and later gives back those it
 * disabled itself. Controls that cannot be blank return to a start value, so TakeStartValues has
 * to run before the first blanking. Withhold and ShowNothingOn blank silently; Release enables
 * again and remembers what it gave back, and Retell then announces the slider positions. Widgets
 * are held by QPointer, so one destroyed in the meantime is skipped.
 */
#include "app/pages/WithheldControls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVariant>

namespace {
// The value of a control that cannot be blank; false: it can be.
bool valueOf(const QWidget* w, int& value) {
    // Text boxes, lists, labels and plain push buttons give false and so get no start value. A
    // checkable button counts as 1 or 0.
    if (const auto* bar = qobject_cast<const QAbstractSlider*>(w))
        value = bar->value();
    else if (const auto* spin = qobject_cast<const QSpinBox*>(w))
        value = spin->value();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && button->isCheckable())
        value = button->isChecked() ? 1 : 0;
    else
        return false;
    return true;
}
}  // namespace

void WithheldControls::TakeStartValues(const QList<QWidget*>& controls) {
    startValues_.clear();
    for (QWidget* w : controls)
        if (int value = 0; w && valueOf(w, value)) startValues_.emplace_back(w, value);
}

void WithheldControls::Withhold(const QList<QWidget*>& controls) {
    blank(controls);
    for (QWidget* w : controls) {
        // A label is blanked but neither disabled nor remembered.
        if (!w || qobject_cast<QLabel*>(w)) continue;
        // Remembered even when the window had already disabled it, so that KeepWithheld can hold
        // it down if it is enabled later.
        if (!blanked_.contains(w)) blanked_ << w;
        if (Holds(w)) continue;
        // Qt sets this attribute on a widget disabled by its own setEnabled(false), not through
        // its parent. Such a control was off before, so it stays out of withheld_ and Release will
        // not enable it.
        if (w->testAttribute(Qt::WA_ForceDisabled)) continue;
        w->setEnabled(false);
        withheld_ << w;
    }
}

namespace {
const char kShownWithProperty[] = "withheldShownWith";
}  // namespace

void WithheldControls::ShownWith(QWidget* control, std::initializer_list<QWidget*> others) {
    QVariantList list;
    for (QWidget* w : others) list << QVariant::fromValue(static_cast<QObject*>(w));
    // The link runs one way and one step: blanking `control` blanks the others, not the reverse.
    // Plain pointers are stored, so the others must live as long as the control is asked for them.
    control->setProperty(kShownWithProperty, list);
}

QList<QWidget*> WithheldControls::ShownWithOf(const QWidget* control) {
    QList<QWidget*> others;
    for (const QVariant& v : control->property(kShownWithProperty).toList())
        if (auto* w = qobject_cast<QWidget*>(v.value<QObject*>())) others << w;
    return others;
}

void WithheldControls::ShowNothingOn(QWidget* control) {
    const QList<QWidget*> controls = QList<QWidget*>{control} + ShownWithOf(control);
    blank(controls);
    // These stay enabled; the list is there so that Release can pass them on to Retell.
    for (QWidget* w : controls)
        if (!shownNothing_.contains(w)) shownNothing_ << w;
}

void WithheldControls::blank(const QList<QWidget*>& controls) {
    for (QWidget* w : controls) {
        if (!w) continue;
        const QSignalBlocker quiet(w);
        if (auto* box = qobject_cast<QLineEdit*>(w))
            box->clear();
        else if (auto* list = qobject_cast<QComboBox*>(w))
            list->setCurrentIndex(-1);
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->clear();
    }
    for (const auto& [control, value] : startValues_) {
        if (!control || !controls.contains(control.data())) continue;
        const QSignalBlocker quiet(control.data());
        if (auto* bar = qobject_cast<QAbstractSlider*>(control.data())) {
            bar->setValue(value);
        } else if (auto* spin = qobject_cast<QSpinBox*>(control.data())) {
            spin->setValue(value);
        } else if (auto* button = qobject_cast<QAbstractButton*>(control.data())) {
            // An option button unchecks only outside its group's exclusion.
            QButtonGroup* group = button->group();
            // Exclusion comes both from the button's siblings (autoExclusive) and from its group,
            // so both are lifted. The old flags are kept to leave a group that was not exclusive
            // as it was.
            const bool exclusive = button->autoExclusive(), groupExclusive = group && group->exclusive();
            button->setAutoExclusive(false);
            if (group) group->setExclusive(false);
            button->setChecked(value != 0);
            if (group) group->setExclusive(groupExclusive);
            button->setAutoExclusive(exclusive);
        }
    }
}

void WithheldControls::KeepWithheld() {
    for (const QPointer<QWidget>& w : std::as_const(blanked_)) {
        if (!w || w->testAttribute(Qt::WA_ForceDisabled)) continue;
        w->setEnabled(false);
        // A control that was already off at Withhold but has been enabled since is taken over
        // here, so Release will enable it.
        if (!Holds(w)) withheld_ << w;
    }
}

void WithheldControls::Release() {
    blanked_.clear();
    released_ = std::exchange(withheld_, {});
    for (const QPointer<QWidget>& w : std::as_const(released_))
        if (w) w->setEnabled(true);
    // Added without setEnabled, since ShowNothingOn did not disable them.
    for (const QPointer<QWidget>& w : std::exchange(shownNothing_, {}))
        if (!released_.contains(w)) released_ << w;
}

void WithheldControls::Retell() {
    // The list is emptied before signalling, so a second call repeats nothing.
    const QList<QPointer<QWidget>> released = std::exchange(released_, {});
    // Blanking blocked the signals, so what follows a slider has not heard of its value: one
    // standing at 40 emits 40 again though it did not move.
    for (const QPointer<QWidget>& w : released)
        if (auto* bar = qobject_cast<QAbstractSlider*>(w.data())) emit bar->valueChanged(bar->value());
}

bool WithheldControls::Holds(const QWidget* control) const {
    for (const QPointer<QWidget>& w : withheld_)
        if (w.data() == control) return true;
    return false;
}
