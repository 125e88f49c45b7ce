#include "app/pages/options/AddressBoxes.h"

#include <QLineEdit>
#include <QScrollBar>

#include "app/common/UtilityFuncs.h"
#include "app/pages/options/OptionPageRules.h"
#include "platform/Beep.h"

AddressBoxes::AddressBoxes(QLineEdit* decimal, QScrollBar* upDown, QLineEdit* hex, int min, int max, bool hexEditable,
                           std::function<void(int)> store, std::function<void()> notice, QObject* parent)
    : QObject(parent), decimal_(decimal), upDown_(upDown), hex_(hex), min_(min), max_(max), store_(std::move(store)),
      notice_(std::move(notice)) {
    connect(decimal_, &QLineEdit::textChanged, this, &AddressBoxes::DecimalChanged);
    connect(upDown_, &QScrollBar::valueChanged, this, &AddressBoxes::UpDownChanged);
    if (hexEditable)
        connect(hex_, &QLineEdit::editingFinished, this, &AddressBoxes::HexValidated);
    else
        hex_->setReadOnly(true);
}

void AddressBoxes::Show(int address) {
    stored_ = address;
    if (address >= upDown_->minimum() && address <= upDown_->maximum()) upDown_->setValue(address);
    decimal_->setText(QString::number(address));
}

void AddressBoxes::DecimalChanged() {
    const auto entry = OptionPageRules::DecimalAddressEntry(decimal_->text(), min_, max_);
    for (int i = 0; i < entry.beeps; ++i) platform::Beep();
    const QString shown = OptionPageRules::AddressDecimalText(entry.value);
    if (decimal_->text() != shown) {
        decimal_->setText(shown);  // runs this handler once more with the clean text
        return;
    }
    hex_->setText(UtilityFuncs::FormatHexByte(static_cast<std::uint8_t>(entry.value)));
    if (upDown_->value() != entry.value)
        upDown_->setValue(entry.value);
    else if (stored_ != entry.value)
        UpDownChanged();  // the arrows already stand there: store the clamped address all the same
}

void AddressBoxes::HexValidated() {
    const int value = OptionPageRules::HexAddressEntry(hex_->text(), min_, max_);
    const QSignalBlocker quiet(upDown_);
    upDown_->setValue(value);
    UpDownChanged();
}

void AddressBoxes::UpDownChanged() {
    const int value = upDown_->value();
    stored_ = value;
    store_(value);
    const QString shown = OptionPageRules::AddressDecimalText(value);
    if (decimal_->text() != shown) {
        const QSignalBlocker quiet(decimal_);
        decimal_->setText(shown);
    }
    hex_->setText(UtilityFuncs::FormatHexByte(static_cast<std::uint8_t>(value)));
    notice_();
}
