#include "app/pages/options/AddressBoxes.h"

#include <QLineEdit>
#include <QAbstractButton>
#include <QScrollBar>

#include "app/common/NumberEntry.h"
#include "app/common/UtilityFuncs.h"
#include "app/links/NumberBox.h"
#include "app/pages/WithheldControls.h"
#include "app/pages/options/OptionPageRules.h"
#include "platform/Beep.h"

namespace {
NumberEntry::Rule decimalRule(int min, int max) { return NumberEntry::WholeRule(QStringLiteral("Address"), min, max); }
NumberEntry::Rule hexRule(int min, int max) { return NumberEntry::HexRule(QStringLiteral("Address (hex)"), min, max); }

}  // namespace

AddressBoxes::AddressBoxes(QLineEdit* decimal, QScrollBar* upDown, QLineEdit* hex, int min, int max, bool hexEditable,
                           std::function<void(int)> store, std::function<void()> notice, QObject* parent,
                           std::initializer_list<QAbstractButton*> usedBy)
    : QObject(parent), decimal_(decimal), upDown_(upDown), hex_(hex), min_(min), max_(max), store_(std::move(store)),
      notice_(std::move(notice)), hexEditable_(hexEditable) {
    NumberBox::Attach(decimal_, decimalRule(min_, max_), usedBy);
    // An address a fill could not show is shown in none of the three.
    WithheldControls::ShownWith(decimal_, {upDown_, hex_});
    connect(decimal_, &QLineEdit::textChanged, this, &AddressBoxes::DecimalChanged);
    connect(decimal_, &QLineEdit::editingFinished, this, &AddressBoxes::DecimalFinished);
    connect(upDown_, &QScrollBar::valueChanged, this, &AddressBoxes::UpDownChanged);
    if (hexEditable) {
        NumberBox::Attach(hex_, hexRule(min_, max_), usedBy);
        connect(hex_, &QLineEdit::editingFinished, this, &AddressBoxes::HexFinished);
    } else {
        hex_->setReadOnly(true);
    }
    // A command's shortcut key leaves the focus in the box being typed in: the command finishes
    // the box before it reads the address.
    for (QAbstractButton* command : usedBy)
        connect(command, &QAbstractButton::pressed, this, &AddressBoxes::FinishTyping);
}

bool AddressBoxes::MayShowTakenAddress(const QLineEdit* box, const QLineEdit* from) {
    return from == nullptr || box == from || !box->isModified();
}

bool AddressBoxes::ShowIfInRange(int address) {
    if (address < min_ || address > max_) return false;
    Show(address);
    return true;
}

void AddressBoxes::Show(int address) {
    stored_ = address;
    // The fill replaces whatever the user typed in either box.
    decimal_->setModified(false);
    hex_->setModified(false);
    if (address >= upDown_->minimum() && address <= upDown_->maximum()) upDown_->setValue(address);
    decimal_->setText(QString::number(address));
}

void AddressBoxes::DecimalChanged() {
    const NumberEntry::Rule rule = decimalRule(min_, max_);
    const NumberEntry::Reading entry = NumberEntry::Read(decimal_->text(), rule);
    if (!entry) {
        if (NumberEntry::OutOfRange(decimal_->text(), rule)) platform::Beep();  // a number past an end
        return;
    }
    // Keys being typed are left as they are and taken only once the box is finished: the "30" on
    // the way to a refused "300" is no address, and no other box may show it.
    if (decimal_->isModified()) return;
    const int value = int(entry.whole());
    const QString shown = OptionPageRules::AddressDecimalText(value);
    if (decimal_->text() != shown) {
        decimal_->setText(shown);  // runs this handler once more with the clean text
        return;
    }
    take(value, nullptr);  // a change by code, as the fill's
}

void AddressBoxes::DecimalFinished() {
    if (!decimal_->isModified()) return;
    const NumberEntry::Reading entry = NumberEntry::Read(decimal_->text(), decimalRule(min_, max_));
    if (!entry) return;  // stays as typed, to be corrected
    const int value = int(entry.whole());
    {
        const QSignalBlocker quiet(decimal_);
        decimal_->setText(OptionPageRules::AddressDecimalText(value));
    }
    take(value, decimal_);
}

void AddressBoxes::HexFinished() {
    if (hex_->isModified()) HexValidated();
}

void AddressBoxes::FinishTyping() {
    DecimalFinished();
    if (hexEditable_) HexFinished();
}

void AddressBoxes::take(int value, const QLineEdit* from) {
    if (upDown_->value() == value && stored_ == value) {
        show(value, from);  // nothing new: the boxes only take their form
        return;
    }
    {
        const QSignalBlocker quiet(upDown_);
        upDown_->setValue(value);
    }
    storeAndShow(from);
}

void AddressBoxes::HexValidated() {
    const NumberEntry::Rule rule = hexRule(min_, max_);
    const NumberEntry::Reading entry = NumberEntry::Read(hex_->text(), rule);
    if (!entry) {
        if (NumberEntry::OutOfRange(hex_->text(), rule)) platform::Beep();
        return;  // stays as typed, to be corrected
    }
    {
        const QSignalBlocker quiet(upDown_);
        upDown_->setValue(int(entry.whole()));
    }
    storeAndShow(hex_);
}

void AddressBoxes::UpDownChanged() { storeAndShow(nullptr); }

void AddressBoxes::storeAndShow(const QLineEdit* from) {
    const int value = upDown_->value();
    stored_ = value;
    store_(value);
    show(value, from);
    notice_();
}

void AddressBoxes::show(int value, const QLineEdit* from) {
    if (MayShowTakenAddress(decimal_, from)) {
        const QString shown = OptionPageRules::AddressDecimalText(value);
        if (decimal_->text() != shown) {
            const QSignalBlocker quiet(decimal_);
            decimal_->setText(shown);
        }
        decimal_->setModified(false);
    }
    if (MayShowTakenAddress(hex_, from)) hex_->setText(UtilityFuncs::FormatHexByte(static_cast<std::uint8_t>(value)));
}
