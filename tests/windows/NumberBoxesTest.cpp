// Every box a user can type into, on every window of the catalogue, is either a number box with
// its rule or marked as text; and every number box, typed full of what its rule refuses, stops
// each command that reads it with one message naming the box, before any question and before
// any request reaches the simulated actuator, while values in its range are taken. Every box
// given a rule is typed into and read by a command in at least one state of its window (a box
// that no state enables, or that no command reads, would escape the check), and no command
// reads a box that was given no rule.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <set>

#include "app/comms/LinkGate.h"
#include "app/common/CommDef.h"
#include "app/common/GetAndSaveSettings.h"
#include "app/common/NumberEntry.h"
#include "app/comms/CommsLinks.h"
#include "app/links/NumberBox.h"
#include "app/pages/configuration/frmZRT.h"
#include "app/pages/eeprom/frmTorqueCal.h"
#include "app/pages/options/OptionPageBase.h"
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
// where whole numbers are due, a number with something after it, and a comma.
QStringList badTexts(const NumberEntry::Rule& rule) {
    const double step = rule.kind == NumberEntry::Kind::Decimal ? std::pow(10.0, -rule.decimals) : 1;
    QStringList texts{QStringLiteral("xyz"), QString(), QStringLiteral("1") + QString(30, u'0'),
                      numberText(rule.high + step, rule), numberText(rule.low, rule) + QStringLiteral("x"),
                      numberText(rule.low, rule) + QStringLiteral(",5")};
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

// A box is tied to the buttons themselves: a button renamed after the window made it still reads
// its boxes (tied by name, the box was silently no longer read). A box read without a rule is
// refused, recorded and named, never read under a made-up range ("from 0 to -1").
TEST(NumberBoxes, BoxesFollowTheirButtonsAndABoxWithoutARuleIsAFaultOnRecord) {
    MsgBoxRecorder boxes;
    NumberBox::ForgetReadsWithoutRule();
    QWidget window;
    window.setObjectName(QStringLiteral("frmSample"));
    auto* send = new QPushButton(&window);
    send->setObjectName(QStringLiteral("cmdSend"));
    auto* other = new QPushButton(&window);
    other->setObjectName(QStringLiteral("cmdOther"));
    auto* address = new QLineEdit(QStringLiteral("300"), &window);
    NumberBox::Attach(address, NumberEntry::WholeRule(QStringLiteral("Address"), 0, 240), {send});
    auto* loose = new QLineEdit(QStringLiteral("7"), &window);
    loose->setObjectName(QStringLiteral("txtLoose"));

    for (const char* name : {"cmdSend", "cmdRenamed", ""}) {
        SCOPED_TRACE(name);
        send->setObjectName(QString::fromLatin1(name));
        boxes.messages.clear();
        EXPECT_FALSE(NumberBox::AllAccepted(&window, send));
        ASSERT_EQ(boxes.messages.size(), 1u);
        EXPECT_EQ(boxes.messages[0].text,
                  QStringLiteral("Address: \"300\" is not valid - enter a whole number from 0 to 240."));
        EXPECT_TRUE(NumberBox::AllAccepted(&window, other)) << "a command that does not read the box";
    }
    EXPECT_EQ(NumberBox::UsedBy(address), QList<QAbstractButton*>{send});
    NumberBox::Attach(address, NumberEntry::WholeRule(QStringLiteral("Address"), 0, 400), {other});
    EXPECT_EQ(NumberBox::UsedBy(address), QList<QAbstractButton*>{other}) << "attaching again replaces";
    EXPECT_TRUE(NumberBox::AllAccepted(&window, other));
    delete other;
    EXPECT_TRUE(NumberBox::UsedBy(address).isEmpty()) << "a deleted button is dropped";
    EXPECT_TRUE(NumberBox::ReadsWithoutRule().isEmpty());

    boxes.messages.clear();
    EXPECT_FALSE(NumberBox::Read(loose).has_value());
    EXPECT_EQ(NumberBox::ReadsWithoutRule(), QStringList{QStringLiteral("frmSample/txtLoose")});
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_FALSE(boxes.messages[0].text.contains(QStringLiteral("to -1")));
    NumberBox::ForgetReadsWithoutRule();
}

TEST(NumberBoxes, EveryWindowRefusesWhatANumberBoxRuleRefusesBeforeAnyQuestionOrRequest) {
    // The number boxes of each window ("program: window/box"), and those a state let the walk
    // type into and read through each of their commands.
    std::set<QString> ruled, exercised;
    for (const WindowState& state : Catalogue()) {
        SCOPED_TRACE(state.name.toStdString());
        WindowSession session;
        sim::ActuatorSim actuator;
        MemoryLink link{actuator};
        NumberBox::ForgetReadsWithoutRule();
        // The configuration a state puts in memory came over the link now up: a window filled
        // from it shows this link's values, which its commands may send.
        settingsReadOverThisLink();
        QWidget* window = state.open(session);
        ASSERT_TRUE(window);
        // A window's option card is where the probe of this link found it, and the configuration
        // in memory goes with it (a file saved holds the card), so that its commands go on to
        // read their boxes.
        std::optional<OptionCards::Kind> card;
        if (const auto* page = qobject_cast<OptionPageBase*>(window)) card = page->CardKind();
        if (qobject_cast<frmZRT*>(window)) card = OptionCards::Kind::PartTurn;
        const auto putCard = [&card] {
            const bool onChannel5 = card == OptionCards::Kind::PartTurn;
            (onChannel5 ? OptionDefs::OptionSlot5Types : OptionDefs::OptionSlot3Types) = OptionCards::BitOf(*card);
            OptionCardSettings& held = OptionDefs::Settings;
            (onChannel5 ? held.FoundSlot5Types : held.FoundSlot3Types) = OptionCards::BitOf(*card);
            OptionDefs::ModbusInstalledType = card == OptionCards::Kind::Vesk ? ModbusCardVersion::Vesk : 0;
            held.ModbusSettingsType = OptionDefs::ModbusInstalledType;
        };
        if (card) {
            putCard();
            // A card page saves into the configuration its fill came with: opened again with the
            // card in memory, so that the configuration it holds goes with the card as well.
            if (qobject_cast<OptionPageBase*>(window)) {
                window->hide();
                window = state.open(session);
                ASSERT_TRUE(window);
                putCard();
            }
        }
        const auto keyOf = [&state, window](const QLineEdit* box) {
            return state.program + QStringLiteral(": ") + window->objectName() + u'/' + box->objectName();
        };
        for (const QLineEdit* box : window->findChildren<QLineEdit*>())
            if (NumberBox::RuleOf(box)) ruled.insert(keyOf(box));
        // The commands find an actuator on the serial link.
        CommsLinks::setSerialLinkFactory([&link] { return &link; });
        CommDef::LinkMode = 2;
        CommDef::ConnectMode = 1;
        CommDef::CommsTimeout = 5;
        CommDef::CommsRetries = 1;
        // The calibration window sets only values it read itself over the link now up, and saves
        // them only with a configuration in memory, which its Get takes.
        if (auto* calibration = qobject_cast<frmTorqueCal*>(window)) {
            GetAndSaveSettings::SettingsLoaded = true;
            calibration->cmdGet->click();
        }

        for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
            if (!typable(box, window)) continue;
            const QString boxName = box->objectName();
            SCOPED_TRACE(boxName.toStdString());
            const std::optional<NumberEntry::Rule> rule = NumberBox::RuleOf(box);
            ASSERT_TRUE(rule || NumberBox::IsText(box)) << "a box with neither a number rule nor a text mark";
            if (!rule) continue;
            const QString original = box->text();
            const QList<QAbstractButton*> commands = NumberBox::UsedBy(box);
            for (QAbstractButton* button : commands) {
                const QString command = button->objectName();
                SCOPED_TRACE(command.toStdString());
                ASSERT_TRUE(window->isAncestorOf(button)) << "a command of another window";
                // The command's other boxes hold values they take, so that this box's text is
                // the only one refused (a window that holds no settings yet may show none).
                for (QLineEdit* other : window->findChildren<QLineEdit*>()) {
                    const auto otherRule = NumberBox::RuleOf(other);
                    if (other == box || !otherRule || !NumberBox::UsedBy(other).contains(button)) continue;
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
                    if (button->isHidden()) {
                        // A command the session's type does not have (hidden for it) runs nothing:
                        // no request and no refusal of its own (what the box says as it is typed
                        // into is the box's).
                        EXPECT_TRUE(actuator.requestLog().isEmpty());
                        for (const platform::MsgBoxRequest& m : session.boxes.messages)
                            EXPECT_NE(m.text, NumberEntry::RefusalText(held, *rule));
                        continue;
                    }
                    ASSERT_FALSE(session.boxes.messages.empty());
                    const QString& first = session.boxes.messages[0].text;
                    if (first == LinkGate::ReadBeforeSendingText(LinkGate::Read::Settings) ||
                        first.startsWith(QStringLiteral("This window could not show"))) {
                        // A state whose window shows its defaults, no settings read over the link,
                        // or a value its fill could not show: its Send is refused before it reads
                        // a box (the states that hold settings it shows read the box).
                        EXPECT_TRUE(actuator.requestLog().isEmpty());
                        continue;
                    }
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
            if (!commands.isEmpty()) exercised.insert(keyOf(box));
        }
        EXPECT_EQ(NumberBox::ReadsWithoutRule(), QStringList()) << "boxes read without a number rule";
        NumberBox::ForgetReadsWithoutRule();
        CommsLinks::reset();
    }
    EXPECT_FALSE(ruled.empty());
    for (const QString& box : ruled)
        EXPECT_TRUE(exercised.count(box)) << box.toStdString()
                                          << ": a number box that no state lets a command read (never enabled, or "
                                             "no command named)";
}

}  // namespace
