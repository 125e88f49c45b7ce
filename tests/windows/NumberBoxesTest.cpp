// Every box a user can type into, on every window of the catalogue, is either a number box with
// its rule or marked as text; and every number box, typed full of what its rule refuses, stops
// each command that reads it with one message naming the box, before any question and before
// any request reaches the simulated actuator, while values in its range are taken.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>

#include "app/common/CommDef.h"
#include "app/common/NumberEntry.h"
#include "app/comms/CommsLinks.h"
#include "app/links/NumberBox.h"
#include "sim/ActuatorSim.h"
#include "tests/support/CommsState.h"
#include "tests/support/MemoryLink.h"
#include "tests/windows/WindowCatalogue.h"

namespace {

using windows::Catalogue;
using windows::WindowSession;
using windows::WindowState;

QString numberText(double value, const NumberEntry::Rule& rule) {
    switch (rule.kind) {
    case NumberEntry::Kind::Hex: return QString::number(std::int64_t(value), 16).toUpper();
    case NumberEntry::Kind::Decimal: return QString::number(value, 'f', rule.decimals);
    case NumberEntry::Kind::Whole: break;
    }
    return QString::number(std::int64_t(value));
}

// Texts the rule must refuse: letters, nothing, one past each end, a huge number, a fraction
// where whole numbers are due, and a number with something after it.
QStringList badTexts(const NumberEntry::Rule& rule) {
    const double step = rule.kind == NumberEntry::Kind::Decimal ? std::pow(10.0, -rule.decimals) : 1;
    QStringList texts{QStringLiteral("xyz"), QString(), QStringLiteral("1") + QString(30, u'0'),
                      numberText(rule.high + step, rule), numberText(rule.low, rule) + QStringLiteral("x")};
    if (rule.low - step >= 0 || rule.kind != NumberEntry::Kind::Hex) texts << numberText(rule.low - step, rule);
    if (rule.kind != NumberEntry::Kind::Decimal) texts << QStringLiteral("1.5");
    return texts;
}

// Values the rule takes: both ends and the middle.
QStringList goodTexts(const NumberEntry::Rule& rule) {
    const double middle = rule.kind == NumberEntry::Kind::Decimal ? (rule.low + rule.high) / 2
                                                                  : std::floor((rule.low + rule.high) / 2);
    return {numberText(rule.low, rule), numberText(middle, rule), numberText(rule.high, rule)};
}

// Commands that start a run repeating until stopped: a valid value would never come back. For
// them the valid values are checked by the rule the command reads with.
bool startsARun(const QString& command) {
    return command == QLatin1String("cmdStart") || command == QLatin1String("cmdStartSpool");
}

// A box a user can type into: shown, enabled, not read-only, and not the editor of a list or a
// spin box (those have rules of their own).
bool typable(const QLineEdit* box, const QWidget* window) {
    if (!box->isVisibleTo(window) || !box->isEnabled() || box->isReadOnly()) return false;
    return !qobject_cast<const QComboBox*>(box->parentWidget()) &&
           !qobject_cast<const QAbstractSpinBox*>(box->parentWidget());
}

TEST(NumberBoxes, EveryWindowRefusesWhatANumberBoxRuleRefusesBeforeAnyQuestionOrRequest) {
    int numberBoxes = 0;
    for (const WindowState& state : Catalogue()) {
        SCOPED_TRACE(state.name.toStdString());
        WindowSession session;
        sim::ActuatorSim actuator;
        MemoryLink link{actuator};
        QWidget* window = state.open(session);
        ASSERT_TRUE(window);
        // The commands find an actuator on the serial link.
        CommsLinks::setSerialLinkFactory([&link] { return &link; });
        CommDef::LinkMode = 2;
        CommDef::ConnectMode = 1;
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
        settingsReadOverThisLink();

        for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
            if (!typable(box, window)) continue;
            const QString boxName = box->objectName();
            SCOPED_TRACE(boxName.toStdString());
            const std::optional<NumberEntry::Rule> rule = NumberBox::RuleOf(box);
            ASSERT_TRUE(rule || NumberBox::IsText(box)) << "a box with neither a number rule nor a text mark";
            if (!rule) continue;
            ++numberBoxes;
            const QString original = box->text();
            for (const QString& command : NumberBox::UsedBy(box)) {
                SCOPED_TRACE(command.toStdString());
                auto* button = window->findChild<QAbstractButton*>(command);
                ASSERT_TRUE(button);
                // The command's other boxes hold values they take, so that this box's text is
                // the only one refused (a window that holds no settings yet may show none).
                for (QLineEdit* other : window->findChildren<QLineEdit*>()) {
                    const auto otherRule = NumberBox::RuleOf(other);
                    if (other == box || !otherRule || !NumberBox::UsedBy(other).contains(command)) continue;
                    if (!NumberEntry::Read(other->text(), *otherRule)) other->setText(goodTexts(*otherRule)[1]);
                }
                for (const QString& text : badTexts(*rule)) {
                    SCOPED_TRACE(text.toStdString());
                    ASSERT_FALSE(NumberEntry::Read(text, *rule)) << "the table's own texts";
                    box->setText(text);
                    // A box that holds fewer characters keeps what it can; what it shows is read.
                    const QString held = box->text();
                    if (NumberEntry::Read(held, *rule)) continue;
                    session.boxes.messages.clear();
                    session.boxes.answers.assign(8, platform::MsgResult::No);
                    actuator.clearRequestLog();
                    emit button->clicked(false);  // as a click, even where the state disabled it
                    QApplication::processEvents();
                    ASSERT_FALSE(session.boxes.messages.empty());
                    EXPECT_EQ(session.boxes.messages[0].text, NumberEntry::RefusalText(held, *rule));
                    EXPECT_TRUE(actuator.requestLog().isEmpty());
                    EXPECT_EQ(box->text(), held) << "the box keeps the text to be corrected";
                }
                for (const QString& text : goodTexts(*rule)) {
                    SCOPED_TRACE(text.toStdString());
                    box->setText(text);
                    if (startsARun(command)) {
                        EXPECT_TRUE(NumberBox::AllAccepted(window, button));
                        continue;
                    }
                    session.boxes.messages.clear();
                    session.boxes.answers.assign(8, platform::MsgResult::No);
                    emit button->clicked(false);
                    QApplication::processEvents();
                    for (const platform::MsgBoxRequest& message : session.boxes.messages)
                        EXPECT_FALSE(message.text.startsWith(rule->box + QStringLiteral(": \"")))
                            << message.text.toStdString();
                }
                box->setText(original);
            }
        }
        CommsLinks::reset();
    }
    EXPECT_GT(numberBoxes, 0);
}

}  // namespace
